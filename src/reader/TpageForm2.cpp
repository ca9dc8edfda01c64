#include "reader/TpageForm2.h"

#include <algorithm>

#include <QBuffer>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>

#include "logic/SearchMarker.h"
#include "logic/TextZoom.h"
#include "pages/PageView.h"
#include "reader/PageFindBar.h"
#include "skin/WindowLayouts.h"
#include "store/BookQueries.h"
#include "store/LibraryFile.h"
#include "store/LibraryPaths.h"
#include "store/NoResultRow.h"
#include "store/RowId.h"
#include "widgets/HoldRepeater.h"
#include "widgets/Navigator.h"
#include "widgets/NumberRunLabel.h"
#include "widgets/PairedList.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramContext.h"
#include "widgets/RightAnchoredTitle.h"
#include "widgets/SkinApplier.h"
#include "widgets/TitleListBox.h"
#include "widgets/WindowButtons.h"

namespace {

struct DetailLabel
{
    const char *name;
    QString BookRecord::*value;
    const char16_t *prefix;
};

// The year label alone has its prefix run straight into the value.
const DetailLabel detailLabels[] = {
    {"Label2", &BookRecord::title, u"عنوان کتاب : "},  {"Label3", &BookRecord::author, u"مولف : "},
    {"Label4", &BookRecord::translator, u"مترجم : "},  {"Label7", &BookRecord::publisher, u"ناشر : "},
    {"Label5", &BookRecord::isbn, u"شابک : "},         {"Label6", &BookRecord::year, u"سال نشر"},
    {"Label8", &BookRecord::volumes, u"تعداد جلد : "},
};

// The details keep their own small regular face. Only what is set on a font stays when the
// window's font changes, so the weight is set too: the program font is bold.
QFont detailFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

// The page title grows from its design place as far as the window's left edge, as tall as
// its line.
constexpr RightAnchoredTitle pageTitle{0, false, RightAnchoredTitle::Height::Text};

// The text size is the reader's own choice, kept for the user across runs and libraries.
const QString textSizeKey = QStringLiteral("reader/textSize");

QSettings userSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ganjine"), QStringLiteral("ganjine"));
}

} // namespace

TpageForm2::TpageForm2(ProgramContext &context)
    : ProgramWindow(context, WindowLayouts::pageForm2(), true)
{
    build();
    m_pages = pairedList("JvListBox3", "ListBox3", &TpageForm2::JvListBox3Click);
    m_pages->titles()->setScrollBarShown(true);
    m_noCover = picture(QStringLiteral("book_image1"))->picture();
    for (const DetailLabel &detail : detailLabels)
        label(detail.name)->setFont(detailFont());
    onSignal(m_view, &PageView::documentComplete, &TpageForm2::WebBrowser1DocumentComplete);
    onClick("Image7", &TpageForm2::Image7Click);
    onHold("Image9", HoldTimers::ListPrevious, &TpageForm2::ListBox3Prev);
    onHold("Image8", HoldTimers::ListNext, &TpageForm2::ListBox3Next);

    m_findBar = new PageFindBar(this);
    m_findBar->hide();
    onSignal(m_findBar, &PageFindBar::phraseEdited, [this] { m_view->find(m_findBar->phrase()); });
    connect(m_view, &PageView::foundChanged, m_findBar, &PageFindBar::showCount);
    connect(m_view, &PageView::textSizeChanged, this,
            [](int percent) { userSettings().setValue(textSizeKey, percent); });
    setKeyPreview(true);
}

QWidget *TpageForm2::createControl(const ControlEntry &entry, QWidget *parent)
{
    if (entry.kind != u"TWebBrowser")
        return nullptr;
    m_view = new PageView(entry.name, parent);
    return m_view;
}

NumberRunLabel *TpageForm2::label(const char *name) const
{
    return control<NumberRunLabel>(QString::fromLatin1(name));
}

