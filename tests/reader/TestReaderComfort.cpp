/*
 * Drives the whole program's reader form against a one-book library written by TinyLibrary. start
 * writes page 11 with the given content. openPage then sets the navigation state and reopens the
 * reader until the new document has loaded, and moves focus to the title list. Keys go to
 * whichever widget in the reader has focus, as a user's keys would. The text-size cases check the
 * view's percentage, the engine's zoom factor, the page's devicePixelRatio, the brief badge and
 * the value stored in QSettings. The find cases type into the find bar, then read the count label
 * and the spans marked with data-ganjine-found.
 */
#include <functional>

#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>

#include "pages/PageView.h"
#include "reader/PageFindBar.h"
#include "reader/TpageForm2.h"
#include "support/PageProbes.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "support/TypedText.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

namespace {

// Written into the library as blank.html: an empty UTF-8 page.
const QByteArray blankPage = "<html><head><meta charset=\"utf-8\"></head><body></body></html>";
constexpr int pageTimeoutMs = 30000;

// A long page of numbered paragraphs, for the place kept on zooming.
QString longPage()
{
    QString html;
    // The ids run from p1 to p200, which makes the page long enough to scroll p120 to the top.
    for (int i = 1; i <= 200; ++i)
        html += u"<p id=\"p%1\">بند %1 از متنی بلند برای خواندن</p>"_s.arg(i);
    return html;
}

} // namespace

// The reader's text size and find in page, driven with the keys and the wheel.
class TestReaderComfort : public ProgramTest
{
    Q_OBJECT

private slots:
    void init();
    void textSizeKeys_data();
    void textSizeKeys();
    void textSizeIsKeptForTheNextRun();
    void storedTextSizeIsMadeValid_data();
    void storedTextSizeIsMadeValid();
    void controlWheelSizesTheText();
    void zoomingKeepsThePlaceInALongPage();
    void findSteps_data();
    void findSteps();
    void findFoldsAsTheSearch_data();
    void findFoldsAsTheSearch();
    void nothingFound();
    void closingTheFindKeepsTheSearchMarks();

private:
    void start(const QString &content, const QString &phrase = {});
    void openPage(const QString &phrase = {});
    TpageForm2 *reader() const { return static_cast<TpageForm2 *>(m_program->windows().pageForm2); }
    // Looked up by object name on every call, so it finds the current view even after the program
    // is restarted.
    PageView *view() const { return reader()->findChild<PageView *>(u"WebBrowser1"_s); }
    QWebEngineView *webView() const { return PageProbes::webView(*view()); }
    QVariant evaluate(const QString &script) const { return PageProbes::evaluate(webView()->page(), script); }
    bool waitForBody(const QString &part) const
    {
        // Polls the body HTML for the given text, for up to the page timeout.
        return QTest::qWaitFor([&] { return PageProbes::bodyHtml(*view()).contains(part); }, pageTimeoutMs);
    }
    // A key pressed where the reader's keyboard focus is, as a person presses it.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const;
    void typeInFindBar(const QString &text) const;
    int foundMarks() const
    {
        // Counts the spans that find adds around each hit. A hit split by mark-up may need more
        // than one span.
        return evaluate(u"document.querySelectorAll('span[data-ganjine-found]').length"_s).toInt();
    }
    QString currentHitText() const;
    QString countShown() const { return reader()->findBar()->countLabel()->text(); }
};

void TestReaderComfort::init()
{
    ProgramTest::init();
    // The user's settings of this test only, in its own folder.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir->filePath(u"settings"_s));
}

void TestReaderComfort::start(const QString &content, const QString &phrase)
{
    startProgram([&](TinyLibrary &library) {
        // Book 1 with page 11, the ids that openPage sets.
        library.book(1, u"گلستان"_s).page(11, 1, u"باب اول"_s, content, 1).writeFile(u"blank.html"_s, blankPage);
    });
    openPage(phrase);
}

