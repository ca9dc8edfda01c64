/*
 * Builds the program's Debian package with CPack once, unpacks it with dpkg -x into a scratch root
 * and checks what it installs there. initTestCase must succeed first: it fills the package path
 * and the root that every later test reads, and installed() maps a package-relative path into that
 * root. The helper run starts an outside tool, feeds it optional standard input and collects its
 * exit code and both outputs, and described turns a Run into a failure message. The tests then
 * inspect files, the Depends field, the installed program's commands, its module lookup, the
 * validators and the manual page.
 */
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "pages/PageEngineLoader.h"

namespace {

// Outcome of one process; exitCode stays -1 when the process did not start or did not exit
// normally.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QString &program, const QStringList &arguments, const QByteArray &input = {},
        const QString &workingDir = {})
{
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {};
    // Closing the write channel after the input gives the child end of file, so a tool reading
    // standard input, as groff does here, can finish.
    process.write(input);
    process.closeWriteChannel();
    // CPack installs, strips and asks dpkg-shlibdeps: minutes on a busy machine.
    if (!process.waitForFinished(600000)) {
        // 600000 ms is ten minutes; after a kill the exit status is a crash, so exitCode becomes
        // -1.
        process.kill();
        process.waitForFinished();
    }
    Run result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QString described(const QString &what, const Run &result)
{
    // Standard output and standard error are appended with nothing between them.
    return QStringLiteral("%1 exited %2: %3%4")
        .arg(what)
        .arg(result.exitCode)
        .arg(QString::fromLocal8Bit(result.out), QString::fromLocal8Bit(result.err));
}

} // namespace

// The Debian package, built once from this build by CPack, unpacked into a scratch root with
// dpkg -x, and its program run from there.
class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void holdsTheProgramAndItsDesktopIntegration_data();
    void holdsTheProgramAndItsDesktopIntegration();
    void iconsComeInTheirSizes_data();
    void iconsComeInTheirSizes();
    void dependsOnWhatDpkgShlibdepsFound();
    void theInstalledProgramRuns();
    void theInstalledProgramWritesTheDemo();
    void theInstalledProgramFindsItsModuleRelativeToItself();
    void validatorsTakeTheDesktopFileAndTheMetainfo_data();
    void validatorsTakeTheDesktopFileAndTheMetainfo();
    void theManualPageFormatsWithoutWarnings();

private:
    // Paths are given without a leading slash, as they appear inside the package.
    QString installed(const QString &path) const { return m_root + u'/' + path; }

    QTemporaryDir m_dir;
    QString m_deb;
    QString m_root;
};

void TestPackage::initTestCase()
{
    // A skip in initTestCase skips every test of the case, so a machine without dpkg-deb passes
    // without building a package.
    if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty())
        QSKIP("dpkg-deb is not installed: no Debian package to test");
    QVERIFY(m_dir.isValid());
    // GANJINE_CPACK and GANJINE_BUILD_DIR are string-literal macros from the build; -B writes the
    // package into the temporary directory, which is removed with the test object.
    const Run packed =
        run(QStringLiteral(GANJINE_CPACK),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             QStringLiteral(GANJINE_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), m_dir.path()});
    QVERIFY2(packed.exitCode == 0, qPrintable(described(QStringLiteral("cpack"), packed)));
    const QStringList debs = QDir(m_dir.path()).entryList({QStringLiteral("ganjine_*.deb")}, QDir::Files);
    // Exactly one package must match the pattern, so the one chosen is unambiguous.
    QCOMPARE(debs.size(), 1);
    m_deb = m_dir.filePath(debs.first());
    m_root = m_dir.filePath(QStringLiteral("root"));
    // dpkg -x extracts the files into the root it creates without installing the package.
    const Run unpacked = run(QStringLiteral("dpkg"), {QStringLiteral("-x"), m_deb, m_root});
    QVERIFY2(unpacked.exitCode == 0, qPrintable(described(QStringLiteral("dpkg -x"), unpacked)));
}

void TestPackage::holdsTheProgramAndItsDesktopIntegration_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::newRow("program") << QStringLiteral("usr/bin/ganjine") << true;
    QTest::newRow("web engine module") << QStringLiteral("usr/lib/ganjine/libganjine_page_engine.so") << false;
    QTest::newRow("desktop file") << QStringLiteral("usr/share/applications/io.github.ganjine.Ganjine.desktop")
                                  << false;
    QTest::newRow("metainfo") << QStringLiteral("usr/share/metainfo/io.github.ganjine.Ganjine.metainfo.xml") << false;
    QTest::newRow("scalable icon") << QStringLiteral("usr/share/icons/hicolor/scalable/apps/ganjine.svg") << false;
    QTest::newRow("manual page") << QStringLiteral("usr/share/man/man1/ganjine.1.gz") << false;
}

void TestPackage::holdsTheProgramAndItsDesktopIntegration()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(installed(path));
    QVERIFY2(file.isFile(), qPrintable(path));
    QVERIFY(file.size() > 0);
    // Only the program row expects the executable bit; the module and the data files must lack it.
    QCOMPARE(file.isExecutable(), executable);
}

