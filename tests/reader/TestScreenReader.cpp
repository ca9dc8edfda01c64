#include <QAccessible>
#include <QTest>

#include "AccessibilityDesktop.h"
#include "ScreenReaderProbe.h"
#include "pages/PageView.h"
#include "reader/TpageForm2.h"
#include "shell/GanjineApplication.h"
#include "support/PageProbes.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/TinyLibrary.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray blankPage = "<html><head><meta charset=\"utf-8\"></head><body></body></html>";
constexpr int pageTimeoutMs = 30000;
// The engine hands its tree to the bridge a while after the page shows.
constexpr int treeTimeoutMs = 30000;
constexpr int maxObjects = 400;

AccessibilityDesktop *desktop = nullptr;

} // namespace

// The reader's page as a screen reader reads it: the program on a desktop of its own with the
// accessibility bus running and a screen reader said to be on, its tree read over that bus.
class TestScreenReader : public ProgramTest
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageTextReachesTheScreenReader_data();
    void pageTextReachesTheScreenReader();

private:
    TpageForm2 *reader() const { return static_cast<TpageForm2 *>(m_program->windows().pageForm2); }
};

void TestScreenReader::initTestCase()
{
    if (!desktop->isReady())
        QSKIP(qPrintable(u"no desktop with an accessibility bus here: "_s + desktop->whyNot()));
}

void TestScreenReader::pageTextReachesTheScreenReader_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("a paragraph") << u"<p>به نام خداوند جان و خرد</p>"_s << u"به نام خداوند جان و خرد"_s;
    QTest::newRow("a verse in a table of the page")
        << u"<table><tr><td>کزین برتر اندیشه برنگذرد</td></tr></table>"_s << u"کزین برتر اندیشه برنگذرد"_s;
}

void TestScreenReader::pageTextReachesTheScreenReader()
{
    QFETCH(QString, content);
    QFETCH(QString, sentence);
    startProgram([&](TinyLibrary &library) {
        library.book(1, u"شاهنامه"_s).page(11, 1, u"آغاز کتاب"_s, content, 1).writeFile(u"blank.html"_s, blankPage);
    });
    NavigationState &nav = m_program->context.nav;
    nav.currentBookId = u"1"_s;
    nav.currentPageId = u"11"_s;
    nav.viewOrigin = ViewOrigin::None;
    m_program->navigator.show(reader());
    auto *view = reader()->findChild<PageView *>(u"WebBrowser1"_s);
    QVERIFY(QTest::qWaitFor([&] { return PageProbes::bodyHtml(*view).contains(sentence); }, pageTimeoutMs));
    // The platform bridge is on, as on a desktop where a screen reader runs: nothing in the test
    // turned it on inside the program.
    QVERIFY(QAccessible::isActive());

    ScreenReaderProbe screenReader;
    QVERIFY2(screenReader.isConnected(), qPrintable(screenReader.error()));
    QString application;
    QVERIFY(QTest::qWaitFor(
        [&] {
            application = screenReader.application(QCoreApplication::applicationPid());
            return !application.isEmpty();
        },
        treeTimeoutMs));

    QList<ScreenReaderProbe::Node> objects;
    // A screen reader reads a piece of the page by its text, or by its name where it offers none.
    const auto holdsTheSentence = [&](const ScreenReaderProbe::Node &node) {
        return node.text.contains(sentence) || node.name.contains(sentence);
    };
    const bool reached = QTest::qWaitFor(
        [&] {
            objects = screenReader.showingObjects(application, maxObjects);
            return std::any_of(objects.cbegin(), objects.cend(), holdsTheSentence);
        },
        treeTimeoutMs);
    QStringList seen;
    for (const ScreenReaderProbe::Node &node : std::as_const(objects))
        seen << node.path.join(u" > "_s) + u" «"_s + node.name + u"» "_s + node.text.left(40);
    QVERIFY2(reached, qPrintable(u"the sentence is not in the tree:\n"_s + seen.join(u'\n')));

    // It is read inside the page's document, in the view named by the page's title.
    const auto hit = std::find_if(objects.cbegin(), objects.cend(), holdsTheSentence);
    QVERIFY2(hit->path.contains(u"web document"_s), qPrintable(hit->path.join(u" > "_s)));
    QVERIFY2(hit->pathNames.contains(u"آغاز کتاب"_s), qPrintable(hit->pathNames.join(u" > "_s)));
}

int main(int argc, char **argv)
{
    // The desktop comes first: the application connects to its display and buses as it starts.
    AccessibilityDesktop session;
    desktop = &session;
    if (session.isReady())
        session.enter();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GanjineApplication application(argc, argv);
    TestScreenReader test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestScreenReader.moc"
