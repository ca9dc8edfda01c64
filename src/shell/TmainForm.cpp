#include "shell/TmainForm.h"

#include "skin/WindowLayouts.h"

#include <QDir>

#include "store/Library.h"
#include "store/LibraryPaths.h"
#include "store/MediaKind.h"
#include "store/SearchIndex.h"
#include "store/StyleSheet.h"
#include "widgets/Navigator.h"
#include "widgets/PictureControl.h"
#include "widgets/ProgramContext.h"
#include "widgets/SkinApplier.h"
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
    program.appDir = LibraryPaths::appDirFrom(LibraryPaths::currentDir());
    openLibrary();
    program.styleSheet = StyleSheet::generate(program.library());
}

void TmainForm::openLibrary()
{
    context().connection.open(LibraryPaths::databaseFile(context().appDir));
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
