/*
 * Drives the style sheet editor, the AddCssForm window, inside the whole program on a tiny library
 * holding styles 3 and 7, by typing keys and clicking its picture buttons. Image5 saves and
 * closes, Image6 cancels and Image1 runs the font chooser. Each test reads the styles back sorted
 * by id and compares them with what they were before, and checks the program's message list.
 * Failures are made with an engine trigger, a renamed column, a second connection holding the
 * write lock, and a library file made unwritable. Most font tests replace the chooser with a
 * lambda, and one answers the real QFontDialog from a timer.
 */
#include <functional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "authoring/TAddCssForm.h"
#include "pages/PageView.h"
#include "store/Library.h"
#include "store/StyleQueries.h"
#include "support/PageProbes.h"
#include "support/ProgramHarness.h"
#include "support/ProgramTest.h"
#include "support/TestMain.h"
#include "support/TinyLibrary.h"
#include "widgets/Navigator.h"
#include "widgets/PictureControl.h"
#include "widgets/StyleEditor.h"
#include "widgets/TitleListBox.h"

using namespace Qt::StringLiterals;

namespace {

// Expected whenever the library cannot be written, whether it is locked by another connection or
// read-only. It is shown once on opening and again on every save attempt.
const QString cannotWrite = u"این کتابخانه فقط خواندنی است یا برنامهٔ دیگری آن را در دست دارد؛ "
                            u"شیوه‌نامه‌ها را نمی‌توان ذخیره کرد."_s;
// The prefix of the message shown when style 7 cannot be read; a newline and the engine's text
// follow it.
const QString readFailed = u"شیوه‌نامه را نمی‌توان از کتابخانه خواند:"_s;
// The prefix of the message shown when a save is refused; a newline and the engine's error follow
// it.
const QString saveFailed =
    u"شیوه‌نامه ذخیره نشد و چیزی در کتابخانه تغییر نکرد:"_s;
// The whole message shown when saving is refused because the style was never read.
const QString notLoaded =
    u"شیوه‌نامه خوانده نشده است؛ ذخیره آن را با خانه‌های خالی بازنویسی می‌کرد و انجام نشد."_s;

// The lines written when a font dialog is cancelled on first use: the editor's starting font, MS
// Sans Serif at 8. The colour line is #080000 in every font write here.
const QStringList firstFontLines = {u"Font-family : MS Sans Serif;"_s, u"Font-size : 8px;"_s, u"color : #080000;"_s};

// A minimal page that links the style sheet at c:/iframe.css, written into the library folder as
// blank.html for the reader test.
const QByteArray blankPage = "<html><head><meta charset=\"utf-8\">"
                             "<link rel=\"stylesheet\" type=\"text/css\" href=\"c:/iframe.css\">"
                             "</head><body><hr id=\"blank\"></body></html>";
// Web engine loads can be slow, so every page wait allows 30 seconds.
constexpr int pageTimeoutMs = 30000;

// A library file this process cannot write, for the length of a test. Permissions do it for
// an ordinary user; root writes through them, and the file is made immutable instead.
class ReadOnlyFile
{
public:
    // The immutable flag is tried only when dropping the write bits left the file writable. If
    // setting the flag fails, m_immutable stays false and isReadOnly reports the file writable,
    // and the test then skips.
    explicit ReadOnlyFile(const QString &path)
        : m_path(path),
          m_permissions(QFile::permissions(path))
    {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (!QFileInfo(path).isWritable())
            return;
        m_immutable = setImmutable(true);
    }
    // The flag is cleared before the permissions are restored, because an immutable file refuses
    // permission changes.
    ~ReadOnlyFile()
    {
        if (m_immutable)
            setImmutable(false);
        QFile::setPermissions(m_path, m_permissions);
    }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    bool isReadOnly() const { return !QFileInfo(m_path).isWritable(); }

private:
    // Reads the inode flags, sets or clears the immutable bit and writes the flags back. Returns
    // false if the file cannot be opened or either ioctl fails, and closes the descriptor whenever
    // it was opened.
    bool setImmutable(bool on) const
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    QString m_path;
    QFileDevice::Permissions m_permissions;
    bool m_immutable = false;
};

// Styles 3 and 7; the library gives a new style the id 8.
void fillStyles(TinyLibrary &library)
{
    library.style(3, u"ساده"_s, u"color:red"_s).style(7, u"درشت"_s, u"Font-size : 14px;\ncolor : #000000;"_s);
}

} // namespace

