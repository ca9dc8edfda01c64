/*
 * Runs the window for adding or editing one style: a title and its CSS declarations. The window
 * caption holds the mode. editNewStyle sets add; editStyle stores the style id in
 * nav.currentPageId and sets edit; both open the window modally. On activation the fields are
 * cleared, the stored style is loaded in edit mode and a read-only library is warned of. Saving
 * writes the row and makes the sheet again in one transaction, and the window closes only when
 * both succeed.
 */
#include "authoring/TAddCssForm.h"

#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "skin/WindowLayouts.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/LibraryTransaction.h"
#include "store/RowId.h"
#include "store/StyleQueries.h"
#include "store/StyleSheet.h"
#include "widgets/Messages.h"
#include "widgets/Navigator.h"
#include "widgets/ProgramContext.h"
#include "widgets/SkinApplier.h"

using namespace StyleDeclarations;

namespace {

// Compared with windowTitle to tell which mode the window is in.
const QString addMode = QStringLiteral("add");
const QString editMode = QStringLiteral("edit");

// Shown as they stand: the engine's message follows the last two on a line of its own.
const QString cannotWrite = QStringLiteral("این کتابخانه فقط خواندنی است "
                                           "یا برنامهٔ دیگری آن را در دست دارد؛ "
                                           "شیوه‌نامه‌ها را نمی‌توان ذخیره کرد.");
const QString notLoaded =
    QStringLiteral("شیوه‌نامه خوانده نشده است؛ "
                   "ذخیره آن را با خانه‌های خالی بازنویسی می‌کرد "
                   "و انجام نشد.");
const QString readFailed =
    QStringLiteral("شیوه‌نامه را نمی‌توان از کتابخانه خواند:");
const QString saveFailed =
    QStringLiteral("شیوه‌نامه ذخیره نشد و چیزی در کتابخانه تغییر نکرد:");

// The default font chooser: returns nullopt when the dialog is cancelled.
std::optional<QFont> askQtFontDialog(QWidget *parent, const QFont &current)
{
    QFontDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

// Builds a QFont from the stored family, point size and four style flags; the colour has no place
// in a QFont and is left behind.
QFont qtFontOf(const StyleFont &font)
{
    QFont qtFont(font.family);
    qtFont.setPointSize(font.pointSize);
    qtFont.setBold(font.styles.bold);
    qtFont.setItalic(font.styles.italic);
    qtFont.setUnderline(font.styles.underline);
    qtFont.setStrikeOut(font.styles.strikeOut);
    return qtFont;
}

// The dialog has no colour: the font keeps the one it had.
StyleFont styleFontOf(const QFont &chosen, ColorValue color)
{
    // When pointSize() is not positive, the fractional size rounded to a whole number is used
    // instead.
    const int points = chosen.pointSize() > 0 ? chosen.pointSize() : qRound(chosen.pointSizeF());
    return {chosen.family(), points, color, {chosen.bold(), chosen.italic(), chosen.underline(), chosen.strikeOut()}};
}

} // namespace

// The chooser starts as the font dialog, and the dialog font starts at a fixed family, 8 points
// and the window text colour.
TAddCssForm::TAddCssForm(ProgramContext &context)
    : ProgramWindow(context, WindowLayouts::AddCssForm(), true),
      m_chooseFont(askQtFontDialog),
      m_dialogFont{QStringLiteral("MS Sans Serif"), 8, windowTextColor, {}}
{
    build();
    // The caption is the mode; until an opener sets one it is the design caption.
    setWindowTitle(QStringLiteral("AddCssForm"));
    m_title = control<QLineEdit>(QStringLiteral("title"));
    m_format = control<QPlainTextEdit>(QStringLiteral("format"));
    for (const char *name : {"Label1", "Label2"}) {
        auto *label = control<QLabel>(QString::fromLatin1(name));
        label->setContentsMargins(0, 0, 0, 0);
        // Each caption's text comes from the layout's entry for the label's object name.
        label->setText(layout().control(label->objectName())->label);
    }
    onClick("Image1", &TAddCssForm::Image1Click);
    onClick("Image5", &TAddCssForm::Image5Click);
    onClick("Image6", &TAddCssForm::Image6Click);
}

QWidget *TAddCssForm::createControl(const ControlEntry &entry, QWidget *parent)
{
    // Only TEdit controls are made here, right to left; any other kind gets null.
    if (entry.kind == u"TEdit") {
        auto *edit = new QLineEdit(parent);
        edit->setLayoutDirection(Qt::RightToLeft);
        return edit;
    }
    return nullptr;
}

void TAddCssForm::FormCreate()
{
    // The declarations are CSS: typed and read left to right, unlike the window's other texts.
    m_format->setReadOnly(false);
    m_format->setLayoutDirection(Qt::LeftToRight);
    m_format->setFrameShape(QFrame::StyledPanel);
    // Without autofill the viewport would not paint the Base colour set below.
    m_format->viewport()->setAutoFillBackground(true);
    for (QWidget *field : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_format)}) {
        QPalette colors = field->palette();
        colors.setColor(QPalette::Base, context().formBackColor);
        field->setPalette(colors);
    }
}

