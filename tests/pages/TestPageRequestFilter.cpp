/*
 * Table-driven checks of PageRequestFilter::verdict, a static function that maps a URL and a
 * resolved library folder to Allow, Block or RedirectToSheet. initTestCase builds one folder tree
 * for all rows, including two links from inside the library to the private folder, and stores the
 * library folder as resolvedFolder returns it. The last two tests build filters and pass folder()
 * as the second argument, checking the empty default and a library opened through a link.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "pages/PageRequestFilter.h"

using namespace Qt::StringLiterals;
using Verdict = PageRequestFilter::Verdict;

// What a book page may load: the library's files, the generated sheet and nothing else. A
// temporary folder holds the library ("library") and, beside it, a folder of the user's own
// files ("private") that links inside the library lead to.
class TestPageRequestFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void verdict_data();
    void verdict();
    void nothingIsServedBeforeAFolderIsKnown();
    void libraryReachedThroughALink();

private:
    void touch(const QString &path);
    QUrl fileUrl(const QString &relative) const { return QUrl::fromLocalFile(m_root.filePath(relative)); }

    QTemporaryDir m_root;
    QString m_library;
};

void TestPageRequestFilter::touch(const QString &path)
{
    // Parent folders are created first; the files stay empty, since only where they lie matters.
    QDir().mkpath(QFileInfo(m_root.filePath(path)).path());
    QFile file(m_root.filePath(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestPageRequestFilter::initTestCase()
{
    QVERIFY(m_root.isValid());
    touch(u"library/blank.html"_s);
    touch(u"library/pic.png"_s);
    touch(u"library/Images/deep/pic.jpg"_s);
    touch(u"library-copy/pic.png"_s);
    touch(u"private/secret.txt"_s);
    // Both links sit inside the library but lead to private, so checking the written path alone
    // would let them through; the rows about links rely on them.
    QVERIFY(QFile::link(m_root.filePath(u"private"_s), m_root.filePath(u"library/shelf"_s)));
    QVERIFY(QFile::link(m_root.filePath(u"private/secret.txt"_s), m_root.filePath(u"library/cover.png"_s)));
    // Resolved once here and passed to every verdict row.
    m_library = PageRequestFilter::resolvedFolder(m_root.filePath(u"library"_s));
}

void TestPageRequestFilter::verdict_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<Verdict>("expected");

    QTest::newRow("picture beside the page") << fileUrl(u"library/pic.png"_s) << Verdict::Allow;
    QTest::newRow("picture in a folder below") << fileUrl(u"library/Images/deep/pic.jpg"_s) << Verdict::Allow;
    // A missing file is still allowed when its path lies in the library, unlike a missing file
    // behind a link that leads out.
    QTest::newRow("missing file of the library") << fileUrl(u"library/none.png"_s) << Verdict::Allow;
    QTest::newRow("the page itself") << fileUrl(u"library/blank.html"_s) << Verdict::Allow;
    QTest::newRow("file elsewhere") << fileUrl(u"private/secret.txt"_s) << Verdict::Block;
    QTest::newRow("system file") << QUrl(u"file:///etc/passwd"_s) << Verdict::Block;
    QTest::newRow("climbing out with ..") << fileUrl(u"library/../private/secret.txt"_s) << Verdict::Block;
    // The dots are percent-encoded, so they must be decoded before the path is judged.
    QTest::newRow("climbing out, percent-encoded")
        << QUrl(fileUrl(u"library"_s).toString() + u"/%2E%2E/private/secret.txt"_s) << Verdict::Block;
    QTest::newRow("folder whose name starts like the library's")
        << fileUrl(u"library-copy/pic.png"_s) << Verdict::Block;
    QTest::newRow("link to a folder elsewhere") << fileUrl(u"library/shelf/secret.txt"_s) << Verdict::Block;
    QTest::newRow("missing file behind a link out") << fileUrl(u"library/shelf/none.txt"_s) << Verdict::Block;
    QTest::newRow("link to a file elsewhere") << fileUrl(u"library/cover.png"_s) << Verdict::Block;
    // The folder itself is blocked; only the files under it are allowed.
    QTest::newRow("the library folder itself") << fileUrl(u"library"_s) << Verdict::Block;
    QTest::newRow("file on another machine") << QUrl(u"file://server/share/pic.png"_s) << Verdict::Block;
    // The sheet is asked for by case-insensitive name, and a backslash counts as a slash, as the
    // next row shows.
    QTest::newRow("the sheet as pages link it") << QUrl(u"file:///c:/iframe.css"_s) << Verdict::RedirectToSheet;
    QTest::newRow("the sheet, other case and backslash")
        << QUrl(u"file:///C:\\IFRAME.css"_s) << Verdict::RedirectToSheet;
    // The bare form is allowed as it stands, while its file: form above is redirected.
    QTest::newRow("generated sheet") << QUrl(u"c:/iframe.css"_s) << Verdict::Allow;
    // data: URLs are allowed, although every other scheme listed below is blocked.
    QTest::newRow("picture in the page") << QUrl(u"data:image/png;base64,iVBORw0KGgo="_s) << Verdict::Allow;
    QTest::newRow("web address") << QUrl(u"http://example.com/pic.png"_s) << Verdict::Block;
    QTest::newRow("secure web address") << QUrl(u"https://example.com/pic.png"_s) << Verdict::Block;
    QTest::newRow("loopback address") << QUrl(u"http://127.0.0.1:8080/"_s) << Verdict::Block;
    QTest::newRow("web socket") << QUrl(u"ws://example.com/"_s) << Verdict::Block;
    QTest::newRow("file transfer") << QUrl(u"ftp://example.com/file"_s) << Verdict::Block;
    QTest::newRow("program resource") << QUrl(u"qrc:/qtwebchannel/qwebchannel.js"_s) << Verdict::Block;
    QTest::newRow("blob") << QUrl(u"blob:file:///abc"_s) << Verdict::Block;
}

void TestPageRequestFilter::verdict()
{
    QFETCH(QUrl, url);
    QFETCH(Verdict, expected);
    QCOMPARE(PageRequestFilter::verdict(url, m_library), expected);
}

void TestPageRequestFilter::nothingIsServedBeforeAFolderIsKnown()
{
    PageRequestFilter filter;
    // A new filter has an empty folder: every library file is then blocked, but the generated
    // sheet stays allowed.
    QCOMPARE(filter.folder(), QString());
    QCOMPARE(PageRequestFilter::verdict(fileUrl(u"library/pic.png"_s), filter.folder()), Verdict::Block);
    QCOMPARE(PageRequestFilter::verdict(QUrl(u"c:/iframe.css"_s), filter.folder()), Verdict::Allow);
}

void TestPageRequestFilter::libraryReachedThroughALink()
{
    // A library opened through a link of its own (a mounted disc linked into the home folder)
    // still serves its files, named either way.
    QVERIFY(QFile::link(m_root.filePath(u"library"_s), m_root.filePath(u"disc"_s)));
    PageRequestFilter filter;
    filter.setFolder(m_root.filePath(u"disc"_s));
    // Passing folder() shows that setFolder stores a form that matches both the link's name and
    // its target's.
    QCOMPARE(PageRequestFilter::verdict(fileUrl(u"disc/pic.png"_s), filter.folder()), Verdict::Allow);
    QCOMPARE(PageRequestFilter::verdict(fileUrl(u"library/pic.png"_s), filter.folder()), Verdict::Allow);
    QCOMPARE(PageRequestFilter::verdict(fileUrl(u"disc/shelf/secret.txt"_s), filter.folder()), Verdict::Block);
}

// No widgets are needed, since verdict works only on URLs and paths.
QTEST_GUILESS_MAIN(TestPageRequestFilter)
#include "TestPageRequestFilter.moc"
