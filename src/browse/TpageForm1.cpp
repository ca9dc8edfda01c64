#include "TpageForm1.h"

#include <QSqlQuery>

#include "HoldRepeater.h"
#include "IdListBox.h"
#include "Library.h"
#include "MediaKind.h"
#include "Navigator.h"
#include "NoResultRow.h"
#include "PairedList.h"
#include "PictureControl.h"
#include "ProgramContext.h"
#include "SubjectListBuilder.h"
#include "SubjectPairs.h"
#include "TitleListBox.h"
#include "TthemeUnitForm.h"
#include "WindowButtons.h"

WindowLayout TpageForm1::designLayout()
{
    WindowLayout layout{QStringLiteral("pageForm1"), QStringLiteral("فهرست موضوعی کتاب‌ها"), QSize(800, 600), {}};
    layout.controls = {
        ControlSpec::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
        ControlSpec::of(QStringLiteral("JvListBoxTree"), QStringLiteral("TJvListBox"), QRect(440, 144, 185, 412)),
        ControlSpec::of(QStringLiteral("ListBoxTree"), QStringLiteral("TListBox"), QRect(0, 0, 0, 0)).hidden(),
        ControlSpec::of(QStringLiteral("JvListBox1"), QStringLiteral("TJvListBox"), QRect(32, 144, 377, 412)),
        ControlSpec::of(QStringLiteral("ListBox2"), QStringLiteral("TListBox"), QRect(0, 0, 0, 0)).hidden(),
        ControlSpec::picture(QStringLiteral("Image2"), QRect(631, 249, 169, 25), ControlRole::Button, QStringLiteral("فهرست الفبایی")),
        ControlSpec::picture(QStringLiteral("Image5"), QRect(631, 274, 169, 25), ControlRole::Button, QStringLiteral("نمایش کتاب")),
        ControlSpec::picture(QStringLiteral("Image7"), QRect(631, 299, 169, 25), ControlRole::Button, QStringLiteral("بازگشت")),
        ControlSpec::arrow(QStringLiteral("Image9"), QPoint(420, 294), true),
        ControlSpec::arrow(QStringLiteral("Image8"), QPoint(420, 348), false),
        ControlSpec::arrow(QStringLiteral("Image11"), QPoint(11, 294), true),
        ControlSpec::arrow(QStringLiteral("Image10"), QPoint(11, 348), false),
        ControlSpec::picture(QStringLiteral("JvImage1"), QRect(714, 154, 37, 37), ControlRole::Button, QStringLiteral("موضوعات"))
            .withKind(QStringLiteral("TJvImage")).withHint(QStringLiteral("ویرایش موضوعات")).hidden(),
    };
    layout.controls += WindowButtons::layout();
    return layout;
}

TpageForm1::TpageForm1(ProgramContext &context)
    : ProgramWindow(context, designLayout(), true)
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
    connect(HoldRepeater::attach(picture(QStringLiteral("Image11")), 3), &HoldRepeater::step,
            this, &TpageForm1::ListBox1Prev);
    connect(HoldRepeater::attach(picture(QStringLiteral("Image10")), 4), &HoldRepeater::step,
            this, &TpageForm1::ListBox1Next);
    connect(HoldRepeater::attach(picture(QStringLiteral("Image9")), 5), &HoldRepeater::step,
            this, &TpageForm1::ListBoxTreePrev);
    connect(HoldRepeater::attach(picture(QStringLiteral("Image8")), 6), &HoldRepeater::step,
            this, &TpageForm1::ListBoxTreeNext);
    picture(QStringLiteral("JvImage1"))->setVisible(context.authoring);
}

void TpageForm1::FormCreate()
{
    m_books->titles()->setBackgroundColor(context().formBackColor);
    m_subjects->titles()->setBackgroundColor(context().formBackColor);
}

void TpageForm1::FormActivate()
{
    context().windows.themeUnitForm->load(this);
    copyProgramFont();
    createTree();
    m_subjects->select(0);
    JvListBoxTreeClick();
}

void TpageForm1::createTree()
{
    showSubjects(*m_subjects, loadSubjectList(*context().library, MediaKind::Books));
}

void TpageForm1::JvListBoxTreeClick()
{
    const qint64 subject = m_subjects->selectedId().toLongLong();
    QSqlQuery query = context().library->query(
        QStringLiteral("select book_info.id , book_info.title from book_info left join book_subjects "
                       "on book_subjects.book_id=book_info.id where book_subjects.subject_id=?"),
        {subject});
    if (m_books->fillRows(query) == 0) {
        m_books->showNoResult();
        context().nav.currentBookId = kNoResultId;
        return;
    }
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
    context().nav.treeCaller = QStringLiteral("page1");
    context().navigator->openModal(context().windows.TreeForm);
}

void TpageForm1::ListBoxTreeNext() { m_subjects->stepNext(); }
void TpageForm1::ListBoxTreePrev() { m_subjects->stepPrevious(); }
void TpageForm1::ListBox1Next() { m_books->stepNext(); }
void TpageForm1::ListBox1Prev() { m_books->stepPrevious(); }
