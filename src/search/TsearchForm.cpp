/*
 * Drives the search window by gathering the chosen kind, its two column boxes, the exact flag and
 * the phrase into a SearchRequest, which SearchPager numbers into pages. SearchQuery then picks a
 * route for the request. A page it can answer at once is shown directly. A page that needs a scan
 * is read by one BackgroundSearch, and the total of every new search (page 1) is counted by a
 * second one. Their answers come back through guarded slots in either order and meet in
 * m_countedTotal and the pager. Clicking a slot's title points the shared navigation state at the
 * hit and opens its viewer, while the window also mirrors the search index's state and build
 * progress.
 */
#include "search/TsearchForm.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "search/LabelClicks.h"
#include "skin/WindowLayouts.h"
#include "store/BackgroundSearch.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/PersianDigits.h"
#include "store/SearchIndex.h"
#include "store/SearchQuery.h"
#include "widgets/Messages.h"
#include "widgets/Navigator.h"
#include "widgets/ProgramContext.h"
#include "widgets/SkinApplier.h"

namespace {

// Object names of one kind's radio, its two column boxes and the caption label beside each of the
// three.
struct KindNames
{
    SearchKind kind;
    const char *radio;
    const char *radioCaption;
    const char *first;
    const char *firstCaption;
    const char *second;
    const char *secondCaption;
};

// m_kinds follows this order, so the first row (Book) is the kind the constructor checks by
// default.
const KindNames kindNames[] = {
    {SearchKind::Book, "book_radio", "book", "book_index_chbox", "book_index_label", "book_content_chbox",
     "book_content_label"},
    {SearchKind::Sound, "sound_radio", "Label11", "sound_title_chbox", "sound_title_label", "sound_description_chbox",
     "sound_description_label"},
    {SearchKind::Film, "film_radio", "Label14", "film_title_chbox", "film_title_label", "film_description_chbox",
     "film_description_label"},
    {SearchKind::Photo, "photo_radio", "Label17", "photo_title_chbox", "photo_title_label", "photo_description_chbox",
     "photo_description_label"},
};

// What the index is doing, in the reader's words; while it builds, how far it has come.
QString indexStateText(const SearchIndex &index)
{
    switch (index.state()) {
    case SearchIndex::State::Checking:
        return QStringLiteral("بررسی نمایهٔ جستجو…");
    case SearchIndex::State::Building: {
        // Whole percent by integer division: 250 done of 1000 gives 25, and a total of 0 shows 0
        // instead of dividing by zero.
        const qint64 total = index.progressTotal();
        const qint64 percent = total > 0 ? index.progressDone() * 100 / total : 0;
        return withPersianDigits(QStringLiteral("ساختن نمایهٔ جستجو… %1٪").arg(percent));
    }
    case SearchIndex::State::Ready:
        return QStringLiteral("نمایهٔ جستجو آماده است");
    case SearchIndex::State::Failed:
        return QStringLiteral(
            "نمایهٔ جستجو ساخته نشد؛ جستجو بدون نمایه انجام می‌شود");
    // Idle breaks out of the switch and takes the closing text.
    case SearchIndex::State::Idle:
        break;
    }
    return QStringLiteral("جستجو بدون نمایه انجام می‌شود");
}

QString latin(const char *name)
{
    return QString::fromLatin1(name);
}

// A title is one line in its slot: line breaks and other control characters stored in it show
// as spaces (the slot keeps the text as it is).
QString oneLine(QString text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        // Replaces the C0 controls, DEL and the C1 range (U+007F to U+009F), plus the line and
        // paragraph separators, one character for one, so the length is kept: "A\nB" shows as "A
        // B".
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029)
            c = u' ';
    }
    return text;
}

// Said in the total's place while the rows are read.
const QString searchingText = QStringLiteral("در حال جستجو…");

} // namespace

