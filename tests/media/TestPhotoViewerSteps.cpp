/*
 * Checks, through Qt Test tables, the index steps the photo viewer takes through a list and the
 * running state and ticks of SlideShow. In the step rows, -1 as a selection or a result means no
 * index. Each slide show row replays a string of actions on a fresh SlideShow before its state is
 * compared.
 */
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "logic/PhotoSteps.h"
#include "logic/SlideShow.h"

using namespace Qt::StringLiterals;

// Where the photo viewer's steps lead on the media browser's list, and the slide show's timing.
class TestPhotoViewerSteps : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void slideShowRunsExactlyWhileItsTimerDoes_data();
    void slideShowRunsExactlyWhileItsTimerDoes();
    void slideShowTicksAtItsInterval();
};

void TestPhotoViewerSteps::steps_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("slideShow");

    QTest::newRow("first of three") << 0 << 3 << 1 << -1 << 1;
    QTest::newRow("middle") << 1 << 3 << 2 << 0 << 2;
    // For the last of three, index 3 does not exist, so next gives -1 while the slide show wraps
    // round to 0.
    QTest::newRow("last: next stays, the slide show goes round") << 2 << 3 << -1 << 1 << 0;
    QTest::newRow("only one") << 0 << 1 << -1 << -1 << 0;
    QTest::newRow("nothing selected") << -1 << 3 << 0 << -1 << 0;
    QTest::newRow("empty list") << -1 << 0 << -1 << -1 << -1;
    // A selection of 5 in a list of 3 counts as past the end: previous lands on the last index, 2.
    QTest::newRow("selection past a shortened list") << 5 << 3 << -1 << 2 << 0;
}

void TestPhotoViewerSteps::steps()
{
    QFETCH(int, selected);
    QFETCH(int, count);
    QFETCH(int, next);
    QFETCH(int, previous);
    QFETCH(int, slideShow);

    QCOMPARE(PhotoSteps::next(selected, count), next);
    QCOMPARE(PhotoSteps::previous(selected, count), previous);
    QCOMPARE(PhotoSteps::slideShowNext(selected, count), slideShow);
}

void TestPhotoViewerSteps::slideShowRunsExactlyWhileItsTimerDoes_data()
{
    QTest::addColumn<QString>("actions");
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("changes");

    // t toggles, s starts and any other character stops; changes counts runningChanged signals, so
    // starting a running show or stopping a stopped one emits none.
    QTest::newRow("toggle") << u"t"_s << true << 1;
    QTest::newRow("toggle twice") << u"tt"_s << false << 2;
    QTest::newRow("stop while off") << u"p"_s << false << 0;
    QTest::newRow("start twice") << u"ss"_s << true << 1;
    QTest::newRow("start, stop") << u"sp"_s << false << 2;
}

void TestPhotoViewerSteps::slideShowRunsExactlyWhileItsTimerDoes()
{
    QFETCH(QString, actions);
    QFETCH(bool, running);
    QFETCH(int, changes);

    SlideShow show;
    QSignalSpy changed(&show, &SlideShow::runningChanged);
    QVERIFY(!show.isRunning());
    QCOMPARE(show.interval(), 3000);
    QCOMPARE(show.timer()->objectName(), u"Timer1"_s);
    for (const QChar action : actions) {
        if (action == u't')
            show.toggle();
        else if (action == u's')
            show.start();
        else
            show.stop();
    }
    QCOMPARE(show.isRunning(), running);
    // The flag and the timer's own state must agree after every sequence.
    QCOMPARE(show.timer()->isActive(), running);
    QCOMPARE(changed.count(), changes);
}

void TestPhotoViewerSteps::slideShowTicksAtItsInterval()
{
    SlideShow show;
    show.setInterval(10);
    QSignalSpy ticks(&show, &SlideShow::tick);
    show.start();
    // It goes on ticking until stopped.
    QVERIFY(ticks.wait());
    // QSignalSpy::wait allows five seconds by default; a second tick shows the timer repeats
    // rather than firing once.
    QVERIFY(ticks.wait());
    QVERIFY(show.isRunning());
}

QTEST_GUILESS_MAIN(TestPhotoViewerSteps)
#include "TestPhotoViewerSteps.moc"
