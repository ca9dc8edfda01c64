#include "TpageForm2.h"

#include "DesignLayouts.h"

#include <QImageReader>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "DesignPictures.h"
#include "HoldRepeater.h"
#include "IdListBox.h"
#include "Library.h"
#include "LibraryPaths.h"
#include "Navigator.h"
#include "NoResultRow.h"
#include "PageView.h"
#include "PairedList.h"
#include "PictureControl.h"
#include "ProgramContext.h"
#include "SearchMarker.h"
#include "TitleListBox.h"
#include "TthemeUnitForm.h"
#include "WindowButtons.h"

namespace {

struct DetailLabel
{
    const char *name;
    const char *column;
    const char16_t *prefix;
};

// The year label alone has its prefix run straight into the value.
const DetailLabel detailLabels[] = {
    {"Label2", "title", u"عنوان کتاب : "},
    {"Label3", "author", u"مولف : "},
    {"Label4", "translator", u"مترجم : "},
    {"Label7", "publisher", u"ناشر : "},
    {"Label5", "isbn", u"شابک : "},
    {"Label6", "pub_year", u"سال نشر"},
    {"Label8", "vol_num", u"تعداد جلد : "},
};

} // namespace

TpageForm2::TpageForm2(ProgramContext &context)
    : ProgramWindow(context, DesignLayouts::pageForm2(), true)
{
    build();
    m_pages = new PairedList(control<TitleListBox>(QStringLiteral("JvListBox3")),
                             control<IdListBox>(QStringLiteral("ListBox3")), this);
    m_pages->titles()->setScrollBarShown(true);
    m_noCover = picture(QStringLiteral("book_image1"))->picture();
    QFont detailFont(QStringLiteral("Tahoma"));
    detailFont.setPointSize(8);
    for (const DetailLabel &detail : detailLabels)
        label(detail.name)->setFont(detailFont);
    connect(m_pages, &PairedList::clicked, this, &TpageForm2::JvListBox3Click);
    connect(m_view, &PageView::documentComplete, this, &TpageForm2::WebBrowser1DocumentComplete);
    connect(picture(QStringLiteral("Image7")), &PictureControl::clicked, this, &TpageForm2::Image7Click);
    connect(HoldRepeater::attach(picture(QStringLiteral("Image9")), 3), &HoldRepeater::step,
            this, &TpageForm2::ListBox3Prev);
    connect(HoldRepeater::attach(picture(QStringLiteral("Image8")), 4), &HoldRepeater::step,
            this, &TpageForm2::ListBox3Next);
}

QWidget *TpageForm2::createControl(const ControlEntry &entry, QWidget *parent)
{
    if (entry.kind != u"TWebBrowser")
        return nullptr;
    m_view = new PageView(entry.name, parent);
    return m_view;
}

QLabel *TpageForm2::label(const char *name) const
{
    return control<QLabel>(QString::fromLatin1(name));
}

void TpageForm2::FormCreate()
{
    m_pages->titles()->setBackgroundColor(context().formBackColor);
    // Before the first page, and for a book without pages, the view shows the page colour.
    m_view->webView()->page()->setBackgroundColor(context().formBackColor);
}

void TpageForm2::FormActivate()
{
    NavigationState &nav = context().nav;
    if (nav.currentPageId.isEmpty())
        nav.currentPageId = QStringLiteral("0");
    // Without a theme picture the cover keeps what it shows, so start from the empty frame.
    picture(QStringLiteral("book_image1"))->setPicture(m_noCover);
    context().windows.themeUnitForm->load(this);
    copyProgramFont();

    QSqlQuery book = context().library->query(QStringLiteral("select * from book_info where id=?"),
                                              {nav.currentBookId});
    // Pages can outlive their book row (a search hit on such a page opens the reader); the
    // details then read as empty rather than keep those of the book shown before.
    const bool found = book.next();
    showDetails(found ? &book : nullptr);
    if (found)
        showCover(book.value(QStringLiteral("id")).toString(), textOf(book, "pic1"));
    fillIndex();
}

void TpageForm2::showDetails(const QSqlQuery *book)
{
    const auto text = [book](const char *column) { return book ? textOf(*book, column) : QString(); };
    for (const DetailLabel &detail : detailLabels)
        showText(label(detail.name), QString::fromUtf16(detail.prefix) + text(detail.column));
    control<QPlainTextEdit>(QStringLiteral("Memo1"))->setPlainText(text("description"));
}

void TpageForm2::showText(QLabel *label, const QString &text)
{
    label->setText(text);
    // A long title is cut at the label's edge; pointing at it shows the whole text.
    const bool fits = label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width();
    label->setToolTip(fits ? QString() : text);
}

void TpageForm2::showCover(const QString &bookId, const QString &pic1)
{
    if (pic1.isEmpty())
        return;
    PictureControl *cover = picture(QStringLiteral("book_image1"));
    QImageReader reader(LibraryPaths::coverFile(context().windows.themeUnitForm->skinBaseDir(), bookId, pic1));
    // The cover is stretched into its frame anyway; decoding at that size keeps huge scans cheap.
    const QSize full = reader.size();
    if (full.isValid() && full.width() * full.height() > cover->width() * cover->height() * 4)
        reader.setScaledSize(cover->size() * 2);
    const QImage image = reader.read();
    // A missing or unreadable cover is not worth stopping the reader for: the frame stays empty.
    cover->setPicture(image.isNull() ? m_noCover : image);
}

void TpageForm2::fillIndex()
{
    NavigationState &nav = context().nav;
    QSqlQuery index = context().library->query(
        QStringLiteral("select id, title from book_index where book_id=? order by priority"),
        {nav.currentBookId});
    bool numeric = false;
    const qint64 wanted = nav.currentPageId.toLongLong(&numeric);
    QStringList titles;
    QStringList ids;
    int remembered = 0;
    while (index.next()) {
        if (numeric && index.value(0).toLongLong() == wanted)
            remembered = int(ids.size());
        ids.append(index.value(0).toString());
        titles.append(index.value(1).toString());
    }
    if (ids.isEmpty()) {
        m_pages->fill({kNoResultTitle}, {kNoResultId});
        m_pages->select(0);
        return;
    }
    m_pages->fill(titles, ids);
    m_pages->select(nav.viewOrigin == ViewOrigin::Search ? remembered : 0);
    JvListBox3Click();
}

void TpageForm2::JvListBox3Click()
{
    if (m_pages->selectedRow() < 0)
        return;
    context().nav.currentPageId = m_pages->selectedId();
    m_view->navigate(LibraryPaths::blankPage(context().windows.themeUnitForm->skinBaseDir()));
}

void TpageForm2::WebBrowser1DocumentComplete()
{
    const NavigationState &nav = context().nav;
    if (nav.currentPageId.isEmpty() || nav.currentPageId == kNoResultId || !context().library)
        return;
    QSqlQuery page = context().library->query(
        QStringLiteral("select title, content from book_index where book_id=? and id=?"),
        {nav.currentBookId, nav.currentPageId});
    if (!page.next())
        return;
    showText(label("Label1"), textOf(page, "title"));
    QString content = textOf(page, "content");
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

void TpageForm2::ListBox3Next() { m_pages->stepNext(); }
void TpageForm2::ListBox3Prev() { m_pages->stepPrevious(); }