// Field-by-field equality lets QCOMPARE compare single StyleRecords and lists of them.
static bool operator==(const StyleRecord &a, const StyleRecord &b)
{
    return a.id == b.id && a.title == b.title && a.format == b.format;
}

namespace QTest {
// QTest prints a mismatched StyleRecord with this, as "id [title] [format]". The text is copied
// with qstrdup because QTest frees the returned buffer itself.
template <> char *toString(const StyleRecord &style)
{
    return qstrdup(qPrintable(u"%1 [%2] [%3]"_s.arg(style.id).arg(style.title, style.format)));
}
} // namespace QTest

// The style sheet editor of the whole program on a tiny library, typed into and clicked as a
// person would.
class TestStyleEditor : public ProgramTest
{
    Q_OBJECT

private slots:
    void firstShowing();
    void newStyleIsSavedAsTyped_data();
    void newStyleIsSavedAsTyped();
    void captionDecidesTheRow_data();
    void captionDecidesTheRow();
    void editOfAStyleThatIsNotThere_data();
    void editOfAStyleThatIsNotThere();
    void cancelWritesNothing();
    void everyShowingStartsEmpty();
    void chosenFontReplacesTheTypedText();
    void cancelledFontDialogWritesTheFontItStartedAt();
    void qtFontDialogCancelledOnFirstUse();
    void savedStyleReachesTheNextPage();
    void failedSaveChangesNothing();
    void failedReadRefusesToSave();
    void lockedLibraryIsSaid();
    void readOnlyLibraryIsSaid();

private:
    void start(const std::function<void(TinyLibrary &)> &fill = fillStyles);
    // Opens the editor as the authoring menu does and runs body inside its showing.
    bool whileEditing(const std::function<void()> &open, const std::function<void()> &body);
    void typeInto(QWidget *field, const QString &text);
    void click(const char *picture);
    QList<StyleRecord> styles() const;

    TAddCssForm *editor() const { return m_program->window<TAddCssForm>(&ProgramWindows::AddCssForm); }
    StyleEditor *styleEditor() const { return m_program->context.styleEditor; }
    QLineEdit *title() const { return editor()->control<QLineEdit>(u"title"_s); }
    QPlainTextEdit *format() const { return editor()->control<QPlainTextEdit>(u"format"_s); }
    bool isShowingModally() const { return editor()->isVisible() && m_program->navigator.isModal(editor()); }
};

void TestStyleEditor::start(const std::function<void(TinyLibrary &)> &fill)
{
    startProgram(fill);
    QVERIFY(m_program->context.connection.isOpen());
    // The program's style editor and its AddCssForm window are one and the same object.
    QCOMPARE(styleEditor(), static_cast<StyleEditor *>(editor()));
}

bool TestStyleEditor::whileEditing(const std::function<void()> &open, const std::function<void()> &body)
{
    return whileModal(editor(), open, body);
}

