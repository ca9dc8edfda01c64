#pragma once

#include <functional>

#include <QByteArray>
#include <QColor>
#include <QString>

#include "logic/NavigationState.h"
#include "store/LibraryConnection.h"

class ItemStepper;
class Navigator;
class ProgramWindow;
class QWidget;
class SearchIndex;
class SkinApplier;
class StyleEditor;
class SubjectBrowser;
class TthemeUnitForm;
class WindowButtons;

// The program's windows, created once at start-up in this order.
struct ProgramWindows
{
    ProgramWindow *zeroForm = nullptr;
    ProgramWindow *mainForm = nullptr;
    ProgramWindow *TreeForm = nullptr;
    ProgramWindow *EditNodeForm = nullptr;
    ProgramWindow *AddNodeForm = nullptr;
    ProgramWindow *alphabetListForm = nullptr;
    ProgramWindow *pageForm2 = nullptr;
    ProgramWindow *AddCssForm = nullptr;
    ProgramWindow *filmViewForm = nullptr;
    ProgramWindow *pageForm1 = nullptr;
    ProgramWindow *photoPreviewForm = nullptr;
    ProgramWindow *startExportForm = nullptr;
    ProgramWindow *searchForm = nullptr;
    ProgramWindow *galleryForm = nullptr;
    TthemeUnitForm *themeUnitForm = nullptr;
    ProgramWindow *saveAsForm = nullptr;
};

// What the windows share: handed to each window when it is created.
struct ProgramContext
{
    Navigator *navigator = nullptr;
    SkinApplier *skin = nullptr; // the skin engine, set when it is made at start-up
    WindowButtons *windowButtons = nullptr;
    NavigationState nav;
    ProgramWindows windows;
    // The library connection, opened and closed by the main window. Windows read through
    // library(), which opens it again if it was closed since.
    LibraryConnection connection;
    SearchIndex *searchIndex = nullptr; // the library's search index; null while none runs
    QColor formBackColor;               // background of the owner-drawn lists
    QString appDir;                     // the current directory with backslashes
    QString libraryFolder;              // the same folder as the system names it, "\" in a name kept
    QString executablePath;             // where the skin, media files and the blank page are found
    QByteArray styleSheet;              // the generated style sheet the pages link as "c:/iframe.css"
    bool authoring = false;             // show the hidden authoring buttons

    // The error handler, told the message of every failure a window's handler threw; the
    // backdrop installs its own. Until then the message goes to the console.
    std::function<void(const QString &message)> failureHandler;

    // What windows ask of each other, handed out by start-up to the windows that own the lists.
    ItemStepper *mediaItems = nullptr;      // the media browser's items, stepped by the photo viewer
    SubjectBrowser *bookBrowser = nullptr;  // the book browser's subject tree
    SubjectBrowser *mediaBrowser = nullptr; // the media browser's subject tree
    StyleEditor *styleEditor = nullptr;     // the style sheet editor, opened from the authoring menu
    // The browser the tree editor was opened from; null for none.
    SubjectBrowser *subjectBrowser(TreeCaller caller) const;

    // The open library; throws LibraryError when it cannot be opened.
    const Library &library() { return connection.library(); }
};