// Every activation starts over: the skin is loaded, the fields are cleared and the read failure
// flag is reset, so an earlier failure does not block this visit.
void TAddCssForm::FormActivate()
{
    context().skin->load(this);
    m_title->clear();
    m_format->clear();
    m_readFailed = false;
    copyProgramFont();
    // The captions are sized to their text in the program font, from their left edge.
    for (const char *name : {"Label1", "Label2"})
        control<QLabel>(QString::fromLatin1(name))->adjustSize();
    // In add mode the fields stay empty.
    if (windowTitle() == editMode)
        loadStyle();
    sayIfReadOnly();
}

void TAddCssForm::loadStyle()
{
    // With no id in currentPageId, or no style row for it, the fields stay empty and no message is
    // shown.
    const std::optional<qint64> styleId = rowId(context().nav.currentPageId);
    if (!styleId)
        return;
    try {
        if (const std::optional<StyleRecord> style = StyleQueries::style(context().library(), *styleId)) {
            m_title->setText(style->title);
            m_format->setPlainText(style->format);
        }
    } catch (const LibraryError &failure) {
        // The flag stops a later save in edit mode, which would otherwise write the empty fields
        // over the stored style.
        m_readFailed = true;
        Messages::error(this, readFailed + u'\n' + failure.message());
    }
}

void TAddCssForm::sayIfReadOnly()
{
    // canWrite may itself throw; that failure is shown with the read message.
    try {
        if (!context().library().canWrite())
            Messages::warning(this, cannotWrite);
    } catch (const LibraryError &failure) {
        Messages::error(this, readFailed + u'\n' + failure.message());
    }
}

void TAddCssForm::Image1Click()
{
    // As the dialog was first made, a cancel leaves its font as it was and the lines are still
    // written from it.
    if (const std::optional<QFont> chosen = m_chooseFont(this, qtFontOf(m_dialogFont)))
        m_dialogFont = styleFontOf(*chosen, m_dialogFont.color);
    // Replaces the whole declaration text, so anything typed there before is lost.
    m_format->setPlainText(lines(m_dialogFont).join(u'\n'));
}

void TAddCssForm::Image5Click()
{
    // Only the edit mode is blocked; add mode writes a new row and overwrites nothing.
    if (m_readFailed && windowTitle() != addMode) {
        Messages::warning(this, notLoaded);
        return;
    }
    try {
        const Library &library = context().library();
        // Checked before a transaction is opened, so a read-only library gets the warning and
        // nothing is started.
        if (library.isReadOnly()) {
            Messages::warning(this, cannotWrite);
            return;
        }
        save(library);
    } catch (const LibraryError &failure) {
        // A refused write gets the fixed read-only text without the engine's message; any other
        // failure gets the save message and the engine's text.
        Messages::error(this, failure.isWriteRefusal() ? cannotWrite : saveFailed + u'\n' + failure.message());
        return;
    }
    // Reached only after a successful save; on failure the window stays open with its fields.
    context().navigator->close(this);
}

void TAddCssForm::save(const Library &library)
{
    // Nothing is committed until commit is called after the sheet is made.
    LibraryTransaction transaction(library);
    if (windowTitle() == addMode) {
        StyleQueries::add(library, m_title->text(), m_format->toPlainText());
    } else if (const std::optional<qint64> styleId = rowId(context().nav.currentPageId)) {
        StyleQueries::update(library, *styleId, m_title->text(), m_format->toPlainText());
    }
    // Made inside the change, so a sheet that cannot be made leaves the row unsaved too.
    const QByteArray sheet = StyleSheet::generate(library);
    transaction.commit();
    // Set only after the commit, so a failed save keeps the old sheet in the context.
    context().styleSheet = sheet;
}

void TAddCssForm::Image6Click()
{
    context().navigator->close(this);
}

void TAddCssForm::editNewStyle()
{
    setWindowTitle(addMode);
    context().navigator->hide(this);
    context().navigator->openModal(this);
}

void TAddCssForm::editStyle(const QString &styleId)
{
    // The id is set before the caption, since FormActivate reads both when the window opens.
    context().nav.currentPageId = styleId;
    setWindowTitle(editMode);
    context().navigator->hide(this);
    context().navigator->openModal(this);
}

void TAddCssForm::setFontChooser(FontChooser chooser)
{
    // An empty chooser brings back the font dialog.
    m_chooseFont = chooser ? std::move(chooser) : FontChooser(askQtFontDialog);
}