void TestStyleEditor::typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    for (const QChar c : text) {
        // A newline becomes Return, so a multi-line format reaches the plain text edit as separate
        // lines; ASCII characters go through keyClick as Latin-1 keys.
        if (c == u'\n')
            QTest::keyClick(field, Qt::Key_Return);
        else if (c.unicode() < 0x80)
            QTest::keyClick(field, c.toLatin1());
        else // A Persian keyboard's key: the letter is the key's text.
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void TestStyleEditor::click(const char *picture)
{
    // A picture that does not exist fails the test with its name.
    PictureControl *button = editor()->picture(QString::fromLatin1(picture));
    QVERIFY2(button, picture);
    ProgramHarness::click(button);
}

QList<StyleRecord> TestStyleEditor::styles() const
{
    // Sorting by id keeps comparisons independent of the order the query returns rows in.
    QList<StyleRecord> rows = StyleQueries::all(m_program->context.library());
    std::sort(rows.begin(), rows.end(), [](const StyleRecord &a, const StyleRecord &b) { return a.id < b.id; });
    return rows;
}

void TestStyleEditor::firstShowing()
{
    start();
    // Until an opener sets the mode, the caption is the one the window was designed with.
    QCOMPARE(editor()->windowTitle(), u"AddCssForm"_s);
    // editNewStyle sets the caption to add. The window keeps its designed size and control
    // geometry, the title reads right to left and the format left to right. Both fields share the
    // main window's font and the same base colour.
    QVERIFY(
        whileEditing([&] { styleEditor()->editNewStyle(); },
                     [&] {
                         QCOMPARE(editor()->windowTitle(), u"add"_s);
                         QCOMPARE(editor()->size(), QSize(800, 600));
                         QCOMPARE(editor()->control<QLabel>(u"Label1"_s)->text(), u"عنوان"_s);
                         QCOMPARE(editor()->control<QLabel>(u"Label2"_s)->text(), u"توضيحات"_s);
                         QCOMPARE(title()->geometry(), QRect(264, 133, 347, 21));
                         QCOMPARE(format()->geometry(), QRect(24, 352, 587, 169));
                         QCOMPARE(title()->layoutDirection(), Qt::RightToLeft);
                         QCOMPARE(format()->layoutDirection(), Qt::LeftToRight);
                         QVERIFY(!format()->isReadOnly());
                         for (QWidget *field : {static_cast<QWidget *>(title()), static_cast<QWidget *>(format())}) {
                             QCOMPARE(field->palette().color(QPalette::Base), QColor(223, 222, 205));
                             QCOMPARE(field->font(), m_program->windows().mainForm->font());
                         }
                         QVERIFY(title()->text().isEmpty());
                         QVERIFY(format()->toPlainText().isEmpty());
                         QVERIFY(editor()->picture(u"Image2"_s)->isVisible());
                         QCOMPARE(editor()->picture(u"Image5"_s)->cursor().shape(), Qt::PointingHandCursor);
                         QCOMPARE(editor()->picture(u"Image6"_s)->cursor().shape(), Qt::PointingHandCursor);
                     }));
    QVERIFY(m_program->messages.isEmpty());
}

void TestStyleEditor::newStyleIsSavedAsTyped_data()
{
    QTest::addColumn<QString>("typedTitle");
    QTest::addColumn<QString>("typedFormat");

    QTest::newRow("persian title") << u"تیتر"_s << u"color : #FF0000;"_s;
    // Quotes, statement-like text and markup must reach the row word for word. The table surviving
    // is part of the check, since the styles must equal the old ones plus exactly one.
    QTest::newRow("quotes") << u"it's 'big'"_s << u"Font-family : 'B Nazanin';\nFont-size : 12px;"_s;
    QTest::newRow("statement text") << u"x'); delete from styles; --"_s << u"'; drop table styles; '"_s;
    QTest::newRow("markup") << u"<b>ضخیم</b>"_s << u"content : \"<i>\";"_s;
}

void TestStyleEditor::newStyleIsSavedAsTyped()
{
    QFETCH(QString, typedTitle);
    QFETCH(QString, typedFormat);
    start();
    const QList<StyleRecord> before = styles();

    QVERIFY(whileEditing([&] { styleEditor()->editNewStyle(); },
                         [&] {
                             typeInto(title(), typedTitle);
                             typeInto(format(), typedFormat);
                             QCOMPARE(title()->text(), typedTitle);
                             QCOMPARE(format()->toPlainText(), typedFormat);
                             click("Image5");
                             QVERIFY(!editor()->isVisible());
                         }));

    // The new row gets id 8 and is appended after styles 3 and 7.
    QCOMPARE(styles(), before + QList<StyleRecord>({{8, typedTitle, typedFormat}}));
    QVERIFY(m_program->messages.isEmpty());
}

void TestStyleEditor::captionDecidesTheRow_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("loads");

    QTest::newRow("edit") << u"edit"_s << true;
    // Not "edit" exactly: the fields start empty, and the save still goes to the row.
    QTest::newRow("design caption") << u"AddCssForm"_s << false;
    QTest::newRow("Edit") << u"Edit"_s << false;
    QTest::newRow("empty caption") << QString() << false;
}

