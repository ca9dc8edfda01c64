/*
 * Browses books by subject. The subject list always uses MediaKind::Books, and the book list is
 * requeried whenever the subject selection changes. The selected book goes to nav.currentBookId,
 * which Image5Click reads before it opens the book page. An empty subject sets that id to
 * kNoResultId, so the button does nothing. Image2 switches to the alphabetical list and Image7
 * returns to the main window.
 */
#include "browse/TpageForm1.h"

#include "logic/SubjectListBuilder.h"
#include "skin/WindowLayouts.h"
#include "store/BookQueries.h"
#include "store/MediaKind.h"
#include "store/NoResultRow.h"
#include "store/RowId.h"
#include "widgets/HoldRepeater.h"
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
    m_subjects = pairedList("JvListBoxTree", "ListBoxTree", &TpageForm1::JvListBoxTreeClick);
    m_books = pairedList("JvListBox1", "ListBox2", &TpageForm1::JvListBox1Click);
    onClick("Image2", &TpageForm1::Image2Click);
    onClick("Image5", &TpageForm1::Image5Click);
    onClick("Image7", &TpageForm1::Image7Click);
    onClick("JvImage1", &TpageForm1::JvImage1Click);
    onHold("Image11", HoldTimers::ListPrevious, &TpageForm1::ListBox1Prev);
    onHold("Image10", HoldTimers::ListNext, &TpageForm1::ListBox1Next);
    onHold("Image9", HoldTimers::TreePrevious, &TpageForm1::ListBoxTreePrev);
    onHold("Image8", HoldTimers::TreeNext, &TpageForm1::ListBoxTreeNext);
    // The subject-tree editing button is shown only in authoring mode.
    picture(QStringLiteral("JvImage1"))->setVisible(context.authoring);
    picture(QStringLiteral("JvImage1"))->setHoverPicture(true);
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
    // Row 0 is selected before the click handler runs, because that handler reads the selection to
    // pick the subject.
    m_subjects->select(0);
    JvListBoxTreeClick();
}

void TpageForm1::createTree()
{
    m_subjects->fill(loadSubjectList(context().library(), MediaKind::Books));
}

void TpageForm1::rebuildTree()
{
    createTree();
}

void TpageForm1::showSelectedSubject()
{
    JvListBoxTreeClick();
}

void TpageForm1::JvListBoxTreeClick()
{
    // The no-result row's "-1" names no subject: its book list is empty too.
    const qint64 subject = rowId(m_subjects->selectedId()).value_or(0);
    const QList<ListRow> books = BookQueries::ofSubject(context().library(), subject);
    if (books.isEmpty()) {
        m_books->showNoResult();
        // Reset here so that Image5Click cannot open a book left over from the previous subject.
        context().nav.currentBookId = kNoResultId;
        return;
    }
    m_books->fill(books);
    m_books->select(0);
    // Called explicitly so that nav.currentBookId becomes the first book of the new subject.
    JvListBox1Click();
}

void TpageForm1::JvListBox1Click()
{
    // Guards against an empty list or no selection before the selected id is read.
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
    // Swaps to the alphabetical list: it is reopened before this window is hidden and closed.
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
    // The tree window is shared with the media browser, so the kind is set to Books and treeCaller
    // names this browser before it opens.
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
