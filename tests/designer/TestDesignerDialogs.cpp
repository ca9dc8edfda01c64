/*
 * Runs the whole program and drives the skin designer's save-as dialog and colour window with
 * simulated keys and mouse. start writes a small library and a theme folder into the test
 * directory, starts authoring, and installs a message answerer that records each shown message and
 * answers true. Each dialog is opened through design and whileModal, the test's checks run inside
 * a body while the dialog is modal, and the stored outcome is read afterwards from the Themes
 * table or from the saved skin ini file. cleanup removes the answerer and the recorded messages
 * before the base cleanup. The last test checks GammaSpectrum's point-to-colour mapping on its
 * own.
 */
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

#include "designer/TcolorForm.h"
#include "designer/TthemeUnitForm.h"
#include "shell/StartUp.h"
#include "store/Library.h"
#include "store/Library.h"
#include "skin/GammaSpectrum.h"
#include "skin/SkinIni.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "support/TypedText.h"
#include "widgets/GammaPanel.h"
#include "widgets/Messages.h"
#include "widgets/ProgramWindow.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

namespace {

void fillBooks(TinyLibrary &library)
{
    // Two books with ids 1 and 2 give the designed lists something to show.
    library.book(1, u"گلستان"_s).book(2, u"بوستان"_s);
}

} // namespace

// The skin designer's two dialogs, save as and the colour window, opened from the designer on
// the whole program's windows and used with the keys and the mouse.
class TestDesignerDialogs : public ProgramTest
{
    Q_OBJECT

private slots:
    // The answerer captures this and appends to m_shown, so it is removed before the next test.
    void cleanup();

    void saveAsLooksAsDesigned();
    void saveAsStoresTheNameAsTyped_data();
    void saveAsStoresTheNameAsTyped();
    void saveAsDroppedWritesNothing_data();
    void saveAsDroppedWritesNothing();
    void refusedSaveAsKeepsTheDialog();
    void colourPickedByClickBecomesTheListColour();
    void colourPickedByKeys();
    void colourWindowEscapeKeepsTheColour();
    void spectrumColours_data();
    void spectrumColours();

private:
    void start(const std::function<void(TinyLibrary &)> &fill = fillBooks);
    // The designer started on window, shown.
    void design(ProgramWindow *window);
    // Runs body inside the save-as dialog opened by the designer's hidden menu item.
    void inSaveAs(const std::function<void()> &body);
    // Opens the designed list's menu and chooses the colour item; body runs in the colour window.
    void inColourWindowForList(const std::function<void()> &body);
    // Pairs of title and active for each Themes row, in insertion order.
    QList<std::pair<QVariant, QVariant>> themes() const;

    TthemeUnitForm *engine() const { return m_program->windows().themeUnitForm; }
    ProgramWindow *saveAs() const { return m_program->windows().saveAsForm; }
    ProgramWindow *bookList() const { return m_program->windows().alphabetListForm; }
    // Controls are looked up by object name within the program window.
    TitleListBox *list() const { return bookList()->control<TitleListBox>(u"JvListBox1"_s); }
    QLineEdit *edit() const { return saveAs()->control<QLineEdit>(u"Edit1"_s); }

    // Every message the program showed since start, in order.
    QList<Messages::Shown> m_shown;
};

void TestDesignerDialogs::cleanup()
{
    Messages::setAnswerer({});
    m_shown.clear();
    ProgramTest::cleanup();
}

void TestDesignerDialogs::start(const std::function<void(TinyLibrary &)> &fill)
{
    {
        TinyLibrary library(m_dir->path());
        fill(library);
    }
    // The theme folder the designer saves into.
    QVERIFY(QDir(m_dir->path()).mkpath(u"theme"_s));
    // Authoring starts only after the library and the theme folder exist.
    startAuthoringOnFolder();
    Messages::setAnswerer([this](const Messages::Shown &shown) {
        m_shown.append(shown);
        return true;
    });
}

void TestDesignerDialogs::design(ProgramWindow *window)
{
    m_program->navigator.show(window);
    // The designer starts only once the window is exposed on screen.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    engine()->start(window);
    QVERIFY(engine()->isDesigning());
}

