#pragma once

#include "widgets/ItemStepper.h"
#include "widgets/ProgramWindow.h"
#include "widgets/SubjectBrowser.h"

class PairedList;

// The media browser: one window for films, sounds and photos, showing the subject tree of
// the kind the main menu chose and the items of the selected subject. The photo viewer steps
// through its items as an ItemStepper.
class TgalleryForm : public ProgramWindow, public SubjectBrowser, public ItemStepper
{
    Q_OBJECT
public:
    explicit TgalleryForm(ProgramContext &context);

    void FormCreate() override;
    void FormActivate() override;
    void createTree();
    void JvListBoxTreeClick();
    void JvListBox1Click();
    void Image3Click();
    void Image5Click();
    void JvImage4Click();
    void ListBoxTreeNext();
    void ListBoxTreePrev();
    void ListBox1Next();
    void ListBox1Prev();

    void rebuildTree() override;
    void showSelectedSubject() override;

    bool selectNextItem() override;
    bool selectPreviousItem() override;
    bool selectNextItemRound() override;

private:
    // Selects the row rowAfter gives for the selected one and makes its item current; false
    // when it gives none.
    bool selectItem(int (*rowAfter)(int selected, int count));

    PairedList *m_subjects;
    PairedList *m_items;
    qint64 m_subject = 0;
};
