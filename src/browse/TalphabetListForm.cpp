/*
 * Lists every book of the library alphabetically and keeps the navigation state's current book id
 * in step with the selection, so the page window that Image5 opens shows that book. FormActivate
 * requeries and refills the list each time the window is activated. An empty library leaves the
 * no-result row shown and the current book set to kNoResultId, which Image5Click checks before it
 * opens anything.
 */
#include "browse/TalphabetListForm.h"

#include "skin/WindowLayouts.h"
#include "store/BookQueries.h"
#include "store/NoResultRow.h"
#include "widgets/HoldRepeater.h"
#include "widgets/IdListBox.h"
#include "widgets/Navigator.h"
#include "widgets/PairedList.h"
#include "widgets/ProgramContext.h"
#include "widgets/SkinApplier.h"
#include "widgets/TitleListBox.h"
#include "widgets/WindowButtons.h"

TalphabetListForm::TalphabetListForm(ProgramContext &context)
    : ProgramWindow(context, WindowLayouts::alphabetListForm(), true)
{
    build();
    m_books =
        pairedList("JvListBox1", "ListBox2", &TalphabetListForm::JvListBox1Click, &TalphabetListForm::Image5Click);
    onClick("Image2", &TalphabetListForm::Image2Click);
    onClick("Image5", &TalphabetListForm::Image5Click);
    onClick("Image7", &TalphabetListForm::Image7Click);
    onHold("Image9", HoldTimers::ListPrevious, &TalphabetListForm::ListBox1Prev);
    onHold("Image8", HoldTimers::ListNext, &TalphabetListForm::ListBox1Next);
}

void TalphabetListForm::FormCreate()
{
    m_books->titles()->setBackgroundColor(context().formBackColor);
}

void TalphabetListForm::FormActivate()
{
    context().skin->load(this);
    copyProgramFont();
    const ListRows books = BookQueries::alphabetical(context().library());
    // With no books there is nothing to select, so the id is set to the no-result marker by hand.
    if (books.isEmpty()) {
        m_books->showNoResult();
        JvListBox1Click();
        context().nav.currentBookId = kNoResultId;
        return;
    }
    m_books->fill(books);
    m_books->select(0);
    JvListBox1Click();
    context().nav.currentBookId = m_books->ids()->id(0);
}

void TalphabetListForm::JvListBox1Click()
{
    // This guards against an empty list or no selection, where selectedId would have no row to
    // read.
    if (m_books->count() > 0 && m_books->selectedRow() >= 0)
        context().nav.currentBookId = m_books->selectedId();
}

void TalphabetListForm::Image5Click()
{
    if (context().nav.currentBookId != kNoResultId)
        context().navigator->openModal(context().windows.pageForm2);
}

void TalphabetListForm::Image2Click()
{
    // Swaps to the subject browser: pageForm1 is reopened before this window is hidden and closed.
    context().navigator->reopen(context().windows.pageForm1);
    context().navigator->hide(this);
    context().navigator->close(this);
}

void TalphabetListForm::Image7Click()
{
    context().navigator->close(this);
}

void TalphabetListForm::ListBox1Next()
{
    m_books->stepNext();
}

void TalphabetListForm::ListBox1Prev()
{
    m_books->stepPrevious();
}
