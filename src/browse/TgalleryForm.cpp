/*
 * Browses one media kind, taken from the navigation state, as a subject list beside the items of
 * the selected subject. Choosing a subject requeries its items and selects the first one. Choosing
 * an item records it as nav.currentItemId, which Image3Click opens in the film viewer or, for
 * photos, in the photo preview. The three item-stepping overrides each pass a PhotoSteps rule to
 * selectItem. rebuildTree and showSelectedSubject, the SubjectBrowser side, just rerun createTree
 * and the subject click.
 */
#include "browse/TgalleryForm.h"

#include "logic/PhotoSteps.h"
#include "logic/SubjectListBuilder.h"
#include "skin/WindowLayouts.h"
#include "store/MediaKind.h"
#include "store/MediaQueries.h"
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

TgalleryForm::TgalleryForm(ProgramContext &context)
    : ProgramWindow(context, WindowLayouts::galleryForm(), true)
{
    build();
    m_subjects = pairedList("JvListBoxTree", "ListBoxTree", &TgalleryForm::JvListBoxTreeClick);
    m_items = pairedList("JvListBox1", "ListBox1", &TgalleryForm::JvListBox1Click, &TgalleryForm::Image3Click);
    onClick("Image3", &TgalleryForm::Image3Click);
    onClick("Image5", &TgalleryForm::Image5Click);
    onClick("JvImage4", &TgalleryForm::JvImage4Click);
    onHold("Image6", HoldTimers::ListPrevious, &TgalleryForm::ListBox1Prev);
    onHold("Image7", HoldTimers::ListNext, &TgalleryForm::ListBox1Next);
    onHold("Image9", HoldTimers::TreePrevious, &TgalleryForm::ListBoxTreePrev);
    onHold("Image8", HoldTimers::TreeNext, &TgalleryForm::ListBoxTreeNext);
    // The subject-tree button appears only in authoring mode.
    picture(QStringLiteral("JvImage4"))->setVisible(context.authoring);
    picture(QStringLiteral("JvImage4"))->setHoverPicture(true);
}

void TgalleryForm::FormCreate()
{
    m_subjects->titles()->setBackgroundColor(context().formBackColor);
    m_items->titles()->setBackgroundColor(context().formBackColor);
}

void TgalleryForm::FormActivate()
{
    context().skin->load(this);
    copyProgramFont();
    createTree();
    m_subjects->select(0);
    JvListBoxTreeClick();
}

void TgalleryForm::createTree()
{
    m_subjects->fill(loadSubjectList(context().library(), context().nav.mediaKind));
}

void TgalleryForm::JvListBoxTreeClick()
{
    // A selected id for which rowId gives no value falls back to subject 0.
    m_subject = rowId(m_subjects->selectedId()).value_or(0);
    const QList<ListRow> items = MediaQueries::ofSubject(context().library(), context().nav.mediaKind, m_subject);
    // An empty subject shows the no-result row but leaves nav.currentItemId as it was.
    if (items.isEmpty()) {
        m_items->showNoResult();
        return;
    }
    m_items->fill(items);
    m_items->select(0);
}

void TgalleryForm::JvListBox1Click()
{
    if (m_items->count() > 0 && m_items->selectedRow() >= 0)
        context().nav.currentItemId = m_items->selectedId();
}

void TgalleryForm::Image3Click()
{
    // The id is taken from the selection itself, then the no-result row is refused.
    if (m_items->selectedRow() < 0)
        return;
    context().nav.currentItemId = m_items->selectedId();
    if (context().nav.currentItemId == kNoResultId)
        return;
    if (context().nav.mediaKind != MediaKind::Photo) {
        context().navigator->openModal(context().windows.filmViewForm);
    } else {
        context().navigator->hide(context().windows.photoPreviewForm);
        context().navigator->openModal(context().windows.photoPreviewForm);
    }
}

void TgalleryForm::Image5Click()
{
    context().navigator->close(this);
    context().navigator->show(context().windows.mainForm);
}

void TgalleryForm::JvImage4Click()
{
    // treeCaller tells the shared tree window which browser called it; mediaKind is left as this
    // window found it.
    context().nav.treeCaller = TreeCaller::MediaBrowser;
    context().navigator->openModal(context().windows.TreeForm);
}

void TgalleryForm::rebuildTree()
{
    createTree();
}

void TgalleryForm::showSelectedSubject()
{
    JvListBoxTreeClick();
}

bool TgalleryForm::selectNextItem()
{
    return selectItem(PhotoSteps::next);
}

bool TgalleryForm::selectPreviousItem()
{
    return selectItem(PhotoSteps::previous);
}

bool TgalleryForm::selectNextItemRound()
{
    return selectItem(PhotoSteps::slideShowNext);
}

// rowAfter maps the selected row and the count to a new row, and a negative result means no move.
// For example, if rowAfter(4, 5) returns -1, nothing changes and false is returned; if it returns
// 0, row 0 is selected and recorded.
bool TgalleryForm::selectItem(int (*rowAfter)(int selected, int count))
{
    const int row = rowAfter(m_items->selectedRow(), m_items->count());
    if (row < 0)
        return false;
    m_items->select(row);
    // Called so that nav.currentItemId follows the newly selected row.
    JvListBox1Click();
    return true;
}

void TgalleryForm::ListBoxTreeNext()
{
    m_subjects->stepNext();
}
void TgalleryForm::ListBoxTreePrev()
{
    m_subjects->stepPrevious();
}
void TgalleryForm::ListBox1Next()
{
    m_items->stepNext();
}
void TgalleryForm::ListBox1Prev()
{
    m_items->stepPrevious();
}