void TestDesignerDialogs::inSaveAs(const std::function<void()> &body)
{
    design(m_program->windows().mainForm);
    // The save-as item is looked up by object name in the designer's popup menu and, being hidden,
    // is triggered directly.
    auto *saveAsItem = engine()->PopupMenu1()->findChild<QAction *>(u"N8"_s);
    QVERIFY(saveAsItem);
    QVERIFY(!saveAsItem->isVisible());
    QVERIFY(whileModal(
        saveAs(), [&] { saveAsItem->trigger(); }, body));
}

void TestDesignerDialogs::inColourWindowForList(const std::function<void()> &body)
{
    design(bookList());
    QWidget *surface = list()->viewport();
    // A right press and release on the list's viewport opens the designer's popup menu.
    QTest::mousePress(surface, Qt::RightButton, {}, QPoint(5, 5));
    QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(5, 5));
    QMenu *menu = engine()->PopupMenu1();
    // The menu appears through event handling, so QTRY_VERIFY polls until it is shown.
    QTRY_VERIFY(menu->isVisible());
    auto *colourItem = menu->findChild<QAction *>(u"N10"_s);
    QVERIFY(colourItem->isEnabled());
    TcolorForm *colourWindow = m_program->startUp().colorWindow();
    QVERIFY(whileModal(
        colourWindow, [&] { QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(colourItem).center()); },
        body));
}

QList<std::pair<QVariant, QVariant>> TestDesignerDialogs::themes() const
{
    // Reads through its own connection, so only what the program stored in the library file is
    // seen.
    TinyLibrary library(m_dir->path(), TinyLibrary::Existing{});
    QSqlQuery query = library.db().query(u"select title, active from Themes order by rowid"_s);
    QList<std::pair<QVariant, QVariant>> rows;
    while (query.next())
        rows.append({query.value(0), query.value(1)});
    return rows;
}

void TestDesignerDialogs::saveAsLooksAsDesigned()
{
    start();
    QString caption;
    QSize client;
    QString question;
    QString ok;
    QString cancel;
    bool editHasFocus = false;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    // The dialog is shown only inside the body, so its values are captured there and compared
    // afterwards.
    inSaveAs([&] {
        caption = saveAs()->windowTitle();
        client = saveAs()->size();
        question = saveAs()->control<QLabel>(u"Label1"_s)->text();
        ok = saveAs()->control<QPushButton>(u"BitBtn2"_s)->text();
        cancel = saveAs()->control<QPushButton>(u"BitBtn1"_s)->text();
        editHasFocus = saveAs()->focusWidget() == edit();
        direction = edit()->layoutDirection();
    });
    // The caption is the form's object name, not a translated title.
    QCOMPARE(caption, u"saveAsForm"_s);
    QCOMPARE(client, QSize(315, 141));
    QCOMPARE(question, u"لطفا نام پوسته جديد را وارد نماييد."_s);
    QCOMPARE(ok, u"تاييد"_s);
    QCOMPARE(cancel, u"انصراف"_s);
    QVERIFY(editHasFocus);
    QCOMPARE(direction, Qt::RightToLeft);
}

void TestDesignerDialogs::saveAsStoresTheNameAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("byButton");
    QTest::newRow("persian, enter") << u"پوسته آبی"_s << false;
    QTest::newRow("persian, button") << u"پوسته آبی"_s << true;
    // Quotes and an SQL statement must come back as plain text, so names must not be spliced into
    // the statement.
    QTest::newRow("quotes") << u"پوسته 'نو' و \"کهنه\""_s << false;
    QTest::newRow("statement in the name") << u"x', 1); drop table Themes; --"_s << false;
    // An empty name is accepted by the button and must be stored as an empty string, not NULL.
    QTest::newRow("empty") << QString() << true;
}

