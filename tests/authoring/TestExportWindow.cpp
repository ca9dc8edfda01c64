/*
 * Drives the export window inside the whole program on a tiny library. Each test fills the
 * library, creates a target folder under the test's folder, opens the window modally for one CD
 * and clicks its one button. Once the showing ends, it checks the exported files, the library's
 * Export rows and the program's message list. Values read during the showing are kept in locals
 * and compared after whileOpen returns.
 */
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include "authoring/TstartExportForm.h"
#include "store/ExportQueries.h"
#include "store/Library.h"
#include "store/LibraryTransaction.h"
#include "support/FileChecksum.h"
#include "support/ProgramTest.h"
#include "support/TestMain.h"
#include "widgets/ProgramContext.h"

using namespace Qt::StringLiterals;

namespace {

// The status texts are compared exactly: before a run, while running, and after a successful run.
const QString readyText = u"براي شروع عمليات تهيه خروجي ، کليد زير را فشار دهيد"_s;
const QString runningText = u"در حال تهيه خروجي . لطفا کمي صبر کنيد"_s;
const QString doneText = u"عمليات خروجي گرفتن از اطلاعات با موفقيت به پايان رسيد"_s;

// Screenshots for people reviewing the window, when GANJINE_SHOTS names a folder.
void keepShot(QWidget *window, const char *name)
{
    // Nothing is saved when the variable is unset or empty.
    const QString folder = qEnvironmentVariable("GANJINE_SHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + u'/' + QLatin1String(name));
}

} // namespace

// The export window on the whole program: opened as the authoring menu opens it, with the
// folder and the CD id set, and driven by its one button.
class TestExportWindow : public ProgramTest
{
    Q_OBJECT

private slots:
    void exportRunsToTheEnd();
    void cancelDuringARun_data();
    void cancelDuringARun();
    void failureIsShownAndTheProgramGoesOn();

private:
    TstartExportForm *window() const { return m_program->window<TstartExportForm>(&ProgramWindows::startExportForm); }
    QPushButton *button() const { return window()->control<QPushButton>(u"Button2"_s); }
    QString status() const { return window()->control<QLabel>(u"Label1"_s)->text(); }
    // The export target is the folder cd inside the test's temporary folder, and each test creates
    // it before opening the window.
    QString target() const { return m_dir->filePath(u"cd"_s); }
    // Opens the window as the authoring menu does, and runs body inside its showing.
    bool whileOpen(qint64 cdId, const std::function<void()> &body)
    {
        // The target folder and the CD id, as a string, are set in the navigation state before the
        // open lambda runs.
        m_program->context.nav.exportDir = target();
        m_program->context.nav.exportCdId = QString::number(cdId);
        return whileModal(
            window(), [&] { m_program->navigator.openModal(window()); }, body);
    }
};

void TestExportWindow::exportRunsToTheEnd()
{
    startProgram([](TinyLibrary &library) {
        library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s)
            .book(1, u"گلستان"_s)
            .file(1, 1)
            .page(10, 1, u"دیباچه"_s, u"<p>متن</p>"_s, 1);
        // Two CDs are queued, and only CD 3 is exported below.
        ExportQueries::add(library.db(), 3, u"book"_s, 0);
        ExportQueries::add(library.db(), 4, u"book"_s, 0);
    });
    QVERIFY(QDir().mkpath(target()));
    QString shownAtOpening;
    QString captionAtOpening;
    bool closedByEnd = false;
    QVERIFY(whileOpen(3, [&] {
        shownAtOpening = status();
        captionAtOpening = button()->text();
        QCOMPARE(window()->windowTitle(), u"تهيه خروجي"_s);
        // QTRY_COMPARE turns the event loop until the button shows the end caption, which is when
        // the run has finished.
        QTest::mouseClick(button(), Qt::LeftButton);
        QTRY_COMPARE(button()->text(), u"پايان"_s);
        QCOMPARE(status(), doneText);
        keepShot(window(), "export-done.png");
        // This second click, on the end caption, closes the window.
        QTest::mouseClick(button(), Qt::LeftButton);
        closedByEnd = !window()->isVisible();
    }));
    QCOMPARE(shownAtOpening, readyText);
    QCOMPARE(captionAtOpening, u"شروع"_s);
    QVERIFY(closedByEnd);

    const auto exported = Library::open(target() + u"/Data/info.dat"_s, Library::OpenMode::ReadOnly);
    QSqlQuery pages = exported->query(u"select title from book_index"_s);
    QVERIFY(pages.next());
    QCOMPARE(pages.value(0).toString(), u"دیباچه"_s);
    QVERIFY(QFileInfo(target() + u"/Data/info.search"_s).isFile());
    // The exported CD's Export rows are gone and CD 4's remain, leaving one CD in all.
    const QList<ExportCd> left = ExportQueries::cds(m_program->context.library());
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first().cdId, 4);
    QVERIFY(m_program->messages.isEmpty());

    // Opened again, the window is ready for the next export.
    QVERIFY(whileOpen(4, [&] { shownAtOpening = status(); }));
    QCOMPARE(shownAtOpening, readyText);
}