TsearchForm::TsearchForm(ProgramContext &context)
    : ProgramWindow(context, WindowLayouts::searchForm(), true)
{
    // build() has to run first, because every control<>() lookup below finds a control it made.
    build();
    m_scan = new BackgroundSearch(this);
    connect(m_scan, &BackgroundSearch::finished, this,
            [this](quint64, const SearchResult &result) { guarded([&] { scanFinished(result); }); });
    connect(m_scan, &BackgroundSearch::failed, this,
            [this](quint64, const QString &message) { guarded([&] { scanFailed(message); }); });
    m_count = new BackgroundSearch(this);
    connect(m_count, &BackgroundSearch::finished, this,
            [this](quint64, const SearchResult &result) { guarded([&] { countFinished(result); }); });
    connect(m_count, &BackgroundSearch::failed, this,
            [this](quint64, const QString &message) { guarded([&] { countFailed(message); }); });
    for (const KindNames &names : kindNames) {
        m_kinds.append({names.kind, control<QRadioButton>(latin(names.radio)), control<QCheckBox>(latin(names.first)),
                        control<QCheckBox>(latin(names.second))});
    }
    // Slot index 0 is result_title1, up to kSlotCount.
    for (int slot = 1; slot <= SearchPager::kSlotCount; ++slot)
        m_slotLabels.append(control<QLabel>(QStringLiteral("result_title%1").arg(slot)));
    m_what = control<QLineEdit>(QStringLiteral("what"));
    m_exact = control<QCheckBox>(QStringLiteral("exact_search_chbox"));
    m_total = control<QLabel>(QStringLiteral("totalreclable"));
    m_indexStatus = control<QLabel>(QStringLiteral("index_status"));
    m_indexProgress = control<QProgressBar>(QStringLiteral("index_progress"));
    showCaptions();
    // Starts on the Book kind with both of its columns ticked, as kindClick would leave it.
    m_kinds.first().radio->setChecked(true);
    m_kinds.first().first->setChecked(true);
    m_kinds.first().second->setChecked(true);
    m_slots = SearchPager::initialSlots();
    connectControls();
}

// Makes the layout's control kinds that need special widgets and returns null for any other kind,
// TLabel among them. The progress bar's 0 to 1000 range matches the per-mille value showIndexState
// sets.
QWidget *TsearchForm::createControl(const ControlEntry &entry, QWidget *parent)
{
    if (entry.kind == u"TRadioButton")
        return new QRadioButton(parent);
    if (entry.kind == u"TCheckBox")
        return new QCheckBox(parent);
    if (entry.kind == u"TEdit") {
        auto *edit = new QLineEdit(parent);
        edit->setLayoutDirection(Qt::RightToLeft);
        QFont font(QStringLiteral("Tahoma"));
        font.setPointSize(8);
        font.setBold(false);
        edit->setFont(font);
        return edit;
    }
    if (entry.kind == u"TButton")
        return new QPushButton(parent);
    if (entry.kind == u"TProgressBar") {
        auto *bar = new QProgressBar(parent);
        bar->setLayoutDirection(Qt::RightToLeft);
        bar->setTextVisible(false);
        bar->setRange(0, 1000);
        return bar;
    }
    return nullptr;
}

// Captions are as designed; the labels here sit beside boxes and at the results' edge, so
// they keep no margin of their own.
void TsearchForm::showCaptions()
{
    // Only TLabel entries are touched; each is found by its layout name and given the layout's
    // text.
    for (const ControlEntry &entry : layout().controls) {
        if (entry.kind != u"TLabel")
            continue;
        auto *label = control<QLabel>(entry.name);
        label->setContentsMargins(0, 0, 0, 0);
        label->setText(entry.label);
    }
}