void TestDesignerDialogs::saveAsStoresTheNameAsTyped()
{
    QFETCH(QString, name);
    QFETCH(bool, byButton);
    start();
    bool closed = false;
    inSaveAs([&] {
        typeText(edit(), name);
        QCOMPARE(edit()->text(), name);
        if (byButton)
            QTest::mouseClick(saveAs()->control<QPushButton>(u"BitBtn2"_s), Qt::LeftButton);
        else
            QTest::keyClick(edit(), Qt::Key_Return);
        // Accepting must close the dialog before the body returns.
        closed = !saveAs()->isVisible();
    });
    QVERIFY(closed);
    // No message may appear; on failure the first message's text is printed, and value(0) gives an
    // empty one when there is none.
    QVERIFY2(m_shown.isEmpty(), qPrintable(m_shown.value(0).text));
    const auto rows = themes();
    QCOMPARE(rows.size(), 1);
    QVERIFY(!rows.at(0).first.isNull());
    QCOMPARE(rows.at(0).first.toString(), name.isNull() ? u""_s : name);
    // A newly saved skin is stored inactive.
    QCOMPARE(rows.at(0).second.toInt(), 0);
    // The designer goes on after the dialog.
    QVERIFY(engine()->isDesigning());
}

void TestDesignerDialogs::saveAsDroppedWritesNothing_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("escape") << true;
    QTest::newRow("cancel button") << false;
}

void TestDesignerDialogs::saveAsDroppedWritesNothing()
{
    QFETCH(bool, byEscape);
    start();
    bool closed = false;
    inSaveAs([&] {
        typeText(edit(), u"نام"_s);
        if (byEscape)
            QTest::keyClick(edit(), Qt::Key_Escape);
        else
            QTest::mouseClick(saveAs()->control<QPushButton>(u"BitBtn1"_s), Qt::LeftButton);
        closed = !saveAs()->isVisible();
    });
    QVERIFY(closed);
    QVERIFY(themes().isEmpty());
    // Opened again, the dialog starts empty.
    QString textAtSecondOpening = u"unset"_s;
    // The item is triggered again while the designer is still running, and the edit's text is read
    // at the second opening.
    QVERIFY(whileModal(
        saveAs(), [&] { engine()->PopupMenu1()->findChild<QAction *>(u"N8"_s)->trigger(); },
        [&] { textAtSecondOpening = edit()->text(); }));
    QCOMPARE(textAtSecondOpening, QString());
}

void TestDesignerDialogs::refusedSaveAsKeepsTheDialog()
{
    start();
    // A library that carries triggers is refused when opened; this one is added on the
    // program's own connection after that, as another program's lock or a full disk would come.
    m_program->context.library().exec(u"create temp trigger refuse before insert on main.Themes begin "
                                      "select raise(abort, 'this library refuses skins'); end"_s);
    bool stayedOpen = false;
    QString keptText;
    inSaveAs([&] {
        typeText(edit(), u"پوسته"_s);
        QTest::keyClick(edit(), Qt::Key_Return);
        stayedOpen = saveAs()->isVisible();
        keptText = edit()->text();
    });
    // A refused save keeps the dialog open with the typed name, so the user can try again.
    QVERIFY(stayedOpen);
    QCOMPARE(keptText, u"پوسته"_s);
    // Exactly one error appears, joining the program's sentence with the database's reason.
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.at(0).kind, Messages::Kind::Error);
    QVERIFY(m_shown.at(0).text.contains(u"نام پوسته در کتابخانه ثبت نشد."_s));
    QVERIFY(m_shown.at(0).text.contains(u"this library refuses skins"_s));
    QVERIFY(themes().isEmpty());
    // The failure must leave the designer running.
    QVERIFY(engine()->isDesigning());
}

