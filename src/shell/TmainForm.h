#pragma once

#include <memory>

#include "store/MediaKind.h"
#include "widgets/ProgramWindow.h"

class QContextMenuEvent;
class QDialog;
class QMenu;
class SearchIndex;

// The main menu: the hub from which the book list, the media browser and the search window
// are reached. It opens and closes the library connection and owns the program font.
class TmainForm : public ProgramWindow
{
    Q_OBJECT
public:
    explicit TmainForm(ProgramContext &context);
    ~TmainForm() override;

    // Start-up: list colour, size, appDir, the connection, the generated style sheet (kept in
    // memory: reading a library needs no writable folder).
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

    void Image3Click();
    void Image4Click();
    void Image5Click();
    void Image6Click();
    void Image9Click();
    void Image10Click();

protected:
    // A right click on the background opens the authoring menu, when there is one.
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The preparers' menu, made only with --authoring: without it nothing reaches these roads.
    void buildAuthoringMenu();
    void showAuthoringMenu(const QPoint &globalPosition);
    void showAuthoringMenuFromKeyboard();
    void newStyleChosen();
    void editStyleChosen();
    void exportChosen();
    void cdItemsChosen();
    // Starts the skin designer on the window in front.
    void designChosen();
    // An item's road; a statement the library refuses is said, and the program goes on.
    void runAuthoringItem(void (TmainForm::*item)());
    // Runs a question of the authoring menu to its end; the main menu has the keyboard again.
    int runDialog(QDialog &dialog);
    // False, with the reason said, while start-up has handed out no style editor.
    bool styleEditorPresent();

    // Opens the connection on the library in appDir and starts its search index; the close
    // handler closes both.
    void openLibrary();
    void closeLibrary();

    void openGallery(MediaKind kind);
    // Starts the search index on the open connection, unless it is running.
    void startSearchIndex();

    // Built in the background from the start, so that searches are quick by the time they
    // come; it lives on the connection and goes before it.
    std::unique_ptr<SearchIndex> m_searchIndex;
    QMenu *m_authoringMenu = nullptr;
};
