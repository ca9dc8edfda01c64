#include "TmainForm.h"

#include <QDir>

#include "Library.h"
#include "LibraryPaths.h"
#include "MediaKind.h"
#include "Navigator.h"
#include "PictureControl.h"
#include "ProgramContext.h"
#include "StyleSheet.h"
#include "TthemeUnitForm.h"
#include "WindowButtons.h"

WindowLayout TmainForm::designLayout()
{
    WindowLayout layout{QStringLiteral("mainForm"), QStringLiteral("بسم الله الرحمن الرحيم"), QSize(800, 600), {}};
    layout.controls = {
        ControlSpec::picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
        ControlSpec::picture(QStringLiteral("Image3"), QRect(631, 249, 169, 25), ControlRole::Button, QStringLiteral("کتاب‌ها")),
        ControlSpec::picture(QStringLiteral("Image4"), QRect(631, 274, 169, 25), ControlRole::Button, QStringLiteral("فیلم‌ها")),
        ControlSpec::picture(QStringLiteral("Image5"), QRect(631, 299, 169, 25), ControlRole::Button, QStringLiteral("صداها")),
        ControlSpec::picture(QStringLiteral("Image6"), QRect(631, 324, 169, 25), ControlRole::Button, QStringLiteral("تصاویر")),
        ControlSpec::picture(QStringLiteral("Image9"), QRect(631, 349, 169, 25), ControlRole::Button, QStringLiteral("جستجو")),
        ControlSpec::picture(QStringLiteral("Image10"), QRect(638, 547, 83, 26), ControlRole::Button, QStringLiteral("خروج")),
    };
    layout.controls += WindowButtons::layout(true);
    return layout;
}

TmainForm::TmainForm(ProgramContext &context)
    : ProgramWindow(context, designLayout(), true)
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
    program.styleSheet = StyleSheet::generate(*m_library);
}

void TmainForm::openLibrary()
{
    m_library = Library::open(LibraryPaths::databaseFile(context().appDir));
    context().library = m_library.get();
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

void TmainForm::openGallery(const QString &kind)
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
