/*
 * Drives the pure functions of PlaybackSteps and PlaybackTime through data tables: the landing of
 * a seek, the command bound to a key, the clamped volume step and the text of a time. Each data
 * function fills one row per case, and its paired test fetches the row and compares a single
 * call's result, so a new case needs only a new row.
 */
#include <QTest>

#include "logic/PlaybackSteps.h"
#include "logic/PlaybackTime.h"

using namespace Qt::StringLiterals;
using PlaybackSteps::Command;
using PlaybackSteps::Landing;

// The player's arithmetic without any window or media engine: where its jumps land, what its
// keys do and how its times read. The file it is handed: tests/store/TestLibraryPaths.
class TestPlaybackLogic : public QObject
{
    Q_OBJECT

private slots:
    void jump_data();
    void jump();
    void keys_data();
    void keys();
    void volume_data();
    void volume();
    void time_data();
    void time();
};

void TestPlaybackLogic::jump_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qint64>("by");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<Landing>("landing");

    // Landing is built as {ends, position}; inside a known length a jump lands on from + by, here
    // 12,000 + 30,000 = 42,000 with no end.
    QTest::newRow("30 seconds on") << 12'000LL << 30'000LL << 75'000LL << Landing{false, 42'000};
    QTest::newRow("30 seconds back") << 50'000LL << -30'000LL << 75'000LL << Landing{false, 20'000};
    // The -20 seconds the jump computes is no position the engine takes: play from the start.
    QTest::newRow("back 10 seconds into the item") << 10'000LL << -30'000LL << 75'000LL << Landing{false, 0};
    QTest::newRow("back from exactly 30 seconds") << 30'000LL << -30'000LL << 75'000LL << Landing{false, 0};
    // With a length of 75,000, 60,000 + 30,000 = 90,000 overshoots, so the item ends and the
    // position is pinned to the length; landing on it exactly ends it too.
    QTest::newRow("on past the end ends the item") << 60'000LL << 30'000LL << 75'000LL << Landing{true, 75'000};
    QTest::newRow("on to exactly the end ends it") << 45'000LL << 30'000LL << 75'000LL << Landing{true, 75'000};
    // A duration of 0 sets no upper bound, so the sum 90,000 stands and the item does not end.
    QTest::newRow("length not yet known: no end") << 60'000LL << 30'000LL << 0LL << Landing{false, 90'000};
    QTest::newRow("a key's step back") << 3'000LL << -5'000LL << 75'000LL << Landing{false, 0};
}

void TestPlaybackLogic::jump()
{
    QFETCH(qint64, from);
    QFETCH(qint64, by);
    QFETCH(qint64, duration);
    QFETCH(Landing, landing);
    const Landing landed = PlaybackSteps::jump(from, by, duration);
    QCOMPARE(landed.ends, landing.ends);
    QCOMPARE(landed.position, landing.position);
}

void TestPlaybackLogic::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<Command>("command");

    const Qt::KeyboardModifiers none;
    QTest::newRow("space") << int(Qt::Key_Space) << none << Qt::RightToLeft << Command::PlayPause;
    // The horizontal arrows follow the layout direction: right to left, left means forward and
    // right means back, and left to right swaps them; up and down ignore it.
    QTest::newRow("left reads forward in Persian") << int(Qt::Key_Left) << none << Qt::RightToLeft << Command::Forward;
    QTest::newRow("right reads back in Persian") << int(Qt::Key_Right) << none << Qt::RightToLeft << Command::Back;
    QTest::newRow("left is back left to right") << int(Qt::Key_Left) << none << Qt::LeftToRight << Command::Back;
    QTest::newRow("right is forward left to right")
        << int(Qt::Key_Right) << none << Qt::LeftToRight << Command::Forward;
    QTest::newRow("up") << int(Qt::Key_Up) << none << Qt::RightToLeft << Command::VolumeUp;
    QTest::newRow("down") << int(Qt::Key_Down) << none << Qt::RightToLeft << Command::VolumeDown;
    // The keypad modifier alone leaves the command unchanged, while Ctrl or Alt takes the key away
    // from the player.
    QTest::newRow("keypad arrow") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::KeypadModifier) << Qt::RightToLeft
                                  << Command::Forward;
    QTest::newRow("ctrl+left is not the player's")
        << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ControlModifier) << Qt::RightToLeft << Command::None;
    QTest::newRow("alt+space is not the player's")
        << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::AltModifier) << Qt::RightToLeft << Command::None;
    QTest::newRow("enter") << int(Qt::Key_Return) << none << Qt::RightToLeft << Command::None;
}

void TestPlaybackLogic::keys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(Command, command);
    QCOMPARE(PlaybackSteps::commandForKey(key, modifiers, direction), command);
}

void TestPlaybackLogic::volume_data()
{
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("result");
    QTest::newRow("up from the start") << 50 << 5 << 55;
    QTest::newRow("down") << 50 << -5 << 45;
    // Volume stays within 0 to 100: 98 + 5 gives 100 and 3 - 5 gives 0.
    QTest::newRow("not above full") << 98 << 5 << 100;
    QTest::newRow("not below silence") << 3 << -5 << 0;
}

void TestPlaybackLogic::volume()
{
    QFETCH(int, volume);
    QFETCH(int, delta);
    QFETCH(int, result);
    QCOMPARE(PlaybackSteps::stepVolume(volume, delta), result);
}

void TestPlaybackLogic::time_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<bool>("hours");
    QTest::addColumn<QString>("text");
    // The expected texts are written in Persian digits.
    QTest::newRow("start") << 0LL << false << u"۰۰:۰۰"_s;
    // 83,999 ms is 83 whole seconds, one minute and 23.
    QTest::newRow("part seconds are cut") << 83'999LL << false << u"۰۱:۲۳"_s;
    // Without hours the minutes do not wrap: 4,500,000 ms is 75 minutes.
    QTest::newRow("a long film without hours") << 4'500'000LL << false << u"۷۵:۰۰"_s;
    // With hours the hour is unpadded while minutes and seconds take two digits: 3,723,000 ms is 1
    // h 2 min 3 s.
    QTest::newRow("with hours") << 3'723'000LL << true << u"۱:۰۲:۰۳"_s;
    QTest::newRow("with hours, under one") << 65'000LL << true << u"۰:۰۱:۰۵"_s;
    QTest::newRow("negative reads as the start") << -4'000LL << false << u"۰۰:۰۰"_s;
}

void TestPlaybackLogic::time()
{
    QFETCH(qint64, milliseconds);
    QFETCH(bool, hours);
    QFETCH(QString, text);
    QCOMPARE(PlaybackTime::text(milliseconds, hours), text);
    // The hour form is needed from exactly 3,600,000 ms, one hour; these two checks run on every
    // row.
    QVERIFY(!PlaybackTime::needsHours(3'599'999));
    QVERIFY(PlaybackTime::needsHours(3'600'000));
}

QTEST_GUILESS_MAIN(TestPlaybackLogic)
#include "TestPlaybackLogic.moc"
