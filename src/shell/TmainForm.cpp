#include "shell/TmainForm.h"

#include "skin/WindowLayouts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QShortcut>

#include "authoring/CdSelectionDialog.h"
#include "authoring/ExportTargetDialog.h"
#include "widgets/RightToLeftMenuStyle.h"
#include "authoring/StylePickerDialog.h"
#include "designer/TthemeUnitForm.h"

#include "store/ExportQueries.h"
#include "store/Library.h"
#include "store/LibraryError.h"
#include "store/LibraryPaths.h"
#include "store/MediaKind.h"
#include "store/SearchIndex.h"
#include "store/StyleQueries.h"
#include "store/StyleSheet.h"
#include "widgets/Messages.h"
#include "widgets/Navigator.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramContext.h"
#include "widgets/SkinApplier.h"
#include "widgets/StyleEditor.h"
#include "widgets/WindowButtons.h"

TmainForm::TmainForm(ProgramContext &context)
    : ProgramWindow(context, WindowLayouts::mainForm(), true)
{
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::black);
    setPalette(colors);
    setAutoFillBackground(true);
    QFont programFont(QStringLiteral("Terafik"));
    programFont.setPixelSize(12);
    programFont.setBold(true);
    setFont(programFont);
    build();
    onClick("Image3", &TmainForm::Image3Click);
    onClick("Image4", &TmainForm::Image4Click);
    onClick("Image5", &TmainForm::Image5Click);
    onClick("Image6", &TmainForm::Image6Click);
    onClick("Image9", &TmainForm::Image9Click);
    onClick("Image10", &TmainForm::Image10Click);
    if (context.authoring)
        buildAuthoringMenu();
}

TmainForm::~TmainForm()
{
    closeLibrary();
}

void TmainForm::FormCreate()
{
    ProgramContext &program = context();
    program.formBackColor = QColor(223, 222, 205);
    setBounds(QRect(bounds().topLeft(), picture(QStringLiteral("Image1"))->size()));
    program.libraryFolder = LibraryPaths::currentDir();
    program.appDir = LibraryPaths::appDirFrom(program.libraryFolder);
    openLibrary();
    program.styleSheet = StyleSheet::generate(program.library());
}

void TmainForm::openLibrary()
{
    // From the folder as the system names it: appDir's backslashes cannot tell a separator from
    // a backslash in a folder's name.
    context().connection.open(LibraryPaths::databaseFileIn(context().libraryFolder));
    startSearchIndex();
}

void TmainForm::startSearchIndex()
{
    if (m_searchIndex || !context().connection.isOpen())
        return;
    m_searchIndex = std::make_unique<SearchIndex>(context().connection.library());
    context().searchIndex = m_searchIndex.get();
    m_searchIndex->start();
}

void TmainForm::FormActivate()
{
    // Closing the menu with the platform's close command closed the connection; the menu
    // brought back opens it again.
    if (!context().connection.isOpen())
        openLibrary();
    context().skin->load(this);
}

// Windows left on the screen (the book browser) open the connection again when they next read.
void TmainForm::FormClose()
{
    closeLibrary();
}

void TmainForm::closeLibrary()
{
    // The index lives on the connection and goes before it.
    context().searchIndex = nullptr;
    m_searchIndex.reset();
    context().connection.close();
}

void TmainForm::Image3Click()
{
    ProgramWindow *list = context().windows.alphabetListForm;
    context().navigator->hide(list);
    context().navigator->openModal(list);
}

void TmainForm::openGallery(MediaKind kind)
{
    context().nav.mediaKind = kind;
    ProgramWindow *gallery = context().windows.galleryForm;
    context().navigator->hide(gallery);
    context().navigator->openModal(gallery);
}

void TmainForm::Image4Click()
{
    openGallery(MediaKind::Film);
}
void TmainForm::Image5Click()
{
    openGallery(MediaKind::Sound);
}
void TmainForm::Image6Click()
{
    openGallery(MediaKind::Photo);
}

void TmainForm::Image9Click()
{
    context().navigator->reopen(context().windows.searchForm);
}

void TmainForm::Image10Click()
{
    context().navigator->endProgram();
}

void TmainForm::buildAuthoringMenu()
{
    m_authoringMenu = new QMenu(this);
    m_authoringMenu->setObjectName(QStringLiteral("authoringMenu"));
    m_authoringMenu->setLayoutDirection(Qt::RightToLeft);
    auto *menuStyle = new RightToLeftMenuStyle;
    menuStyle->setParent(m_authoringMenu);
    m_authoringMenu->setStyle(menuStyle);
    // A popup is a window of its own and inherits no font from the main menu.
    m_authoringMenu->setFont(font());
    const auto addItem = [this](const char *name, const QString &text, void (TmainForm::*handler)()) {
        QAction *action = m_authoringMenu->addAction(text);
        action->setObjectName(QLatin1String(name));
        onSignal(action, &QAction::triggered, [this, handler] { runAuthoringItem(handler); });
    };
    addItem("newStyleAction", QStringLiteral("شیوه جدید..."), &TmainForm::newStyleChosen);
    addItem("editStyleAction", QStringLiteral("ویرایش شیوه..."), &TmainForm::editStyleChosen);
    m_authoringMenu->addSeparator();
    addItem("cdItemsAction", QStringLiteral("انتخاب موارد CD..."), &TmainForm::cdItemsChosen);
    addItem("exportAction", QStringLiteral("تهیه خروجی..."), &TmainForm::exportChosen);
    m_authoringMenu->addSeparator();
    addItem("designAction", QStringLiteral("طراحی پوسته (Ctrl+Shift+D)"), &TmainForm::designChosen);

    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_F10), this);
    shortcut->setContext(Qt::WindowShortcut);
    onSignal(shortcut, &QShortcut::activated, &TmainForm::showAuthoringMenuFromKeyboard);
    // The designer starts on whichever window is in front, so its shortcut works in all of them.
    auto *design = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), this);
    design->setContext(Qt::ApplicationShortcut);
    onSignal(design, &QShortcut::activated, &TmainForm::designChosen);
}

