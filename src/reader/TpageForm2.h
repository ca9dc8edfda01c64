#pragma once

#include "ProgramWindow.h"

class PageView;
class PairedList;
class QLabel;
class QPlainTextEdit;
class QSqlQuery;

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

    PairedList *pages() const { return m_pages; }
    PageView *webBrowser() const { return m_view; }

protected:
    QWidget *createControl(const ControlEntry &entry, QWidget *parent) override;

private:
    static void showText(QLabel *label, const QString &text);
    // Null book: every detail empty.
    void showDetails(const QSqlQuery *book);
    void showCover(const QString &bookId, const QString &pic1);
    void fillIndex();
    QLabel *label(const char *name) const;

    PairedList *m_pages;
    PageView *m_view = nullptr;
    QImage m_noCover;
};