void TpageForm2::FormCreate()
{
    m_pages->titles()->setBackgroundColor(context().formBackColor);
    // Before the first page, and for a book without pages, the view shows the page colour.
    m_view->setPageColor(context().formBackColor);
    m_view->setTextSize(TextZoom::valid(userSettings().value(textSizeKey, TextZoom::kNormal).toInt()));
}

void TpageForm2::FormActivate()
{
    NavigationState &nav = context().nav;
    if (nav.currentPageId.isEmpty())
        nav.currentPageId = QStringLiteral("0");
    // A find belongs to the book it was typed in.
    if (m_findBar->isVisible())
        closeFind();
    // Without a theme picture the cover keeps what it shows, so start from the empty frame.
    picture(QStringLiteral("book_image1"))->setPicture(m_noCover);
    context().skin->load(this);
    copyProgramFont();
    // The skin and the font have changed the page title's room and width.
    showPageTitle(label("Label1")->text());

    const std::optional<qint64> bookId = rowId(nav.currentBookId);
    const std::optional<BookRecord> book = bookId ? BookQueries::book(context().library(), *bookId) : std::nullopt;
    // Pages can outlive their book row (a search hit on such a page opens the reader); the
    // details then read as empty rather than keep those of the book shown before.
    showDetails(book.value_or(BookRecord()));
    if (book)
        showCover(QString::number(book->id), book->pic1);
    fillIndex(bookId);
}

void TpageForm2::showDetails(const BookRecord &book)
{
    for (const DetailLabel &detail : detailLabels)
        showText(label(detail.name), QString::fromUtf16(detail.prefix) + book.*detail.value);
    control<QPlainTextEdit>(QStringLiteral("Memo1"))->setPlainText(book.description);
}

void TpageForm2::showText(NumberRunLabel *label, const QString &text)
{
    label->setText(text);
    // A long title is cut at the label's edge; pointing at it shows the whole text.
    const bool fits = label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width();
    label->setToolTip(fits ? QString() : text);
}

void TpageForm2::showPageTitle(const QString &title)
{
    pageTitle.show(label("Label1"), title);
    m_view->setPageTitle(title);
}

void TpageForm2::showCover(const QString &bookId, const QString &pic1)
{
    if (pic1.isEmpty())
        return;
    PictureControl *cover = picture(QStringLiteral("book_image1"));
    // Read through LibraryFile: a cover that is a FIFO or a device would hold the reader.
    const std::optional<QByteArray> bytes = LibraryFile::read(
        LibraryPaths::coverFile(context().skin->skinBaseDir(), bookId, pic1), LibraryFile::Kind::Picture);
    if (!bytes) {
        cover->setPicture(m_noCover);
        return;
    }
    QBuffer buffer;
    buffer.setData(*bytes);
    QImageReader reader(&buffer);
    // The cover is stretched into its frame anyway; decoding at that size keeps huge scans cheap.
    const QSize full = reader.size();
    if (full.isValid() && full.width() * full.height() > cover->width() * cover->height() * 4)
        reader.setScaledSize(cover->size() * 2);
    const QImage image = reader.read();
    // A missing or unreadable cover is not worth stopping the reader for: the frame stays empty.
    cover->setPicture(image.isNull() ? m_noCover : image);
}

void TpageForm2::fillIndex(std::optional<qint64> bookId)
{
    NavigationState &nav = context().nav;
    const QList<ListRow> index = bookId ? BookQueries::pages(context().library(), *bookId) : QList<ListRow>();
    if (index.isEmpty()) {
        m_pages->showNoResult();
        return;
    }
    // The page asked for by its id; a later equal row replaces an earlier one, and text
    // that is no number matches none.
    const std::optional<qint64> wanted = rowId(nav.currentPageId);
    int remembered = 0;
    for (int row = 0; row < index.size(); ++row) {
        if (wanted && rowId(index.at(row).id) == wanted)
            remembered = row;
    }
    m_pages->fill(index);
    m_pages->select(nav.viewOrigin == ViewOrigin::Search ? remembered : 0);
    JvListBox3Click();
}

