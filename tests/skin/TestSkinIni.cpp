#include <limits>
#include <optional>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "skin/SkinIni.h"
#include "support/ChildRun.h"

using namespace Qt::StringLiterals;
using SkinValues::Placement;

Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<Placement>)

namespace SkinValues {

// For QCOMPARE's report when a placement differs.
char *toString(const std::optional<Placement> &placement)
{
    if (!placement)
        return qstrdup("none");
    return qstrdup(QStringLiteral("left %1, top %2, width %3, height %4")
                       .arg(placement->left)
                       .arg(placement->top)
                       .arg(placement->width)
                       .arg(placement->height)
                       .toUtf8()
                       .constData());
}

} // namespace SkinValues

class TestSkinIni : public QObject
{
    Q_OBJECT

private slots:
    void readPlacement_data();
    void readPlacement();
    void saveKeepsOtherValues_data();
    void saveKeepsOtherValues();
    void filesThatAreNoFilesReadAsEmpty_data();
    void filesThatAreNoFilesReadAsEmpty();

private:
    QString writeFile(const QByteArray &text);

    QTemporaryDir m_dir;
};

QString TestSkinIni::writeFile(const QByteArray &text)
{
    const QString path = m_dir.filePath(QStringLiteral("pageForm1.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        return {};
    return path;
}

void TestSkinIni::readPlacement_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<Placement>>("expected");

    const auto placed = [](int left, int top, int width, int height) {
        return std::optional<Placement>(Placement{left, top, width, height});
    };
    const int intMax = std::numeric_limits<int>::max();
    const int intMin = std::numeric_limits<int>::min();
    // The control stands at (1, 2), 3 wide and 4 high before the skin is read.
    QTest::newRow("all four") << QByteArray("[Image1]\nLeft=30\nTop=12\nWidth=100\nHeight=40\n")
                              << placed(30, 12, 100, 40);
    QTest::newRow("missing keys keep the control's") << QByteArray("[Image1]\nTop=12\n") << placed(1, 12, 3, 4);
    QTest::newRow("section and keys in other case") << QByteArray("[IMAGE1]\nleft=5\nHEIGHT=9\n") << placed(5, 2, 3, 9);
    QTest::newRow("hexadecimal and signs")
        << QByteArray("[Image1]\nLeft=$1E\nWidth=0x12C\nTop=+7\nHeight=-1\n") << placed(30, 7, 300, -1);
    QTest::newRow("unreadable value keeps the control's")
        << QByteArray("[Image1]\nLeft=12px\nWidth=50\n") << placed(1, 2, 50, 4);
    // Read as written, however far: the window and control bounds make them safe, and no
    // rectangle is formed from them on the way.
    QTest::newRow("position plus width beyond int")
        << QByteArray("[IMAGE1]\ntop = 5\nLEFT=+7\nwidth=2147483647\n") << placed(7, 5, intMax, 4);
    QTest::newRow("far edge below int") << QByteArray("[Image1]\nLeft=-2147483648\nWidth=-5\nTop=8\n")
                                        << placed(intMin, 8, -5, 4);
    QTest::newRow("number beyond int keeps the control's")
        << QByteArray("[Image1]\nLeft=2147483648\nTop=9\n") << placed(1, 9, 3, 4);
    QTest::newRow("no section") << QByteArray("[Image2]\nLeft=30\n") << std::optional<Placement>();
    QTest::newRow("section without placement keys")
        << QByteArray("[Image1]\nColor=$00FF00\n") << std::optional<Placement>();
    QTest::newRow("only unreadable values") << QByteArray("[Image1]\nLeft=left\nTop=\n") << std::optional<Placement>();
    QTest::newRow("empty file") << QByteArray() << std::optional<Placement>();
}

void TestSkinIni::readPlacement()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<Placement>, expected);

    const QString path = writeFile(text);
    QVERIFY(!path.isEmpty());
    const SkinIni ini(path);
    QCOMPARE(ini.readPlacement(QStringLiteral("Image1"), QRect(1, 2, 3, 4)), expected);
}