void TestStyleEditor::captionDecidesTheRow()
{
    QFETCH(QString, caption);
    QFETCH(bool, loads);
    start();
    // currentPageId carries the id of the style the editor works on, here style 7.
    m_program->context.nav.currentPageId = u"7"_s;

    QVERIFY(whileEditing(
        [&] {
            editor()->setWindowTitle(caption);
            m_program->navigator.openModal(editor());
        },
        [&] {
            QCOMPARE(title()->text(), loads ? u"درشت"_s : QString());
            QCOMPARE(format()->toPlainText(), loads ? u"Font-size : 14px;\ncolor : #000000;"_s : QString());
            title()->clear();
            format()->clear();
            typeInto(title(), u"عنوان نو"_s);
            typeInto(format(), u"color : #'1';"_s);
            click("Image5");
        }));

    // Style 3 is untouched and no id 8 appears: under every caption, the save updated row 7 rather
    // than adding a row.
    const QList<StyleRecord> expected{{3, u"ساده"_s, u"color:red"_s}, {7, u"عنوان نو"_s, u"color : #'1';"_s}};
    QCOMPARE(styles(), expected);
}

void TestStyleEditor::editOfAStyleThatIsNotThere_data()
{
    QTest::addColumn<QString>("styleId");

    // Ids that no row has, that are not numbers, or that are empty.
    QTest::newRow("no such row") << u"99"_s;
    QTest::newRow("not a number") << u"7'"_s;
    QTest::newRow("empty") << QString();
}

void TestStyleEditor::editOfAStyleThatIsNotThere()
{
    QFETCH(QString, styleId);
    start();
    const QList<StyleRecord> before = styles();

    QVERIFY(whileEditing([&] { styleEditor()->editStyle(styleId); },
                         [&] {
                             // editStyle keeps the id it was given in currentPageId, even when no
                             // row matches it.
                             QCOMPARE(m_program->context.nav.currentPageId, styleId);
                             QVERIFY(title()->text().isEmpty());
                             QVERIFY(format()->toPlainText().isEmpty());
                             typeInto(title(), u"t"_s);
                             click("Image5");
                             QVERIFY(!editor()->isVisible());
                         }));

    // Saving for a row that does not exist changes nothing and shows no message.
    QCOMPARE(styles(), before);
    QVERIFY(m_program->messages.isEmpty());
}

void TestStyleEditor::cancelWritesNothing()
{
    start();
    const QList<StyleRecord> before = styles();
    // This chooser returns Noto Sans at 20 without showing any dialog.
    editor()->setFontChooser([](QWidget *, const QFont &) { return std::optional<QFont>(QFont(u"Noto Sans"_s, 20)); });

    QVERIFY(whileEditing([&] { styleEditor()->editStyle(u"7"_s); },
                         [&] {
                             typeInto(title(), u" تغییر"_s);
                             click("Image1");
                             // The font choice rewrites the format at once, yet the cancel below
                             // discards it together with the typed title.
                             QCOMPARE(format()->toPlainText().split(u'\n').first(), u"Font-family : Noto Sans;"_s);
                             click("Image6");
                             QVERIFY(!editor()->isVisible());
                         }));

    QCOMPARE(styles(), before);
}

