#include "browse/TpageForm1.h"

#include "logic/SubjectListBuilder.h"
#include "skin/WindowLayouts.h"
#include "store/BookQueries.h"
#include "store/MediaKind.h"
#include "store/NoResultRow.h"
#include "store/RowId.h"
#include "widgets/HoldRepeater.h"
#include "widgets/IdListBox.h"
#include "widgets/Navigator.h"
#include "widgets/PairedList.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramContext.h"
#include "widgets/SkinApplier.h"
#include "widgets/TitleListBox.h"
#include "widgets/WindowButtons.h"

TpageForm1::TpageForm1(ProgramContext &context)
    : ProgramWindow(context, WindowLayouts::pageForm1(), true)
{
    build();
    m_subjects = new PairedList(control<TitleListBox>(QStringLiteral("JvListBoxTree")),
                                control<IdListBox>(QStringLiteral("ListBoxTree")), this);
    m_books = new PairedList(control<TitleListBox>(QStringLiteral("JvListBox1")),
                             control<IdListBox>(QStringLiteral("ListBox2")), this);
    connect(m_subjects, &PairedList::clicked, this, &TpageForm1::JvListBoxTreeClick);
    connect(m_books, &PairedList::clicked, this, &TpageForm1::JvListBox1Click);
    connect(picture(QStringLiteral("Image2")), &PictureControl::clicked, this, &TpageForm1::Image2Click);
    connect(picture(QStringLiteral("Image5")), &PictureControl::clicked, this, &TpageForm1::Image5Click);
    connect(picture(QStringLiteral("Image7")), &PictureControl::clicked, this, &TpageForm1::Image7Click);
    connect(picture(QStringLiteral("JvImage1")), &PictureControl::clicked, this, &TpageForm1::JvImage1Click);
    connect(HoldRepeater::attach(picture(QStringLiteral("Image11")), 3), &HoldRepeater::step, this,
            &TpageForm1::ListBox1Prev);
    connect(HoldRepeater::attach(picture(QStringLiteral("Image10")), 4), &HoldRepeater::step, this,
            &TpageForm1::ListBox1Next);
    connect(HoldRepeater::attach(picture(QStringLiteral("Image9")), 5), &HoldRepeater::step, this,
            &TpageForm1::ListBoxTreePrev);
    connect(HoldRepeater::attach(picture(QStringLiteral("Image8")), 6), &HoldRepeater::step, this,
            &TpageForm1::ListBoxTreeNext);
    picture(QStringLiteral("JvImage1"))->setVisible(context.authoring);
}

void TpageForm1::FormCreate()
{
    m_books->titles()->setBackgroundColor(context().formBackColor);
    m_subjects->titles()->setBackgroundColor(context().formBackColor);
}

void TpageForm1::FormActivate()
{
    context().skin->load(this);
    copyProgramFont();
    createTree();
    m_subjects->select(0);
    JvListBoxTreeClick();
}

void TpageForm1::createTree()
{
    m_subjects->fill(loadSubjectList(context().library(), MediaKind::Books));
}

void TpageForm1::JvListBoxTreeClick()
{
    // The no-result row's "-1" names no subject: its book list is empty too.
    const qint64 subject = rowId(m_subjects->selectedId()).value_or(0);
    const QList<ListRow> books = BookQueries::ofSubject(context().library(), subject);
    if (books.isEmpty()) {
        m_books->showNoResult();
        context().nav.currentBookId = kNoResultId;
        return;
    }
    m_books->fill(books);
    m_books->select(0);
    JvListBox1Click();
}

void TpageForm1::JvListBox1Click()
{
    if (m_books->count() > 0 && m_books->selectedRow() >= 0)
        context().nav.currentBookId = m_books->selectedId();
}

void TpageForm1::Image5Click()
{
    if (context().nav.currentBookId != kNoResultId)
        context().navigator->openModal(context().windows.pageForm2);
}

void TpageForm1::Image2Click()
{
    context().navigator->reopen(context().windows.alphabetListForm);
    context().navigator->hide(this);
    context().navigator->close(this);
}

void TpageForm1::Image7Click()
{
    context().navigator->close(this);
    context().navigator->show(context().windows.mainForm);
}

void TpageForm1::JvImage1Click()
{
    context().nav.mediaKind = MediaKind::Books;
    context().nav.treeCaller = TreeCaller::BookBrowser;
    context().navigator->openModal(context().windows.TreeForm);
}

void TpageForm1::ListBoxTreeNext()
{
    m_subjects->stepNext();
}
void TpageForm1::ListBoxTreePrev()
{
    m_subjects->stepPrevious();
}
void TpageForm1::ListBox1Next()
{
    m_books->stepNext();
}
void TpageForm1::ListBox1Prev()
{
    m_books->stepPrevious();
}
