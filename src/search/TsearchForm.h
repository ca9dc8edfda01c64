#pragma once

#include <QList>
#include <QPointer>

#include "logic/SearchPager.h"
#include "store/SearchIndex.h"
#include "store/SearchKind.h"
#include "store/SearchQuery.h"
#include "widgets/ProgramWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class BackgroundSearch;

// The search window: finds the book pages, sounds, films or photos whose chosen columns
// contain a phrase, shows them fifteen to a page, and opens a hit in the reader, the player or
// the photo viewer, which come back here. Shown without a modal showing; it keeps its inputs,
// its page and its slots between showings.
class TsearchForm : public ProgramWindow
{
    Q_OBJECT
public:
    explicit TsearchForm(ProgramContext &context);

    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;
    // Another window of the program was activated in this one's place.
    void FormDeactivate();

    // Choosing a kind ticks both of its boxes and clears the others; nothing is searched.
    void kindClick(SearchKind kind);
    // A new search: page 1.
    void Image2Click();
    // The query routine: runs the inputs as they stand for the current page.
    void search_btnClick();
    // Next and previous result page.
    void Image9Click();
    void Image10Click();
    // Opens the hit of a slot, from 0.
    void Button4Click(int slot);
    // Back to the main menu.
    void Image7Click();

    const SearchPager &pager() const { return m_pager; }
    // A page read by the scan, or the count of the search shown, is under way off the
    // window's thread.
    bool isSearching() const;
    const QList<ResultSlot> &resultSlots() const { return m_slots; }

protected:
    QWidget *createControl(const ControlEntry &entry, QWidget *parent) override;

private:
    struct KindControls
    {
        SearchKind kind;
        QRadioButton *radio;
        QCheckBox *first;
        QCheckBox *second;
    };

    void connectControls();
    void showCaptions();
    SearchRequest inputs() const;
    void showSlots();
    void showResult(const SearchRequest &request, const SearchResult &result);
    void searchFailed(const QString &message);
    void scanFinished(const SearchResult &result);
    void scanFailed(const QString &message);
    void startCount(const SearchRequest &request, const SearchIndex::FileInUse &index);
    void countFinished(const SearchResult &result);
    void countFailed(const QString &message);
    void stopScan();
    void stopCount();
    void showTotal();
    void watchIndex();
    void showIndexState();
    ProgramWindow *viewerFor(SearchKind kind) const;

    QList<KindControls> m_kinds;
    QList<QLabel *> m_slotLabels;
    QLineEdit *m_what = nullptr;
    QCheckBox *m_exact = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_indexStatus = nullptr;
    QProgressBar *m_indexProgress = nullptr;

    SearchPager m_pager;
    QList<ResultSlot> m_slots;
    QPointer<SearchIndex> m_index;
    BackgroundSearch *m_scan = nullptr;  // a page the index cannot narrow
    BackgroundSearch *m_count = nullptr; // the hits of the last page 1, counted after its page
    SearchRequest m_scanRequest;
    qint64 m_countedTotal = -1; // the last new search's count, once it came
    bool m_failureSaid = false; // the last new search's failure is shown already
    bool m_active = false;      // the last of the program's windows activated, or a viewer over it
    bool m_viewerOpen = false;  // a viewer opened from here is in front
};