void TestStyleEditor::everyShowingStartsEmpty()
{
    start();
    QVERIFY(whileEditing([&] { styleEditor()->editStyle(u"7"_s); },
                         [&] {
                             QCOMPARE(title()->text(), u"درشت"_s);
                             click("Image6");
                         }));
    // After an edit of style 7 is cancelled, a new style still opens with empty fields.
    QVERIFY(whileEditing([&] { styleEditor()->editNewStyle(); },
                         [&] {
                             QVERIFY(title()->text().isEmpty());
                             QVERIFY(format()->toPlainText().isEmpty());
                             typeInto(title(), u"نیمه‌کاره"_s);
                             typeInto(format(), u"color"_s);
                             click("Image6");
                         }));
    // Half-typed fields from a cancelled showing are not carried into the next one.
    QVERIFY(whileEditing([&] { styleEditor()->editNewStyle(); },
                         [&] {
                             QVERIFY(title()->text().isEmpty());
                             QVERIFY(format()->toPlainText().isEmpty());
                         }));
}

void TestStyleEditor::chosenFontReplacesTheTypedText()
{
    start();
    QList<QFont> offered;
    // Records every font offered. The first call returns DejaVu Serif 16 bold italic, and the
    // second returns 11 bold upright.
    editor()->setFontChooser([&](QWidget *parent, const QFont &current) -> std::optional<QFont> {
        // On failure QCOMPARE returns from the function it is in, which would not compile in a
        // lambda that returns an optional. So the compare runs in a void lambda of its own.
        [&] { QCOMPARE(parent, static_cast<QWidget *>(editor())); }();
        offered.append(current);
        QFont chosen(u"DejaVu Serif"_s);
        chosen.setPointSize(offered.size() == 1 ? 16 : 11);
        chosen.setBold(true);
        chosen.setItalic(offered.size() == 1);
        return chosen;
    });

    QVERIFY(whileEditing(
        [&] { styleEditor()->editNewStyle(); },
        [&] {
            typeInto(title(), u"سرفصل"_s);
            typeInto(format(), u"color : red;\nmargin : 0;"_s);
            click("Image1");
            // The typed colour and margin lines are gone: the font's lines replace the whole
            // format, including the #080000 colour and None decoration, though the chooser set no
            // colour.
            QCOMPARE(format()->toPlainText().split(u'\n'),
                     (QStringList{u"Font-family : DejaVu Serif;"_s, u"Font-size : 16px;"_s, u"color : #080000;"_s,
                                  u"font-weight : Bold;"_s, u"font-style : Italic;"_s, u"text-decoration : None;"_s}));
            // The dialog starts where it was left.
            click("Image1");
            QCOMPARE(format()->toPlainText().split(u'\n'),
                     (QStringList{u"Font-family : DejaVu Serif;"_s, u"Font-size : 11px;"_s, u"color : #080000;"_s,
                                  u"font-weight : Bold;"_s, u"font-style : Normal;"_s, u"text-decoration : None;"_s}));
            // Font choices leave the title untouched.
            QCOMPARE(title()->text(), u"سرفصل"_s);
            if (const QString folder = qEnvironmentVariable("GANJINE_SHOTS"); !folder.isEmpty())
                QVERIFY(editor()->grab().save(folder + u"/style.png"_s));
            click("Image5");
        }));

    // The first offer is the editor's starting font, MS Sans Serif 8 with no bold or italic, and
    // the second offer is the font chosen the first time.
    QCOMPARE(offered.size(), 2);
    QCOMPARE(offered.at(0).family(), u"MS Sans Serif"_s);
    QCOMPARE(offered.at(0).pointSize(), 8);
    QVERIFY(!offered.at(0).bold() && !offered.at(0).italic());
    QCOMPARE(offered.at(1).family(), u"DejaVu Serif"_s);
    QCOMPARE(offered.at(1).pointSize(), 16);
    QVERIFY(offered.at(1).bold() && offered.at(1).italic());
    // Style 8 is saved with the second font's lines joined by newlines.
    QCOMPARE(styles().last(),
             (StyleRecord{8, u"سرفصل"_s,
                          u"Font-family : DejaVu Serif;\nFont-size : 11px;\ncolor : #080000;\n"
                          u"font-weight : Bold;\nfont-style : Normal;\ntext-decoration : None;"_s}));
}