void TestExportWindow::cancelDuringARun_data()
{
    QTest::addColumn<bool>("byButton");
    QTest::newRow("انصراف") << true;
    QTest::newRow("the platform's close command") << false;
}

void TestExportWindow::cancelDuringARun()
{
    QFETCH(bool, byButton);
    startProgram([](TinyLibrary &library) {
        // The whole filling runs in one transaction committed at the end. That writes 600 books of
        // 10 long pages in one go and gives a run long enough to cancel midway.
        LibraryTransaction filling(library.db());
        const QString text = u"<p>%1</p>"_s.arg(u"کتاب خوب یار مهربان است. "_s.repeated(100));
        library.subject(MediaKind::Books, 1, 0, u"ادبیات"_s);
        for (int book = 1; book <= 600; ++book) {
            library.book(book, u"کتاب شماره %1"_s.arg(book)).file(book, 1);
            for (int page = 1; page <= 10; ++page)
                library.page(book * 100 + page, book, u"باب %1"_s.arg(page), text, page);
        }
        ExportQueries::add(library.db(), 1, u"book"_s, 0);
        filling.commit();
    });
    QVERIFY(QDir().mkpath(target()));
    const QString libraryFile = m_program->context.library().path();
    // A checksum taken before the run later shows that cancelling left the library file byte for
    // byte unchanged.
    const QByteArray before = fileChecksum(libraryFile);
    QString runningStatus;
    QString item;
    bool closedByCancel = false;
    QVERIFY(whileOpen(1, [&] {
        QTest::mouseClick(button(), Qt::LeftButton);
        // The cancel caption is already shown straight after the click, before any progress is
        // waited for.
        QCOMPARE(button()->text(), u"انصراف"_s);
        runningStatus = status();
        auto *progress = window()->control<QProgressBar>(u"ExportProgress"_s);
        // The window answers while the worker writes: the bar moves and names the book.
        QTRY_VERIFY(progress->value() > 0);
        item = window()->control<QLabel>(u"ExportItem"_s)->text();
        if (byButton) {
            keepShot(window(), "export-running.png");
            QTest::mouseClick(button(), Qt::LeftButton);
        } else {
            QVERIFY(!window()->close()); // the program closes it its own way
        }
        closedByCancel = !window()->isVisible();
        // isExporting is already false when the click or close call returns.
        QVERIFY(!window()->isExporting());
    }));
    QCOMPARE(runningStatus, runningText);
    QVERIFY2(item.startsWith(u"کتاب شماره "_s), qPrintable(item));
    QVERIFY(closedByCancel);
    // After the showing, the status holds the cancelled text, no database was written, the library
    // file is unchanged and CD 1 keeps its one Export row.
    QCOMPARE(status(), u"عمليات تهيه خروجي لغو شد و چيزي نوشته نشد"_s);
    QVERIFY(!QFileInfo::exists(target() + u"/Data/info.dat"_s));
    QCOMPARE(fileChecksum(libraryFile), before);
    QCOMPARE(ExportQueries::rowsOf(m_program->context.library(), 1).size(), 1);
}

void TestExportWindow::failureIsShownAndTheProgramGoesOn()
{
    startProgram([](TinyLibrary &library) {
        library.book(1, u"گلستان"_s);
        ExportQueries::add(library.db(), 1, u"book"_s, 0);
    });
    QVERIFY(QDir().mkpath(target()));
    QString shown;
    // The window is opened for CD 9, which has no Export rows, on a library whose one book has no
    // subject, file or page.
    QVERIFY(whileOpen(9, [&] {
        QTest::mouseClick(button(), Qt::LeftButton);
        QTRY_COMPARE(button()->text(), u"پايان"_s);
        shown = status();
    }));
    // The failure shows only in the status label, with the error after the prefix. Nothing is
    // written, nothing reaches the program's message list, the program is not ending, and CD 1's
    // row stays.
    QVERIFY2(shown.startsWith(u"تهيه خروجي انجام نشد و چيزي نوشته نشد: "_s), qPrintable(shown));
    QVERIFY(!QFileInfo::exists(target() + u"/Data/info.dat"_s));
    QVERIFY(m_program->messages.isEmpty());
    QVERIFY(!m_program->navigator.isEnding());
    QCOMPARE(ExportQueries::rowsOf(m_program->context.library(), 1).size(), 1);
}

GANJINE_TEST_MAIN(TestExportWindow)
#include "TestExportWindow.moc"
