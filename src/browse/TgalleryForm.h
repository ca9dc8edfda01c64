#pragma once

#include "widgets/ProgramWindow.h"

class PairedList;

// The media browser: one window for films, sounds and photos, showing the subject tree of
// the kind the main menu chose and the items of the selected subject.
class TgalleryForm : public ProgramWindow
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

    // What the photo viewer asks of the item list as it steps through it. Each selects an
    // entry and makes it the current item; the first two return false, and change nothing,
    // at the end of the list.
    bool selectNextItem();
    bool selectPreviousItem();
    // The slide show's step: after the last item comes the first again.
    void selectNextItemRound();

private:
    PairedList *m_subjects;
    PairedList *m_items;
    qint64 m_subject = 0;
};