// The designer writes Image1's placement into a skin that holds more; what else the file says
// reads the same afterwards.
void TestSkinIni::saveKeepsOtherValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<int>>("expected");

    QTest::newRow("another section, with a comment") << QByteArray("[Label3]\n; moved by hand\nTop=5\n") << "Label3"
                                                     << "Top" << std::optional<int>(5);
    QTest::newRow("with a signature") << QByteArray("\xEF\xBB\xBF[Label3]\nColor=$00CDDEDF\n") << "Label3"
                                      << "Color" << std::optional<int>(0xCDDEDF);
    QTest::newRow("Image1's other keys") << QByteArray("[Image1]\nLeft=3\nColor=7\n") << "Image1"
                                         << "Color" << std::optional<int>(7);
    // Signature bytes inside the file start a key before any section: "[JvListBoxTree]=0x12C".
    // Written first in the saved file, they must not become its signature, which would turn the
    // line into a section and put Height into it.
    QTest::newRow("signature bytes after blank lines")
        << QByteArray("\n\n\xEF\xBB\xBF[JvListBoxTree]=0x12C\nHeight=-1\n") << "JvListBoxTree"
        << "Height" << std::optional<int>();
    QTest::newRow("signature bytes, and a signature too")
        << QByteArray("\xEF\xBB\xBF\n\xEF\xBB\xBF[JvListBoxTree]=1\nHeight=-1\n") << "JvListBoxTree"
        << "Height" << std::optional<int>();
}

void TestSkinIni::saveKeepsOtherValues()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(std::optional<int>, expected);

    const QString path = writeFile(text);
    QVERIFY(!path.isEmpty());
    {
        SkinIni ini(path);
        QCOMPARE(ini.readInt(section, key), expected);
        ini.writeBounds(QStringLiteral("Image1"), QRect(10, 20, 300, 40));
        ini.save();
    }
    const SkinIni saved(path);
    QCOMPARE(saved.readInt(section, key), expected);
    QCOMPARE(saved.readPlacement(QStringLiteral("Image1"), QRect()), std::optional<Placement>({10, 20, 300, 40}));
}

void TestSkinIni::filesThatAreNoFilesReadAsEmpty_data()
{
    QTest::addColumn<QString>("made");
    QTest::addColumn<QByteArray>("said");
    // Opening it would wait for a writer for ever.
    QTest::newRow("FIFO") << u"fifo"_s << QByteArray("a FIFO");
    // Read whole, it would take all the memory there is.
    QTest::newRow("link to /dev/zero") << u"zero"_s << QByteArray("a character device");
    QTest::newRow("larger than an INI") << u"large"_s << QByteArray("more than the");
}

// The window keeps its own placement (the INI reads as empty), the program goes on, and one
// line says which file was passed over and why. Read in a child with its memory bounded and an
// alarm set, so the fault ends the child rather than the suite.
void TestSkinIni::filesThatAreNoFilesReadAsEmpty()
{
    QFETCH(QString, made);
    QFETCH(QByteArray, said);
    const QString path = m_dir.filePath(u"alphabetListForm.ini"_s);
    QFile::remove(path);
    if (made == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else if (made == u"zero")
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    else {
        QFile large(path);
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.write("[alphabetListForm]\nLeft=5\n" + QByteArray(2 * 1024 * 1024, ';')) > 0);
    }

    const ChildRun run = runInChild(
        [&] {
            const SkinIni ini(path);
            return ini.readPlacement(u"alphabetListForm"_s, QRect(1, 2, 3, 4)) ? 1 : 0;
        },
        qint64(1024) * 1024 * 1024, 30);

    QVERIFY2(run.exited, qPrintable(u"the reader was ended by signal %1"_s.arg(run.signal)));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains(QFile::encodeName(path)) && run.err.contains(said), run.err.constData());
    QFile::remove(path);
}

QTEST_GUILESS_MAIN(TestSkinIni)
#include "TestSkinIni.moc"