void TestStyleEditor::cancelledFontDialogWritesTheFontItStartedAt()
{
    start();
    bool choose = true;
    // A nullopt answer stands for a cancelled dialog.
    editor()->setFontChooser([&](QWidget *, const QFont &) -> std::optional<QFont> {
        if (!choose)
            return std::nullopt;
        QFont chosen(u"Noto Sans"_s);
        chosen.setPointSize(9);
        chosen.setUnderline(true);
        chosen.setStrikeOut(true);
        return chosen;
    });

    QVERIFY(whileEditing([&] { styleEditor()->editNewStyle(); },
                         [&] {
                             choose = false;
                             typeInto(format(), u"typed"_s);
                             click("Image1");
                             // A cancel on first use replaces the typed text with the starting
                             // font's lines.
                             QCOMPARE(format()->toPlainText().split(u'\n'), firstFontLines);

                             // One choice of Noto Sans 9, underlined and struck out, is accepted.
                             // The format is then cleared and retyped before the next cancel.
                             choose = true;
                             click("Image1");
                             choose = false;
                             format()->clear();
                             typeInto(format(), u"typed again"_s);
                             click("Image1");
                             // This cancel writes the font chosen before, not the starting font,
                             // and its two decorations become two text-decoration lines,
                             // line-through first.
                             QCOMPARE(format()->toPlainText().split(u'\n'),
                                      (QStringList{u"Font-family : Noto Sans;"_s, u"Font-size : 9px;"_s,
                                                   u"color : #080000;"_s, u"font-weight : Normal;"_s,
                                                   u"font-style : Normal;"_s, u"text-decoration : line-through;"_s,
                                                   u"text-decoration : Underline;"_s}));
                             click("Image6");
                         }));
}

void TestStyleEditor::qtFontDialogCancelledOnFirstUse()
{
    start();
    QFont shownFont;
    QStringList shownTexts;
    bool dialogShown = false;
    // The dialog runs its own loop inside the click: answer it from there once it shows.
    QTimer watcher;
    // No chooser is set in this test, so the click opens the real font dialog.
    watcher.setInterval(10);
    // On each tick, the timer looks for a visible QFontDialog as the active modal widget. When it
    // finds one, it records the dialog's font and the text of its line edits, then rejects it;
    // ticks before the dialog shows do nothing.
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        dialogShown = true;
        shownFont = dialog->currentFont();
        // Its family, style and size boxes.
        for (const QLineEdit *edit : dialog->findChildren<QLineEdit *>())
            shownTexts.append(edit->text());
        dialog->reject();
    });

    QVERIFY(whileEditing([&] { styleEditor()->editNewStyle(); },
                         [&] {
                             typeInto(format(), u"typed"_s);
                             watcher.start();
                             click("Image1");
                             // click returns only after the dialog's own loop has ended, so the
                             // timer is stopped after it.
                             watcher.stop();
                             QCOMPARE(format()->toPlainText().split(u'\n'), firstFontLines);
                             click("Image6");
                         }));

    QVERIFY(dialogShown);
    // The dialog lists only installed families: it shows the one it takes for MS Sans Serif.
    const QString standIn = QFontDialog(QFont(u"MS Sans Serif"_s, 8)).currentFont().family();
    // If the dialog showed the same family for every request, the family check below would pass
    // for anything. So DejaVu Serif must resolve to a different family than MS Sans Serif.
    QVERIFY(standIn != QFontDialog(QFont(u"DejaVu Serif"_s, 8)).currentFont().family());
    QCOMPARE(shownFont.family(), standIn);
    QCOMPARE(shownFont.pointSize(), 8);
    QVERIFY(!shownFont.bold() && !shownFont.italic() && !shownFont.underline() && !shownFont.strikeOut());
    // The family and size boxes must show that family and 8; otherwise their texts are joined into
    // the failure message.
    QVERIFY2(shownTexts.contains(standIn) && shownTexts.contains(u"8"_s), qPrintable(shownTexts.join(u" | "_s)));
}