void TestDesignerDialogs::colourPickedByClickBecomesTheListColour()
{
    start();
    QColor clicked;
    QString caption;
    QSize client;
    inColourWindowForList([&] {
        TcolorForm *window = m_program->startUp().colorWindow();
        caption = window->windowTitle();
        client = window->size();
        GammaPanel *panel = window->panel();
        // Three quarters down the spectrum and a quarter across: a light blue-violet.
        const QRect spectrum = panel->spectrumRect();
        // The expected colour is computed with the spectrum's local coordinates and size, the same
        // mapping spectrumColours checks.
        const QPoint at(spectrum.left() + spectrum.width() / 4, spectrum.top() + spectrum.height() * 3 / 4);
        clicked = GammaSpectrum::colorAt(at - spectrum.topLeft(), spectrum.size());
        QTest::mouseClick(panel, Qt::LeftButton, {}, at);
    });
    QCOMPARE(caption, u"رنگ پس زمينه"_s);
    QCOMPARE(client, QSize(112, 277));
    QVERIFY(clicked.isValid());
    QCOMPARE(list()->backgroundColor(), clicked);
    // The colour must reach the viewport's Base palette as well, not only the list's own property.
    QCOMPARE(list()->viewport()->palette().color(QPalette::Base), clicked);
    // Saved with the placement, as the list's Color key, red in the low byte.
    QVERIFY(engine()->N3Click());
    const SkinIni ini(m_dir->path() + u"/theme/alphabetListForm.ini"_s);
    QCOMPARE(ini.readInt(u"JvListBox1"_s, u"Color"_s),
             std::optional<int>(clicked.red() | clicked.green() << 8 | clicked.blue() << 16));
}

void TestDesignerDialogs::colourPickedByKeys()
{
    start();
    QColor atMarker;
    inColourWindowForList([&] {
        GammaPanel *panel = m_program->startUp().colorWindow()->panel();
        // The colour window opens with focus on the panel, so keys reach it without a click.
        QCOMPARE(m_program->startUp().colorWindow()->focusWidget(), panel);
        QTest::keyClick(panel, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(panel, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(panel, Qt::Key_Down);
        // Marker coordinates are in the spectrum's own space, as colorAt takes them.
        QCOMPARE(panel->marker(), QPoint(16, 1));
        atMarker = GammaSpectrum::colorAt(panel->marker(), panel->spectrumRect().size());
        // Return accepts the colour under the marker.
        QTest::keyClick(panel, Qt::Key_Return);
    });
    QCOMPARE(list()->backgroundColor(), atMarker);
}

void TestDesignerDialogs::colourWindowEscapeKeepsTheColour()
{
    start();
    const QColor before = list()->backgroundColor();
    bool closed = false;
    inColourWindowForList([&] {
        TcolorForm *window = m_program->startUp().colorWindow();
        // Moving the marker first checks that Escape drops a changed but unaccepted colour.
        QTest::keyClick(window->panel(), Qt::Key_Down);
        QTest::keyClick(window->panel(), Qt::Key_Escape);
        closed = !window->isVisible();
    });
    QVERIFY(closed);
    QCOMPARE(list()->backgroundColor(), before);
}

void TestDesignerDialogs::spectrumColours_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");
    const QSize size(112, 200);
    // The grey column takes the right-hand columns, and the shades fill the rest.
    const int shades = size.width() - GammaSpectrum::greyColumnWidth;
    QTest::newRow("top left is white") << QPoint(0, 0) << QColor(Qt::white);
    QTest::newRow("right end of the shades is black") << QPoint(shades - 1, 0) << QColor(Qt::black);
    QTest::newRow("grey column top is white") << QPoint(size.width() - 1, 0) << QColor(Qt::white);
    // The grey column's first column sits just right of the shades, at x = shades.
    QTest::newRow("grey column bottom is black") << QPoint(shades, size.height() - 1) << QColor(Qt::black);
    // Points outside are clamped to the nearest edge, so (−20, −20) reads as the white top-left
    // corner.
    QTest::newRow("outside is taken at the edge") << QPoint(-20, -20) << QColor(Qt::white);
}

void TestDesignerDialogs::spectrumColours()
{
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    QCOMPARE(GammaSpectrum::colorAt(point, QSize(112, 200)), colour);
    // The middle of the first row is the full red, and each hue row's middle is fully saturated.
    const QColor middle =
        GammaSpectrum::colorAt(QPoint((112 - GammaSpectrum::greyColumnWidth) / 2, 100), QSize(112, 200));
    QCOMPARE(middle.toHsv().saturation(), 255);
    QVERIFY(middle.toHsv().value() >= 250);
}

GANJINE_TEST_MAIN(TestDesignerDialogs)
#include "TestDesignerDialogs.moc"
