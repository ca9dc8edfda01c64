#pragma once

#include "widgets/ProgramWindow.h"

class PairedList;

// Every book of the library in one list, in Persian alphabetical order of title.
class TalphabetListForm : public ProgramWindow
{
    Q_OBJECT
public:
    explicit TalphabetListForm(ProgramContext &context);

    void FormCreate() override;
    void FormActivate() override;
    void JvListBox1Click();
    void Image2Click();
    void Image5Click();
    void Image7Click();
    void ListBox1Next();
    void ListBox1Prev();

private:
    PairedList *m_books;
};