void TestStyleEditor::savedStyleReachesTheNextPage()
{
    start([](TinyLibrary &library) {
        fillStyles(library);
        library.book(1, u"گلستان"_s)
            .page(11, 1, u"باب اول"_s, u"<p class=\"class8\" id=\"styled\">یک</p>"_s, 1)
            .page(12, 1, u"باب دوم"_s, u"<p class=\"class8\" id=\"styled\">دو</p>"_s, 2)
            .writeFile(u"blank.html"_s, blankPage);
    });
    // The reader window and its page view are taken from the running program.
    ProgramWindow *reader = m_program->windows().pageForm2;
    PageView *view = reader->findChild<PageView *>(u"WebBrowser1"_s);
    QVERIFY(view);
    const auto evaluate = [&](const QString &script) {
        return PageProbes::evaluate(PageProbes::webView(*view)->page(), script);
    };
    const QString styledColor = u"getComputedStyle(document.getElementById('styled')).color"_s;

    // currentBookId selects book 1, and showing the reader loads the book's first page.
    m_program->context.nav.currentBookId = u"1"_s;
    m_program->navigator.show(reader);
    QVERIFY(QTest::qWaitFor([&] { return PageProbes::bodyHtml(*view).contains(u"یک"_s); }, pageTimeoutMs));
    // The sheet has the body's black and no class 8 yet.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(styledColor).toString(), u"rgb(0, 0, 0)"_s, pageTimeoutMs);

    QVERIFY(whileEditing([&] { styleEditor()->editNewStyle(); },
                         [&] {
                             typeInto(title(), u"سبز"_s);
                             typeInto(format(), u"color:rgb(4, 120, 6)"_s);
                             click("Image5");
                         }));
    // The new style got id 8, so the program's style sheet gains a class8 rule followed by a
    // newline and a carriage return.
    QVERIFY(m_program->context.styleSheet.contains(".class8{color:rgb(4, 120, 6)}\n\r"));

    // The reader was not opened again; the next page it shows links the new sheet.
    auto *pages = reader->control<TitleListBox>(u"JvListBox3"_s);
    // The click goes to the viewport at the centre of row 1, the second page, because the list
    // runs its click action only for selections the user makes.
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, pages->visualRect(pages->model()->index(1, 0)).center());
    QVERIFY(QTest::qWaitFor([&] { return PageProbes::bodyHtml(*view).contains(u"دو"_s); }, pageTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(styledColor).toString(), u"rgb(4, 120, 6)"_s, pageTimeoutMs);
}

void TestStyleEditor::failedSaveChangesNothing()
{
    start();
    const QList<StyleRecord> before = styles();
    const QByteArray sheet = m_program->context.styleSheet;
    // The trigger aborts every update of styles, so the engine refuses the save of style 7.
    m_program->context.library().exec(
        u"create trigger refuse_styles before update on styles begin select raise(abort, 'styles refused'); end"_s);

    QVERIFY(whileEditing([&] { styleEditor()->editStyle(u"7"_s); },
                         [&] {
                             typeInto(title(), u" نو"_s);
                             click("Image5");
                             // The message is the save prefix, a newline and the trigger's text.
                             QCOMPARE(m_program->messages, QStringList{saveFailed + u"\nstyles refused"_s});
                             // Still open with what was typed, to be saved again or cancelled.
                             QVERIFY(isShowingModally());
                             QCOMPARE(title()->text(), u"درشت نو"_s);
                             click("Image6");
                         }));

    QCOMPARE(styles(), before);
    // The program's style sheet bytes also stay as they were.
    QCOMPARE(m_program->context.styleSheet, sheet);
}