void TsearchForm::connectControls()
{
    for (const KindNames &names : kindNames) {
        QRadioButton *radio = control<QRadioButton>(latin(names.radio));
        const SearchKind kind = names.kind;
        onSignal(radio, &QRadioButton::clicked, [this, radio, kind] {
            // Only the radio that ends up checked retunes the boxes.
            if (radio->isChecked())
                kindClick(kind);
        });
        // A caption beside a box stands for the box.
        const std::pair<const char *, const char *> captions[] = {
            {names.radioCaption, names.radio}, {names.firstCaption, names.first}, {names.secondCaption, names.second}};
        for (const auto &[caption, box] : captions) {
            auto *button = control<QAbstractButton>(latin(box));
            // click() on the box emits its clicked signal, so a click on a radio's caption also
            // reaches kindClick through the connection above.
            connect(LabelClicks::attach(control<QLabel>(latin(caption)), LabelClicks::Role::Caption),
                    &LabelClicks::clicked, button, &QAbstractButton::click);
        }
    }
    connect(LabelClicks::attach(control<QLabel>(QStringLiteral("Label1")), LabelClicks::Role::Caption),
            &LabelClicks::clicked, m_exact, &QAbstractButton::click);
    for (int slot = 0; slot < m_slotLabels.size(); ++slot) {
        // slot is captured by value and counts from 0, matching Button4Click.
        onSignal(LabelClicks::attach(m_slotLabels.at(slot), LabelClicks::Role::Button), &LabelClicks::clicked,
                 [this, slot] { Button4Click(slot); });
    }
    // Enter in the phrase box starts a new search exactly as Image2 does.
    onSignal(m_what, &QLineEdit::returnPressed, &TsearchForm::Image2Click);
    onClick("Image2", &TsearchForm::Image2Click);
    onClick("Image9", &TsearchForm::Image9Click);
    onClick("Image10", &TsearchForm::Image10Click);
    onClick("Image7", &TsearchForm::Image7Click);
    onSignal(control<QPushButton>(QStringLiteral("search_btn")), &QPushButton::clicked, &TsearchForm::search_btnClick);
    // Without a navigator the window never tracks deactivation.
    if (Navigator *navigator = context().navigator) {
        connect(navigator, &Navigator::activationRan, this, [this](ProgramWindow *window) {
            if (window == this) {
                m_active = true;
                return;
            }
            // The viewers opened from here come and go in front of this window without leaving it.
            if (m_active && !m_viewerOpen) {
                m_active = false;
                guarded([this] { FormDeactivate(); });
            }
        });
    }
}

void TsearchForm::FormCreate()
{
    // Creation starts the pager afresh and hooks up whatever index already exists.
    m_pager.restart();
    watchIndex();
}

void TsearchForm::FormActivate()
{
    context().skin->load(this);
    copyProgramFont();
    // Each activation calls watchIndex, so a library opened again while this window was away
    // brings its new index in here.
    watchIndex();
    // Reached to search: the phrase box takes the keys unless a control here already has them.
    if (!focusWidget())
        m_what->setFocus();
}

void TsearchForm::FormClose()
{
    // Both background runs are cancelled so neither answers into a closed window.
    stopScan();
    stopCount();
    // Closed by its own buttons or by a reader's home button: the search window is left.
    m_active = false;
    context().nav.viewOrigin = ViewOrigin::None;
}

void TsearchForm::FormDeactivate()
{
    context().nav.viewOrigin = ViewOrigin::None;
}

void TsearchForm::kindClick(SearchKind chosen)
{
    // std::as_const keeps the range loop from detaching the shared QList.
    for (const KindControls &kind : std::as_const(m_kinds)) {
        kind.first->setChecked(kind.kind == chosen);
        kind.second->setChecked(kind.kind == chosen);
    }
}

SearchRequest TsearchForm::inputs() const
{
    SearchRequest request;
    // If no radio is checked, the request keeps its defaults for kind and columns.
    for (const KindControls &kind : m_kinds) {
        if (kind.radio->isChecked()) {
            request.kind = kind.kind;
            request.firstColumn = kind.first->isChecked();
            request.secondColumn = kind.second->isChecked();
        }
    }
    request.exact = m_exact->isChecked();
    request.phrase = m_what->text();
    return request;
}

void TsearchForm::Image2Click()
{
    m_pager.restart();
    search_btnClick();
}