void TestReaderComfort::openPage(const QString &phrase)
{
    NavigationState &nav = m_program->context.nav;
    nav.currentBookId = u"1"_s;
    nav.currentPageId = u"11"_s;
    // With a phrase, the page is opened as coming from the search window, and that window's marks
    // go into the page.
    nav.viewOrigin = phrase.isEmpty() ? ViewOrigin::None : ViewOrigin::Search;
    nav.searchPhrase = phrase;
    // The document shown before, if any, is marked, so that only the new one counts as loaded.
    if (view()->hasEngine())
        evaluate(u"document.body && document.body.setAttribute('data-left', '1')"_s);
    // Hide and then show, so the reader is opened afresh with the state set above.
    m_program->navigator.hide(reader());
    m_program->navigator.show(reader());
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Ends only on a body that lacks the data-left mark and contains a closing </p>, which
            // means the new page with its content.
            return evaluate(u"!!document.body && !document.body.hasAttribute('data-left') && "
                            "document.body.innerHTML.includes('</p>')"_s)
                .toBool();
        },
        pageTimeoutMs));
    reader()->activateWindow();
    // Focus starts on the title list JvListBox3, so the first key presses go there.
    reader()->control<TitleListBox>(u"JvListBox3"_s)->setFocus();
}

void TestReaderComfort::press(Qt::Key key, Qt::KeyboardModifiers modifiers) const
{
    // Falls back to the form itself when no widget inside it has focus.
    QWidget *focus = reader()->focusWidget() ? reader()->focusWidget() : reader();
    QTest::keyClick(focus, key, modifiers);
}

void TestReaderComfort::typeInFindBar(const QString &text) const
{
    typeText(reader()->findBar()->phraseEdit(), text);
}

QString TestReaderComfort::currentHitText() const
{
    // The current hit is the one drawn in its own colour; its pieces are read together.
    return evaluate(u"Array.from(document.querySelectorAll('span[data-ganjine-found]'))"
                    ".filter(s => s.style.backgroundColor === 'rgb(255, 140, 26)')"
                    ".map(s => s.getAttribute('data-ganjine-found') + ':' + s.textContent).join('|')"_s)
        .toString();
}

void TestReaderComfort::textSizeKeys_data()
{
    QTest::addColumn<QList<int>>("keys"); // +1 Ctrl+plus, -1 Ctrl+minus, 0 Ctrl+0, 2 Ctrl+= (the plus key unshifted)
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("shown");
    // Sizes move in steps. From 100, one larger gives 110, two give 125 and three give 150, while
    // one smaller gives 90. Twenty presses either way stop at 300 or 50.
    QTest::newRow("one larger") << QList<int>{1} << 110 << u"۱۱۰٪"_s;
    QTest::newRow("plus key without shift") << QList<int>{2, 2} << 125 << u"۱۲۵٪"_s;
    QTest::newRow("one smaller") << QList<int>{-1} << 90 << u"۹۰٪"_s;
    QTest::newRow("to 150") << QList<int>{1, 1, 1} << 150 << u"۱۵۰٪"_s;
    QTest::newRow("back to normal") << QList<int>{1, 1, 0} << 100 << u"۱۰۰٪"_s;
    QTest::newRow("stops at the largest") << QList<int>(20, 1) << 300 << u"۳۰۰٪"_s;
    QTest::newRow("stops at the smallest") << QList<int>(20, -1) << 50 << u"۵۰٪"_s;
}

void TestReaderComfort::textSizeKeys()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, percent);
    QFETCH(QString, shown);

    start(u"<p>متن</p>"_s);
    QCOMPARE(view()->textSize(), 100);
    for (const int key : keys) {
        // Ctrl+Shift+Plus is the plus typed with Shift, and Ctrl+= is the same key without Shift.
        if (key == 1)
            press(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
        else if (key == 2)
            press(Qt::Key_Equal, Qt::ControlModifier);
        else if (key == -1)
            press(Qt::Key_Minus, Qt::ControlModifier);
        else
            press(Qt::Key_0, Qt::ControlModifier);
    }
    QCOMPARE(view()->textSize(), percent);
    // The engine's zoom factor is the percentage divided by 100, so 125 gives 1.25.
    QTRY_COMPARE(webView()->zoomFactor(), percent / 100.0);
    // Single precision in the page.
    QTRY_COMPARE(qRound(evaluate(u"window.devicePixelRatio"_s).toDouble() * 100), percent);
    QLabel *badge = view()->textSizeBadge();
    QVERIFY(badge->isVisible());
    QCOMPARE(badge->text(), shown);
    // Over the page, in its middle.
    QVERIFY(view()->rect().contains(badge->geometry()));
    // Centred to within 1 px, allowing for rounding of odd widths.
    QVERIFY(qAbs(badge->geometry().center().x() - view()->rect().center().x()) <= 1);
    // Shown briefly.
    QTRY_VERIFY_WITH_TIMEOUT(!badge->isVisible(), 10000);
    // The size is stored under reader/textSize in the ganjine INI file, inside the folder set in
    // init.
    QCOMPARE(QSettings(QSettings::IniFormat, QSettings::UserScope, u"ganjine"_s, u"ganjine"_s)
                 .value(u"reader/textSize"_s)
                 .toInt(),
             percent);
    // The program recorded no messages for the user.
    QVERIFY(m_program->messages.isEmpty());
}