void TestStyleEditor::failedReadRefusesToSave()
{
    start();
    // After the rename, the editor's read of style 7 fails on the format column, which no longer
    // exists.
    m_program->context.library().exec(u"alter table styles rename column format to declarations"_s);

    QVERIFY(whileEditing([&] { styleEditor()->editStyle(u"7"_s); },
                         [&] {
                             // Opening gives exactly one message: the read prefix followed by the
                             // engine's text, which names the column.
                             QCOMPARE(m_program->messages.size(), 1);
                             QVERIFY2(m_program->messages.first().startsWith(readFailed + u'\n'),
                                      qPrintable(m_program->messages.first()));
                             QVERIFY(m_program->messages.first().contains(u"format"_s));
                             QVERIFY(title()->text().isEmpty());
                             typeInto(title(), u"نو"_s);
                             click("Image5");
                             // Saving would write the empty declarations over the row it could not read.
                             QCOMPARE(m_program->messages.last(), notLoaded);
                             QVERIFY(isShowingModally());
                             click("Image6");
                         }));

    // Row 7 is read back through the renamed column, and its title and declarations are unchanged.
    QSqlQuery row = m_program->context.library().query(u"select title, declarations from styles where id = 7"_s);
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), u"درشت"_s);
    QCOMPARE(row.value(1).toString(), u"Font-size : 14px;\ncolor : #000000;"_s);
}

void TestStyleEditor::lockedLibraryIsSaid()
{
    start();
    const QList<StyleRecord> before = styles();
    // Another program holds the library for writing.
    TinyLibrary other(m_dir->path(), TinyLibrary::Existing());
    // begin immediate takes the write lock on the second connection and holds it until the
    // rollback below.
    other.db().exec(u"begin immediate"_s);

    QVERIFY(whileEditing([&] { styleEditor()->editStyle(u"7"_s); },
                         [&] {
                             // The message appears on opening, before any save is tried.
                             QCOMPARE(m_program->messages, QStringList{cannotWrite});
                             // What can be read is still shown.
                             QCOMPARE(title()->text(), u"درشت"_s);
                             typeInto(title(), u" نو"_s);
                             click("Image5");
                             // A save attempt repeats the message and leaves the editor open.
                             QCOMPARE(m_program->messages, (QStringList{cannotWrite, cannotWrite}));
                             QVERIFY(isShowingModally());
                             click("Image6");
                         }));

    // The lock is released before the styles are read back.
    other.db().exec(u"rollback"_s);
    QCOMPARE(styles(), before);
}

void TestStyleEditor::readOnlyLibraryIsSaid()
{
    {
        // The library is filled and destroyed at the closing brace, before its file is made
        // read-only.
        TinyLibrary library(m_dir->path());
        fillStyles(library);
    }
    // The file stays read-only for the rest of the test, and its destructor restores the file.
    const ReadOnlyFile file(m_dir->filePath(u"info.dat"_s));
    // Skipped when neither the permissions nor the immutable flag can stop this process from
    // writing.
    if (!file.isReadOnly())
        QSKIP("this user can write any file here: no read-only library to be had");
    // The program opens the existing folder instead of filling a new library.
    startProgramOnFolder();
    QVERIFY(m_program->context.library().isReadOnly());
    const QList<StyleRecord> before = styles();

    QVERIFY(whileEditing([&] { styleEditor()->editStyle(u"7"_s); },
                         [&] {
                             QCOMPARE(m_program->messages, QStringList{cannotWrite});
                             QCOMPARE(title()->text(), u"درشت"_s);
                             typeInto(title(), u" نو"_s);
                             click("Image5");
                             QCOMPARE(m_program->messages, (QStringList{cannotWrite, cannotWrite}));
                             QVERIFY(isShowingModally());
                             click("Image6");
                         }));

    QCOMPARE(styles(), before);
}

GANJINE_TEST_MAIN(TestStyleEditor)
#include "TestStyleEditor.moc"