void TsearchForm::search_btnClick()
{
    // Another page replaces the one being read; a new search replaces its count too.
    stopScan();
    // The pager stamps the page onto the current inputs; a page of 1 or less counts as a new
    // search. A new search stops the old count, lets one failure message be shown again and
    // forgets the earlier count.
    const SearchRequest request = m_pager.request(inputs());
    const bool newSearch = request.page <= 1;
    if (newSearch) {
        stopCount();
        m_failureSaid = false;
        m_countedTotal = -1;
    }
    context().nav.searchPhrase = m_pager.searchPhrase();
    // The page shows as soon as its hits are compared with the library's rows; the count, which
    // compares every candidate, comes after it on a thread of its own.
    SearchResult result;
    try {
        const SearchQuery query(context().library(), context().searchIndex);
        const SearchQuery::Route route = query.route(request);
        // A scan reads the page off the window's thread and returns early: the page is shown later
        // by scanFinished, and until then the total reads as searching. Later pages start no count
        // and keep the one already taken.
        if (route == SearchQuery::Route::Scan) {
            m_scanRequest = request;
            m_scan->start(context().library().path(), request);
            if (newSearch)
                startCount(request, {});
            showTotal();
            return;
        }
        // The Nothing route shows an empty page with a total of 0 and counts nothing. Every other
        // route reads its hits here, but only the Index route starts a count, handing over the
        // index file in use.
        if (route == SearchQuery::Route::Nothing)
            result.total = 0;
        else
            result.hits = query.hits(request);
        if (newSearch && route == SearchQuery::Route::Index)
            startCount(request, context().searchIndex->fileInUse());
    } catch (const LibraryError &failure) {
        stopCount();
        searchFailed(failure.message());
        result = SearchResult();
        result.total = 0;
    }
    showResult(request, result);
}

void TsearchForm::startCount(const SearchRequest &request, const SearchIndex::FileInUse &index)
{
    // From the scan route the index argument is an empty FileInUse.
    m_count->start(context().library().path(), request, BackgroundSearch::Work::Count, index);
}

void TsearchForm::showResult(const SearchRequest &request, const SearchResult &result)
{
    // The pager turns the result into the slots shown and keeps the total.
    m_slots = m_pager.accept(request, result);
    showTotal();
    showSlots();
}