// The size chosen is the size of the next run, and of the next page.
void TestReaderComfort::textSizeIsKeptForTheNextRun()
{
    start(u"<p>متن</p>"_s);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(view()->textSize(), 150);

    // Destroying the program ends the run. The new run on the same folder must read 150 back from
    // the settings.
    m_program.reset();
    startProgramOnFolder();
    openPage();
    QCOMPARE(view()->textSize(), 150);
    // What the page itself is drawn at, not only what the view was told.
    const QString pageRatio = u"window.devicePixelRatio"_s;
    QTRY_COMPARE(evaluate(pageRatio).toDouble(), 1.5);
    // The page navigated to anew keeps it.
    openPage();
    QTRY_COMPARE(evaluate(pageRatio).toDouble(), 1.5);
    QCOMPARE(webView()->zoomFactor(), 1.5);
    // Opening the reader does not show the size: only a change does.
    QVERIFY(!view()->textSizeBadge()->isVisible());
}

void TestReaderComfort::storedTextSizeIsMadeValid_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("percent");
    QTest::newRow("a step") << QVariant(175) << 175;
    // 140 lies between the steps 125 and 150 and becomes 150. 5000 is cut down to 300. A value
    // that is not a number falls back to 100.
    QTest::newRow("between steps") << QVariant(140) << 150;
    QTest::newRow("too large") << QVariant(5000) << 300;
    QTest::newRow("not a number") << QVariant(u"large"_s) << 100;
}

void TestReaderComfort::storedTextSizeIsMadeValid()
{
    QFETCH(QVariant, stored);
    QFETCH(int, percent);
    QSettings(QSettings::IniFormat, QSettings::UserScope, u"ganjine"_s, u"ganjine"_s)
        .setValue(u"reader/textSize"_s, stored);
    start(u"<p>متن</p>"_s);
    QCOMPARE(view()->textSize(), percent);
    QTRY_COMPARE(webView()->zoomFactor(), percent / 100.0);
}

void TestReaderComfort::controlWheelSizesTheText()
{
    start(u"<p>متن</p>"_s);
    // Wheel events go to the widget that draws the page, which is the focus proxy when there is
    // one.
    QWidget *target = webView()->focusProxy() ? webView()->focusProxy() : webView();
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers) {
        // The vertical angle delta is given in eighths of a degree, so 120 is one notch of a mouse
        // wheel.
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    wheel(120, Qt::ControlModifier);
    QCOMPARE(view()->textSize(), 110);
    // Two notches at once give two steps: 110 to 125 to 150.
    wheel(240, Qt::ControlModifier);
    QCOMPARE(view()->textSize(), 150);
    QCOMPARE(view()->textSizeBadge()->text(), u"۱۵۰٪"_s);
    // A touchpad's small parts add up to a notch.
    wheel(-60, Qt::ControlModifier);
    QCOMPARE(view()->textSize(), 150);
    // The two halves of -60 add up to -120, one notch, so the size drops one step from 150 to 125.
    wheel(-60, Qt::ControlModifier);
    QCOMPARE(view()->textSize(), 125);
    // Without Ctrl the wheel scrolls and leaves the size alone.
    wheel(-120, Qt::NoModifier);
    QCOMPARE(view()->textSize(), 125);
    QTRY_COMPARE(webView()->zoomFactor(), 1.25);
}

