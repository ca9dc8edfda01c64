#pragma once

#include "widgets/ProgramWindow.h"
#include "widgets/SubjectBrowser.h"

class PairedList;

// The book browser by subject: the book subject tree as an indented list and the books
// filed under the selected subject.
class TpageForm1 : public ProgramWindow, public SubjectBrowser
{
    Q_OBJECT
public:
    explicit TpageForm1(ProgramContext &context);

    void FormCreate() override;
    void FormActivate() override;
    void createTree();
    void JvListBoxTreeClick();
    void JvListBox1Click();
    void Image2Click();
    void Image5Click();
    void Image7Click();
    void JvImage1Click();
    void ListBoxTreeNext();
    void ListBoxTreePrev();
    void ListBox1Next();
    void ListBox1Prev();

    void rebuildTree() override;
    void showSelectedSubject() override;

private:
    PairedList *m_subjects;
    PairedList *m_books;
};