// The total of the search shown, or that it is still being found; nothing when its count was
// stopped.
void TsearchForm::showTotal()
{
    // While the pager has no total, a running count means the total is still being found. A
    // finished count shows its number, and a count stopped early leaves the label empty. The busy
    // cursor stays while either run is under way.
    const bool counting = !m_pager.isCounted() && m_count->isRunning();
    if (m_scan->isRunning() || counting)
        m_total->setText(searchingText);
    else
        m_total->setText(m_pager.isCounted() ? QString::number(m_pager.total()) : QString());
    if (isSearching())
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TsearchForm::searchFailed(const QString &message)
{
    // A library that cannot be read here costs this search, not the program; said once.
    if (m_failureSaid)
        return;
    m_failureSaid = true;
    Messages::error(this, QStringLiteral("جستجو انجام نشد؛ کتابخانه خوانده نشد:\n") + message);
}

void TsearchForm::scanFinished(const SearchResult &result)
{
    // The count may have come before the page it counts.
    SearchResult page = result;
    // m_countedTotal is still -1 if the count has not come back yet.
    page.total = m_countedTotal;
    showResult(m_scanRequest, page);
}

// A library that cannot be read ends the search: nothing shown, nothing counted.
void TsearchForm::scanFailed(const QString &message)
{
    // Only a page-1 scan stops the count; on a later page the count belongs to the search still
    // shown.
    if (m_scanRequest.page <= 1)
        stopCount();
    searchFailed(message);
    SearchResult none;
    none.total = 0;
    showResult(m_scanRequest, none);
}

void TsearchForm::countFinished(const SearchResult &result)
{
    // Kept in m_countedTotal as well, for a scan page that arrives after the count.
    m_countedTotal = result.total;
    m_pager.acceptTotal(result.total);
    showTotal();
}

void TsearchForm::countFailed(const QString &message)
{
    searchFailed(message);
    // A failed count is taken as a total of 0.
    m_countedTotal = 0;
    m_pager.acceptTotal(0);
    showTotal();
}

void TsearchForm::stopScan()
{
    if (!m_scan->isRunning())
        return;
    m_scan->cancel();
    // The total and cursor are refreshed at once after cancelling.
    showTotal();
}

void TsearchForm::stopCount()
{
    if (!m_count->isRunning())
        return;
    m_count->cancel();
    showTotal();
}

bool TsearchForm::isSearching() const
{
    return m_scan->isRunning() || m_count->isRunning();
}

void TsearchForm::showSlots()
{
    for (int slot = 0; slot < m_slotLabels.size(); ++slot)
        m_slotLabels.at(slot)->setText(oneLine(m_slots.value(slot).text));
}

void TsearchForm::Image9Click()
{
    // The search only runs again when the pager actually moved; the page is then above 1, so the
    // count of page 1 stays.
    if (m_pager.next())
        search_btnClick();
}

void TsearchForm::Image10Click()
{
    if (m_pager.previous())
        search_btnClick();
}

ProgramWindow *TsearchForm::viewerFor(SearchKind kind) const
{
    const ProgramWindows &windows = context().windows;
    // Book opens the reader and Photo opens the photo viewer; Sound and Film both fall through to
    // the film viewer.
    switch (kind) {
    case SearchKind::Book:
        return windows.pageForm2;
    case SearchKind::Photo:
        return windows.photoPreviewForm;
    case SearchKind::Sound:
    case SearchKind::Film:
        break;
    }
    return windows.filmViewForm;
}

void TsearchForm::Button4Click(int slot)
{
    const std::optional<SearchKind> kind = m_pager.kind();
    // Nothing opens before any search set a kind, for an index outside m_slots, or for a slot the
    // pager marks as not opening.
    if (!kind || slot < 0 || slot >= m_slots.size() || !m_slots.at(slot).opens())
        return;
    const ResultSlot hit = m_slots.at(slot);
    NavigationState &nav = context().nav;
    const QString openId = QString::number(hit.openId);
    // A book's id goes to currentBookId and any other kind's id to currentItemId, while the row
    // key always goes to currentPageId.
    if (*kind == SearchKind::Book)
        nav.currentBookId = openId;
    else
        nav.currentItemId = openId;
    nav.currentPageId = hit.rowKey;
    nav.mediaKind = SearchKinds::mediaKind(*kind);
    nav.viewOrigin = ViewOrigin::Search;

    ProgramWindow *viewer = viewerFor(*kind);
    Navigator *navigator = context().navigator;
    // m_viewerOpen stays true only while hide and openModal run; Reset's destructor clears it on
    // any exit, thrown ones included. That way activations of the viewer in that time do not
    // deactivate this window.
    m_viewerOpen = true;
    struct Reset
    {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_viewerOpen};
    navigator->hide(viewer);
    navigator->openModal(viewer);
}

void TsearchForm::Image7Click()
{
    // Cleared before closing, so the main menu finds no search origin.
    context().nav.viewOrigin = ViewOrigin::None;
    Navigator *navigator = context().navigator;
    navigator->close(this);
    navigator->reopen(context().windows.mainForm);
}

// The index the program keeps for its library; a library opened again brings a new one.
void TsearchForm::watchIndex()
{
    SearchIndex *index = context().searchIndex;
    // The old index's signals are dropped before the new one is hooked up. m_index is a QPointer,
    // so it reads as null once the index is destroyed.
    if (index != m_index) {
        if (m_index)
            disconnect(m_index, nullptr, this, nullptr);
        m_index = index;
        if (index) {
            onSignal(index, &SearchIndex::stateChanged, &TsearchForm::showIndexState);
            onSignal(index, &SearchIndex::progressChanged, &TsearchForm::showIndexState);
        }
    }
    showIndexState();
}

void TsearchForm::showIndexState()
{
    if (!m_index) {
        m_indexStatus->clear();
        m_indexProgress->hide();
        return;
    }
    m_indexStatus->setText(indexStateText(*m_index));
    const bool building = m_index->state() == SearchIndex::State::Building;
    if (building) {
        const qint64 total = m_index->progressTotal();
        // Per mille of the 0 to 1000 bar: 333 done of 1000 gives 333. qBound keeps a done count
        // above the total at 1000, and a zero total gives 0.
        const qint64 perMille = total > 0 ? m_index->progressDone() * 1000 / total : 0;
        m_indexProgress->setValue(int(qBound(qint64(0), perMille, qint64(1000))));
    }
    // The bar is shown only while the index builds.
    m_indexProgress->setVisible(building);
}
