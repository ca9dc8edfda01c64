#pragma once

#include <optional>

#include "widgets/ProgramWindow.h"

class NumberRunLabel;
class PageFindBar;
class PageView;
class PairedList;
struct BookRecord;

// The book reader: a book's details and cover, the index of its pages, and the selected
// page appended to the library's empty page in a web view.
class TpageForm2 : public ProgramWindow
{
    Q_OBJECT
public:
    explicit TpageForm2(ProgramContext &context);

    void FormCreate() override;
    void FormActivate() override;
    void JvListBox3Click();
    void WebBrowser1DocumentComplete();
    void Image7Click();
    void home_iconClick() override;
    void ListBox3Next();
    void ListBox3Prev();
    // Ctrl+plus, Ctrl+minus and Ctrl+0 size the page's text; Ctrl+F, F3 and Shift+F3 find in
    // it, Enter steps on in the find bar and Esc closes it.
    bool FormKeyDown(QKeyEvent *event) override;

    PageFindBar *findBar() const { return m_findBar; }

protected:
    QWidget *createControl(const ControlEntry &entry, QWidget *parent) override;

private:
    // A fixed-width label: the tooltip holds what is cut at its edge.
    static void showText(NumberRunLabel *label, const QString &text);
    void showPageTitle(const QString &title);
    void showDetails(const BookRecord &book);
    void showCover(const QString &bookId, const QString &pic1);
    // A book that is none (no number) has no pages.
    void fillIndex(std::optional<qint64> bookId);
    NumberRunLabel *label(const char *name) const;
    void openFind();
    void closeFind();
    void changeTextSize(int percent);

    PairedList *m_pages;
    PageView *m_view = nullptr;
    PageFindBar *m_findBar = nullptr;
    QImage m_noCover;
};
