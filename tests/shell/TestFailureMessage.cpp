/*
 * Checks composeFailureMessage against expected UTF-8 bytes built in the test itself. The expected
 * message is the failure text, then a fixed first sentence, then LF CR LF CR, fifty-five spaces
 * and a fixed second sentence. The data-driven test covers several failure texts, including an
 * empty one and one that ends in a line break. The spacing test finds each piece of the message by
 * its position.
 */
#include <QTest>

#include "shell/FailureMessage.h"

namespace {
// The two sentences as UTF-8 bytes, so the comparison does not go through the code under test.
const QByteArray firstSentence =
    "\xd8\xa8\xd8\xb9\xd9\x84\xd8\xaa \xd8\xae\xd8\xb7\xd8\xa7\xd9\x8a \xd8\xa8\xd9\x88\xd8\xac"
    "\xd9\x88\xd8\xaf \xd8\xa2\xd9\x85\xd8\xaf\xd9\x87 \xd8\xa8\xd8\xb1\xd9\x86\xd8\xa7\xd9\x85"
    "\xd9\x87 \xd9\x86\xd9\x85\xd9\x8a\xd8\xaa\xd9\x88\xd8\xa7\xd9\x86\xd8\xaf \xd8\xb1\xd9\x88"
    "\xd8\xa7\xd9\x84 \xd8\xb9\xd8\xa7\xd8\xaf\xd9\x8a \xd8\xae\xd9\x88\xd8\xaf \xd8\xb1\xd8\xa7 "
    "\xd8\xa7\xd8\xaf\xd8\xa7\xd9\x85\xd9\x87 \xd8\xaf\xd9\x87\xd8\xaf";
const QByteArray secondSentence = "لطفا برنامه را دوباره اجرا نماييد";
} // namespace

class TestFailureMessage : public QObject
{
    Q_OBJECT
private slots:
    void composesTheBox_data();
    void composesTheBox();
    void spacingBetweenTheSentences();
};

void TestFailureMessage::composesTheBox_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QByteArray>("expected");

    // This is the part every expected message shares. For the failure "x", the message has 1 +
    // first.size() characters before the first LF, then 4 break characters, 55 spaces and the
    // second sentence.
    const QByteArray tail = firstSentence + QByteArray("\n\r\n\r") + QByteArray(55, ' ') + secondSentence;
    QTest::newRow("english") << QStringLiteral("Could not find file 'C:\\lib\\info.dat'.")
                             << QByteArray("Could not find file 'C:\\lib\\info.dat'.") + tail;
    QTest::newRow("persian") << QStringLiteral("فایل پیدا نشد") << QByteArray("فایل پیدا نشد") + tail;
    // An empty failure leaves only the shared tail, so the message starts with the first sentence
    // itself.
    QTest::newRow("empty") << QString() << tail;
    // The failure's own trailing line break is kept as it is, and nothing is trimmed before the
    // first sentence.
    QTest::newRow("ends in a line break")
        << QStringLiteral("disk I/O error\n") << QByteArray("disk I/O error\n") + tail;
}

void TestFailureMessage::composesTheBox()
{
    QFETCH(QString, failure);
    QFETCH(QByteArray, expected);
    const QString message = composeFailureMessage(failure);
    // The message is compared both as a QString and as UTF-8 bytes, so a mismatch shows up in
    // either form.
    QCOMPARE(message, QString::fromUtf8(expected));
    QCOMPARE(message.toUtf8(), expected);
    // Nothing between the failure's own text and the first sentence.
    QVERIFY(message.startsWith(failure + QString::fromUtf8(firstSentence)));
}

void TestFailureMessage::spacingBetweenTheSentences()
{
    const QString message = composeFailureMessage(QStringLiteral("x"));
    const QString first = QString::fromUtf8(firstSentence);
    const QString second = QString::fromUtf8(secondSentence);
    // The first LF marks the end of the first sentence, so its index must equal 1 (the length of
    // "x") plus the first sentence's length.
    const qsizetype breakAt = message.indexOf(u'\n');
    QCOMPARE(breakAt, 1 + first.size());
    // LF CR LF CR, in that order: not CR LF.
    QCOMPARE(message.mid(breakAt, 4), QStringLiteral("\n\r\n\r"));
    // This is everything after the four break characters and before the second sentence; it must
    // be exactly 55 characters, all of them spaces.
    const QString gap = message.mid(breakAt + 4, message.size() - breakAt - 4 - second.size());
    QCOMPARE(gap.size(), 55);
    QCOMPARE(gap.count(u' '), 55);
    QVERIFY(message.endsWith(second));
}

QTEST_GUILESS_MAIN(TestFailureMessage)
#include "TestFailureMessage.moc"
