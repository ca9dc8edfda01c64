#include "TmainForm.h"

#include "DesignLayouts.h"

#include <QDir>

#include "Library.h"
#include "LibraryPaths.h"
#include "MediaKind.h"
#include "Navigator.h"
#include "PictureControl.h"
#include "ProgramContext.h"
#include "SearchIndex.h"
#include "StyleSheet.h"
#include "TthemeUnitForm.h"
#include "WindowButtons.h"

TmainForm::TmainForm(ProgramContext &context)
    : ProgramWindow(context, DesignLayouts::mainForm(), true)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    QFont programFont(QStringLiteral("Terafik"));
    programFont.setPixelSize(12);
    programFont.setBold(true);
    setFont(programFont);
    build();
    connect(picture(QStringLiteral("Image3")), &PictureControl::clicked, this, &TmainForm::Image3Click);
    connect(picture(QStringLiteral("Image4")), &PictureControl::clicked, this, &TmainForm::Image4Click);
    connect(picture(QStringLiteral("Image5")), &PictureControl::clicked, this, &TmainForm::Image5Click);
    connect(picture(QStringLiteral("Image6")), &PictureControl::clicked, this, &TmainForm::Image6Click);
    connect(picture(QStringLiteral("Image9")), &PictureControl::clicked, this, &TmainForm::Image9Click);
    connect(picture(QStringLiteral("Image10")), &PictureControl::clicked, this, &TmainForm::Image10Click);
}

TmainForm::~TmainForm() = default;

void TmainForm::FormCreate()
{
    ProgramContext &program = context();
    program.formBackColor = QColor(223, 222, 205);
    setBounds(QRect(bounds().topLeft(), picture(QStringLiteral("Image1"))->size()));
    program.appDir = LibraryPaths::appDirFrom(QDir::currentPath());
    openLibrary();
    StyleSheet::generate(*m_library, program.styleSheetPath);
}

void TmainForm::openLibrary()
{
    m_library = Library::open(LibraryPaths::databaseFile(context().appDir));
    context().library = m_library.get();
    m_searchIndex = std::make_unique<SearchIndex>(*m_library);
    context().searchIndex = m_searchIndex.get();
    m_searchIndex->start();
}

void TmainForm::FormActivate()
{
    // Closing the menu with the platform's close command closed the connection; a menu
    // brought back without one would fail at its first button.
    if (!m_library)
        openLibrary();
    context().windows.themeUnitForm->load(this);
}

void TmainForm::FormClose()
{
    context().searchIndex = nullptr;
    m_searchIndex.reset();
    context().library = nullptr;
    m_library.reset();
}

void TmainForm::SaveToFile(const QString &fileName, const QByteArray &text)
{
    StyleSheet::saveToFile(fileName, text);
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

void TmainForm::Image4Click() { openGallery(MediaKind::Film); }
void TmainForm::Image5Click() { openGallery(MediaKind::Sound); }
void TmainForm::Image6Click() { openGallery(MediaKind::Photo); }

void TmainForm::Image9Click()
{
    context().navigator->reopen(context().windows.searchForm);
}

void TmainForm::Image10Click()
{
    context().navigator->endProgram();
}