void TmainForm::contextMenuEvent(QContextMenuEvent *event)
{
    // Over the picture buttons a right click does nothing, as elsewhere in the program.
    const QWidget *under = childAt(event->pos());
    if (!m_authoringMenu || (under && under != picture(QStringLiteral("Image1")))) {
        ProgramWindow::contextMenuEvent(event);
        return;
    }
    event->accept();
    guarded([this, at = event->globalPos()] { showAuthoringMenu(at); });
}

void TmainForm::showAuthoringMenuFromKeyboard()
{
    // Under the window's right edge, where a right-to-left menu bar would open.
    showAuthoringMenu(mapToGlobal(QPoint(width() - m_authoringMenu->sizeHint().width() - 40, 40)));
}

void TmainForm::showAuthoringMenu(const QPoint &globalPosition)
{
    m_authoringMenu->popup(globalPosition);
    m_authoringMenu->setActiveAction(m_authoringMenu->actions().constFirst());
}

void TmainForm::runAuthoringItem(void (TmainForm::*item)())
{
    try {
        (this->*item)();
    } catch (const LibraryError &failure) {
        // A library locked by another program is no reason to end the program: the preparer
        // is told, nothing was changed, and the menu can be used again.
        Messages::error(this,
                        QStringLiteral("کتابخانه این کار را نپذیرفت و چیزی در آن تغییر نکرد.\n") + failure.message());
    }
}

int TmainForm::runDialog(QDialog &dialog)
{
    const int result = dialog.exec();
    // Not every window manager hands the keyboard back to the window under a closed dialog;
    // without it the menu's shortcut would be dead. The Navigator takes this as no new
    // activation: the main menu was the last window it made active.
    activateWindow();
    return result;
}

bool TmainForm::styleEditorPresent()
{
    if (context().styleEditor)
        return true;
    Messages::warning(
        this,
        QStringLiteral(
            "ویرایشگر شیوه‌ها در این اجرای برنامه در دسترس نیست."));
    return false;
}

void TmainForm::newStyleChosen()
{
    if (styleEditorPresent())
        context().styleEditor->editNewStyle();
}

void TmainForm::editStyleChosen()
{
    if (!styleEditorPresent())
        return;
    const QList<StyleRecord> styles = StyleQueries::all(context().library());
    if (styles.isEmpty()) {
        Messages::information(this, QStringLiteral("این کتابخانه هیچ شیوه‌ای ندارد."));
        return;
    }
    StylePickerDialog picker(styles, this);
    picker.setFont(font());
    if (runDialog(picker) != QDialog::Accepted || picker.chosenStyleId().isEmpty())
        return;
    // The editor reads the style to edit from currentPageId, as the library format has it.
    context().nav.currentPageId = picker.chosenStyleId();
    context().styleEditor->editStyle(picker.chosenStyleId());
}

void TmainForm::exportChosen()
{
    const QList<ExportCd> cds = ExportQueries::cds(context().library());
    if (cds.isEmpty()) {
        Messages::information(this,
                              QStringLiteral("هیچ موردی برای خروجی انتخاب نشده است. نخست با «انتخاب موارد "
                                             "CD» موارد یک CD را برگزینید."));
        return;
    }
    ExportTargetDialog target(cds, context().nav.exportDir, this);
    target.setFont(font());
    if (runDialog(target) != QDialog::Accepted)
        return;
    context().nav.exportCdId = QString::number(target.cdId());
    context().nav.exportDir = target.folder();
    ProgramWindow *exportWindow = context().windows.startExportForm;
    context().navigator->hide(exportWindow);
    context().navigator->openModal(exportWindow);
}

void TmainForm::cdItemsChosen()
{
    if (context().library().isReadOnly()) {
        Messages::warning(this,
                          QStringLiteral("این کتابخانه فقط خواندنی است؛ انتخاب موارد CD در آن نوشته "
                                         "نمی‌شود."));
        return;
    }
    CdSelectionDialog selection(*this);
    runDialog(selection);
}

void TmainForm::designChosen()
{
    auto *front = qobject_cast<ProgramWindow *>(QApplication::activeWindow());
    if (!front || !front->isVisible())
        front = this;
    context().windows.themeUnitForm->start(front);
}