void TestPackage::iconsComeInTheirSizes_data()
{
    QTest::addColumn<int>("size");
    // Eight rows, each named like 16x16.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void TestPackage::iconsComeInTheirSizes()
{
    QFETCH(int, size);
    QImageReader icon(installed(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/ganjine.png").arg(size)));
    // QImageReader reads format and dimensions from the file's header, so a wrong size or a file
    // that is not PNG fails without decoding the image.
    QCOMPARE(icon.format(), QByteArray("png"));
    QCOMPARE(icon.size(), QSize(size, size));
}

void TestPackage::dependsOnWhatDpkgShlibdepsFound()
{
    // dpkg-deb -f prints the value of the named control field.
    const Run fields = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QStringLiteral("Depends")});
    QCOMPARE(fields.exitCode, 0);
    const QString depends = QString::fromUtf8(fields.out);
    // Libraries the program and the module link, which only dpkg-shlibdeps names, with versions.
    for (const QString &library : {QStringLiteral("libqt6core6"), QStringLiteral("libmdb3"),
                                   QStringLiteral("libqt6webenginecore6"), QStringLiteral("libicu")})
        QVERIFY2(depends.contains(library), qPrintable(library + QStringLiteral(" not in ") + depends));
    // These are substring checks, so libicu matches any suffixed name; libc6 must also carry a
    // minimum version.
    QVERIFY2(depends.contains(QStringLiteral("libc6 (>=")), qPrintable(depends));
    // What is loaded at run time and no linker sees.
    QVERIFY2(depends.contains(QStringLiteral("libqt6sql6-sqlite")), qPrintable(depends));
}

void TestPackage::theInstalledProgramRuns()
{
    const Run help = run(installed(QStringLiteral("usr/bin/ganjine")), {QStringLiteral("--help")});
    QVERIFY2(help.exitCode == 0, qPrintable(described(QStringLiteral("ganjine --help"), help)));
    // Each subcommand must be named in the help written to standard output.
    for (const char *command : {"make-demo", "import-mdb", "check", "export"})
        QVERIFY2(help.out.contains(command), help.out.constData());
}

void TestPackage::theInstalledProgramWritesTheDemo()
{
    // The demo goes beside the root in the scratch directory, not into the package tree.
    const QString demo = m_dir.filePath(QStringLiteral("demo"));
    const Run made = run(installed(QStringLiteral("usr/bin/ganjine")), {QStringLiteral("make-demo"), demo});
    QVERIFY2(made.exitCode == 0, qPrintable(described(QStringLiteral("ganjine make-demo"), made)));
    QVERIFY(QFileInfo(demo + QStringLiteral("/info.dat")).size() > 0);
    QVERIFY(QFileInfo(demo + QStringLiteral("/theme")).isDir());
    // And the installed program reads what it wrote.
    const Run checked =
        run(installed(QStringLiteral("usr/bin/ganjine")), {QStringLiteral("books"), QStringLiteral("--library"), demo});
    // Listing books must exit cleanly and print something.
    QVERIFY2(checked.exitCode == 0 && !checked.out.isEmpty(), qPrintable(described(QStringLiteral("books"), checked)));
}

void TestPackage::theInstalledProgramFindsItsModuleRelativeToItself()
{
    const QStringList candidates = PageEngineLoader::candidatesFor(installed(QStringLiteral("usr/bin")));
    // Two places are derived from the program's directory; the second must be usr/lib/ganjine
    // under the same root, and that file must exist.
    QCOMPARE(candidates.size(), 2);
    QCOMPARE(candidates.at(1), installed(QStringLiteral("usr/lib/ganjine/")) + PageEngineLoader::moduleFileName());
    QVERIFY(QFileInfo(candidates.at(1)).isFile());
    for (const QString &candidate : candidates)
        QVERIFY2(!candidate.startsWith(QStringLiteral(GANJINE_BUILD_DIR)), qPrintable(candidate));
    QString error;
    // loadFrom reports through error when it returns null, and that text is printed on failure.
    QVERIFY2(PageEngineLoader::loadFrom(candidates, &error) != nullptr, qPrintable(error));
}

void TestPackage::validatorsTakeTheDesktopFileAndTheMetainfo_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::newRow("desktop-file-validate")
        << QStringLiteral("desktop-file-validate") << QStringList{}
        << QStringLiteral("usr/share/applications/io.github.ganjine.Ganjine.desktop");
    QTest::newRow("appstreamcli validate")
        << QStringLiteral("appstreamcli") << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net")}
        << QStringLiteral("usr/share/metainfo/io.github.ganjine.Ganjine.metainfo.xml");
}

void TestPackage::validatorsTakeTheDesktopFileAndTheMetainfo()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    if (QStandardPaths::findExecutable(tool).isEmpty())
        QFAIL(qPrintable(tool + QStringLiteral(" is not installed: scripts/install-deps.sh installs it")));
    // The file path is appended after the fetched arguments, so it comes last on the command line.
    const Run validated = run(tool, arguments << installed(file));
    QVERIFY2(validated.exitCode == 0, qPrintable(described(tool, validated)));
    // desktop-file-validate says nothing of a good file; appstreamcli says it succeeded.
    if (tool == u"desktop-file-validate")
        QVERIFY2(validated.out.isEmpty(), validated.out.constData());
}

void TestPackage::theManualPageFormatsWithoutWarnings()
{
    // gzip -dc writes the decompressed page to standard output and leaves the installed file in
    // place.
    const Run unpacked = run(QStringLiteral("gzip"),
                             {QStringLiteral("-dc"), installed(QStringLiteral("usr/share/man/man1/ganjine.1.gz"))});
    QCOMPARE(unpacked.exitCode, 0);
    // .TH is the page's title line, naming it GANJINE in section 1.
    QVERIFY(unpacked.out.startsWith(".TH GANJINE 1"));
    // The page is fed to groff on standard input; -ww turns on all warnings, so an empty standard
    // error means none were raised.
    const Run formatted = run(QStringLiteral("groff"),
                              {QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-ww")}, unpacked.out);
    QCOMPARE(formatted.exitCode, 0);
    QVERIFY2(formatted.err.isEmpty(), formatted.err.constData());
    // The formatted text must still mention the import-mdb command.
    QVERIFY(formatted.out.contains("import-mdb"));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "TestPackage.moc"
