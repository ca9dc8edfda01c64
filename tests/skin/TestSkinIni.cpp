#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "SkinIni.h"

class TestSkinIni : public QObject
{
    Q_OBJECT

private slots:
    void readBounds_data();
    void readBounds();
};

void TestSkinIni::readBounds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QRect>("expected");

    // The control stands at (1, 2), 3 wide and 4 high before the skin is read.
    QTest::newRow("all four") << QByteArray("[Image1]\nLeft=30\nTop=12\nWidth=100\nHeight=40\n")
                              << QRect(30, 12, 100, 40);
    QTest::newRow("missing keys keep the control's") << QByteArray("[Image1]\nTop=12\n") << QRect(1, 12, 3, 4);
    QTest::newRow("section and keys in other case") << QByteArray("[IMAGE1]\nleft=5\nHEIGHT=9\n") << QRect(5, 2, 3, 9);
    QTest::newRow("hexadecimal and signs") << QByteArray("[Image1]\nLeft=$1E\nWidth=0x12C\nTop=+7\nHeight=-1\n")
                                           << QRect(30, 7, 300, -1);
    QTest::newRow("unreadable value keeps the control's") << QByteArray("[Image1]\nLeft=12px\nWidth=50\n")
                                                         << QRect(1, 2, 50, 4);
    QTest::newRow("widest that fits") << QByteArray("[Image1]\nLeft=0\nWidth=2147483647\n")
                                      << QRect(0, 2, 2147483647, 4);
    QTest::newRow("position plus width beyond int, far edge not")
        << QByteArray("[IMAGE1]\ntop = 5\nLEFT=+1\nwidth=2147483647\n") << QRect(1, 5, 3, 4);
    QTest::newRow("far edge beyond int: position and width kept")
        << QByteArray("[IMAGE1]\ntop = 5\nLEFT=+7\nwidth=2147483647\n") << QRect(1, 5, 3, 4);
    QTest::newRow("far edge below int: position and width kept")
        << QByteArray("[Image1]\nLeft=-2147483648\nWidth=-5\nTop=8\n") << QRect(1, 8, 3, 4);
    QTest::newRow("smallest width: its size does not fit")
        << QByteArray("[Image1]\nLeft=1\nWidth=-2147483648\n") << QRect(1, 2, 3, 4);
    QTest::newRow("height beyond int: position and height kept, left read")
        << QByteArray("[Image1]\nLeft=3\nTop=2147483000\nHeight=1000\n") << QRect(3, 2, 3, 4);
}

void TestSkinIni::readBounds()
{
    QFETCH(QByteArray, text);
    QFETCH(QRect, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pageForm1.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(text), text.size());
    file.close();

    const SkinIni ini(path);
    QCOMPARE(ini.readBounds(QStringLiteral("Image1"), QRect(1, 2, 3, 4)), expected);
}

QTEST_GUILESS_MAIN(TestSkinIni)
#include "TestSkinIni.moc"
