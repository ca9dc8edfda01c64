#include "browse/TgalleryForm.h"

#include "logic/SubjectListBuilder.h"
#include "skin/WindowLayouts.h"
#include "store/MediaKind.h"
#include "store/MediaQueries.h"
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

TgalleryForm::TgalleryForm(ProgramContext &context)
    : ProgramWindow(context, WindowLayouts::galleryForm(), true)
{
    build();
    m_subjects = new PairedList(control<TitleListBox>(QStringLiteral("JvListBoxTree")),
                                control<IdListBox>(QStringLiteral("ListBoxTree")), this);
    m_items = new PairedList(control<TitleListBox>(QStringLiteral("JvListBox1")),
                             control<IdListBox>(QStringLiteral("ListBox1")), this);
    connect(m_subjects, &PairedList::clicked, this, &TgalleryForm::JvListBoxTreeClick);
    connect(m_items, &PairedList::clicked, this, &TgalleryForm::JvListBox1Click);
    connect(m_items, &PairedList::opened, this, &TgalleryForm::Image3Click);
    connect(picture(QStringLiteral("Image3")), &PictureControl::clicked, this, &TgalleryForm::Image3Click);
    connect(picture(QStringLiteral("Image5")), &PictureControl::clicked, this, &TgalleryForm::Image5Click);
    connect(picture(QStringLiteral("JvImage4")), &PictureControl::clicked, this, &TgalleryForm::JvImage4Click);
    connect(HoldRepeater::attach(picture(QStringLiteral("Image6")), 3), &HoldRepeater::step, this,
            &TgalleryForm::ListBox1Prev);
    connect(HoldRepeater::attach(picture(QStringLiteral("Image7")), 4), &HoldRepeater::step, this,
            &TgalleryForm::ListBox1Next);
    connect(HoldRepeater::attach(picture(QStringLiteral("Image9")), 5), &HoldRepeater::step, this,
            &TgalleryForm::ListBoxTreePrev);
    connect(HoldRepeater::attach(picture(QStringLiteral("Image8")), 6), &HoldRepeater::step, this,
            &TgalleryForm::ListBoxTreeNext);
    picture(QStringLiteral("JvImage4"))->setVisible(context.authoring);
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
    m_subject = rowId(m_subjects->selectedId()).value_or(0);
    const QList<ListRow> items = MediaQueries::ofSubject(context().library(), context().nav.mediaKind, m_subject);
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
    context().nav.treeCaller = TreeCaller::MediaBrowser;
    context().navigator->openModal(context().windows.TreeForm);
}

bool TgalleryForm::selectNextItem()
{
    return m_items->stepNext();
}

bool TgalleryForm::selectPreviousItem()
{
    return m_items->stepPrevious();
}

void TgalleryForm::selectNextItemRound()
{
    if (m_items->count() == 0)
        return;
    if (m_items->selectedRow() + 1 == m_items->count())
        m_items->select(-1);
    m_items->stepNext();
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