// Zooming a long page read half-way keeps the paragraph at the top of the view in view.
void TestReaderComfort::zoomingKeepsThePlaceInALongPage()
{
    start(longPage());
    QVERIFY(waitForBody(u"p200"_s));
    // Puts paragraph 120 at the top of the view.
    evaluate(u"document.getElementById('p120').scrollIntoView()"_s);
    // Reads the paragraph 4 px below the top edge at the horizontal centre, or the element's own
    // id if it is not inside a p.
    const QString topParagraph = u"(function () { const r = document.elementFromPoint(innerWidth / 2, 4);"
                                 "return r ? (r.closest('p') || r).id : ''; })()"_s;
    QTRY_COMPARE(evaluate(topParagraph).toString(), u"p120"_s);
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(webView()->zoomFactor(), 1.5);
    const auto shownNear120 = [&] {
        const QString id = evaluate(topParagraph).toString();
        // Allows two paragraphs of drift, so ids p118 to p122 pass.
        return id.startsWith(u'p') && qAbs(id.mid(1).toInt() - 120) <= 2;
    };
    QTRY_VERIFY(shownNear120());
    press(Qt::Key_0, Qt::ControlModifier);
    QTRY_COMPARE(webView()->zoomFactor(), 1.0);
    QTRY_VERIFY(shownNear120());
}

void TestReaderComfort::findSteps_data()
{
    QTest::addColumn<QList<Qt::Key>>("keys"); // F3 with Shift written as Key_Back
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<QString>("current");
    // Typing alone makes the first hit current. F3 past the third hit wraps to the first, and
    // Shift+F3 from the first hit goes to the last.
    QTest::newRow("typed") << QList<Qt::Key>{} << QStringList{} << u"0:گل"_s;
    QTest::newRow("Enter steps on") << QList<Qt::Key>{Qt::Key_Return} << QStringList{u"۲ از ۳"_s} << u"1:گل"_s;
    QTest::newRow("F3 steps on and wraps") << QList<Qt::Key>{Qt::Key_F3, Qt::Key_F3, Qt::Key_F3}
                                           << QStringList{u"۲ از ۳"_s, u"۳ از ۳"_s, u"۱ از ۳"_s} << u"0:گل"_s;
    QTest::newRow("Shift+F3 steps back from the first to the last")
        << QList<Qt::Key>{Qt::Key_Back, Qt::Key_Back} << QStringList{u"۳ از ۳"_s, u"۲ از ۳"_s} << u"1:گل"_s;
    QTest::newRow("both ways") << QList<Qt::Key>{Qt::Key_Enter, Qt::Key_Back, Qt::Key_Back}
                               << QStringList{u"۲ از ۳"_s, u"۱ از ۳"_s, u"۳ از ۳"_s} << u"2:گل"_s;
}

void TestReaderComfort::findSteps()
{
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(QStringList, counts);
    QFETCH(QString, current);

    // The three hits include one inside <b>, so a hit may sit in another element.
    start(u"<p>گل سرخ و <b>گل</b> زرد، گل</p>"_s);
    QVERIFY(!reader()->findBar()->isVisible());
    press(Qt::Key_F, Qt::ControlModifier);
    QVERIFY(reader()->findBar()->isVisible());
    QVERIFY(reader()->findBar()->phraseEdit()->hasFocus());
    // The find bar lays itself out right to left.
    QCOMPARE(reader()->findBar()->layoutDirection(), Qt::RightToLeft);
    typeInFindBar(u"گل"_s);
    QTRY_COMPARE(countShown(), u"۱ از ۳"_s);
    QTRY_COMPARE(foundMarks(), 3);
    for (int i = 0; i < keys.size(); ++i) {
        if (keys.at(i) == Qt::Key_Back)
            press(Qt::Key_F3, Qt::ShiftModifier);
        else
            press(keys.at(i));
        // After each key, the count label must show the position expected for it in the row.
        QTRY_COMPARE(countShown(), counts.at(i));
    }
    QTRY_COMPARE(currentHitText(), current);
    QVERIFY(m_program->messages.isEmpty());
}