void TpageForm2::JvListBox3Click()
{
    if (m_pages->selectedRow() < 0)
        return;
    context().nav.currentPageId = m_pages->selectedId();
    // The style editor may have changed the sheet since the last page.
    m_view->setPageStyleSheet(context().styleSheet);
    m_view->navigate(LibraryPaths::blankPage(context().skin->skinBaseDir()));
}

void TpageForm2::WebBrowser1DocumentComplete()
{
    // The web view makes the widget that takes its focus once it shows a document.
    orderFocusForReading();
    const NavigationState &nav = context().nav;
    const std::optional<qint64> bookId = rowId(nav.currentBookId);
    const std::optional<qint64> pageId = rowId(nav.currentPageId);
    if (!bookId || !pageId || nav.currentPageId == kNoResultId)
        return;
    const std::optional<PageRecord> page = BookQueries::page(context().library(), *bookId, *pageId);
    if (!page)
        return;
    showPageTitle(page->title);
    QString content = page->content;
    if (nav.viewOrigin == ViewOrigin::Search)
        content = SearchMarker::markMatches(content, nav.searchPhrase);
    m_view->insertBeforeEnd(content);
}

void TpageForm2::Image7Click()
{
    Navigator *navigator = context().navigator;
    navigator->close(this);
    if (context().nav.viewOrigin != ViewOrigin::Search) {
        navigator->show(context().windows.alphabetListForm);
    } else {
        navigator->hide(context().windows.searchForm);
        navigator->show(context().windows.searchForm);
    }
}

void TpageForm2::home_iconClick()
{
    Navigator *navigator = context().navigator;
    navigator->close(this);
    navigator->close(context().windows.alphabetListForm);
    if (context().nav.viewOrigin == ViewOrigin::Search)
        navigator->close(context().windows.searchForm);
    ProgramWindow::home_iconClick();
}

void TpageForm2::ListBox3Next()
{
    m_pages->stepNext();
}
void TpageForm2::ListBox3Prev()
{
    m_pages->stepPrevious();
}

bool TpageForm2::FormKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        switch (key) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            changeTextSize(TextZoom::stepped(m_view->textSize(), 1));
            return true;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            changeTextSize(TextZoom::stepped(m_view->textSize(), -1));
            return true;
        case Qt::Key_0:
            changeTextSize(TextZoom::kNormal);
            return true;
        case Qt::Key_F:
            openFind();
            return true;
        default:
            return false;
        }
    }
    const bool inFindBar = m_findBar->isVisible() && m_findBar->isAncestorOf(focusWidget());
    if (key == Qt::Key_F3 || (inFindBar && (key == Qt::Key_Return || key == Qt::Key_Enter))) {
        if (!m_findBar->isVisible())
            openFind();
        if (modifiers & Qt::ShiftModifier)
            m_view->findPrevious();
        else
            m_view->findNext();
        return true;
    }
    if (key == Qt::Key_Escape && m_findBar->isVisible()) {
        closeFind();
        return true;
    }
    return false;
}

void TpageForm2::changeTextSize(int percent)
{
    m_view->changeTextSize(percent);
}

void TpageForm2::openFind()
{
    // Over the top of the page, along its right edge where a right-to-left line starts.
    const QRect page(m_view->mapTo(this, QPoint(0, 0)), m_view->size());
    const int width = std::min(page.width() - 8, 280);
    const int height = m_findBar->sizeHint().height();
    m_findBar->setGeometry(page.right() - 4 - width, page.top() + 4, width, height);
    const bool wasOpen = m_findBar->isVisible();
    m_findBar->open();
    if (!wasOpen && !m_findBar->phrase().isEmpty())
        m_view->find(m_findBar->phrase());
}

void TpageForm2::closeFind()
{
    m_findBar->hide();
    m_view->clearFind();
    if (QWidget *page = m_view->engineWidget())
        page->setFocus(Qt::OtherFocusReason);
}