// The folding of the search window: each group of letters it takes for one, found in both
// directions (the page with one form, the phrase with the other), marked in the page's letters.
void TestReaderComfort::findFoldsAsTheSearch_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("marked");
    const QList<QStringList> pairs{{u"علي"_s, u"علی"_s}, {u"كتاب"_s, u"کتاب"_s}, {u"مدرسة"_s, u"مدرسه"_s},
                                   {u"أسد"_s, u"اسد"_s}, {u"۱۳۹۰"_s, u"1390"_s}, {u"Saadi"_s, u"SAADI"_s}};
    // Each pair is tried both ways round, and the marked text is always the page's own form, not
    // the phrase's.
    for (const QStringList &pair : pairs) {
        QTest::addRow("page %s, phrase %s", qPrintable(pair[0]), qPrintable(pair[1])) << pair[0] << pair[1] << pair[0];
        QTest::addRow("page %s, phrase %s", qPrintable(pair[1]), qPrintable(pair[0])) << pair[1] << pair[0] << pair[1];
    }
    QTest::newRow("diacritics, tatweel and ZWNJ ignored")
        << u"کِتـــاب‌ها"_s << u"کتابها"_s << u"کِتـــاب‌ها"_s;
    // The word is split by <b>, and its marked pieces joined give the whole word.
    QTest::newRow("a word split by the page's mark-up") << u"کت<b>اب</b>"_s << u"کتاب"_s << u"کتاب"_s;
}

void TestReaderComfort::findFoldsAsTheSearch()
{
    QFETCH(QString, page);
    QFETCH(QString, phrase);
    QFETCH(QString, marked);

    start(u"<p>در "_s + page + u" است</p>"_s);
    press(Qt::Key_F, Qt::ControlModifier);
    typeInFindBar(phrase);
    // One hit out of one.
    QTRY_COMPARE(countShown(), u"۱ از ۱"_s);
    const QString markedText =
        u"Array.from(document.querySelectorAll('span[data-ganjine-found]')).map(s => s.textContent).join('')"_s;
    QTRY_COMPARE(evaluate(markedText).toString(), marked);
}

void TestReaderComfort::nothingFound()
{
    start(u"<p>گل سرخ</p>"_s);
    press(Qt::Key_F, Qt::ControlModifier);
    typeInFindBar(u"خار"_s);
    // The label shows its nothing-found text, and no marks are added.
    QTRY_COMPARE(countShown(), u"یافت نشد"_s);
    QCOMPARE(foundMarks(), 0);
    // Stepping with nothing found stays so and fails nothing.
    press(Qt::Key_F3);
    press(Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(countShown(), u"یافت نشد"_s);
    // Emptying the phrase leaves the bar silent.
    QLineEdit *edit = reader()->findBar()->phraseEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Once the phrase is empty, the label is empty too.
    QTRY_COMPARE(countShown(), QString());
    QVERIFY(m_program->messages.isEmpty());
}

// The find's marks go with the bar; the search window's marks and the page's own mark-up stay.
void TestReaderComfort::closingTheFindKeepsTheSearchMarks()
{
    const QString content = u"<p>گل سرخ و <b>گل</b> زرد</p>"_s;
    start(content, u"سرخ"_s);
    const QString body = PageProbes::bodyHtml(*view());
    // The search window's mark for its phrase is a yellow font element already in the body.
    QVERIFY(body.contains(u"<font style=\"background:yellow;color:maroon\">سرخ</font>"_s));
    press(Qt::Key_F, Qt::ControlModifier);
    typeInFindBar(u"گل"_s);
    // The word appears twice, once inside <b>.
    QTRY_COMPARE(foundMarks(), 2);
    press(Qt::Key_Escape);
    QVERIFY(!reader()->findBar()->isVisible());
    QTRY_COMPARE(foundMarks(), 0);
    // The body returns exactly to its state before the find, search mark and <b> included.
    QTRY_COMPARE(PageProbes::bodyHtml(*view()), body);

    // Ctrl+F again finds the phrase typed before.
    press(Qt::Key_F, Qt::ControlModifier);
    // The bar keeps its phrase after closing, and reopening it searches again for that phrase.
    QCOMPARE(reader()->findBar()->phrase(), u"گل"_s);
    QTRY_COMPARE(foundMarks(), 2);
    QTRY_COMPARE(countShown(), u"۱ از ۲"_s);
}

GANJINE_TEST_MAIN(TestReaderComfort)
#include "TestReaderComfort.moc"
