#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "widgets/SkinApplier.h"

class PictureControl;
class ProgramWindow;
class QAction;
class QCheckBox;
class QMenu;
class QMouseEvent;
class QKeyEvent;
class QUndoStack;
class TitleListBox;

// The skin engine: a utility window made once at start-up and never shown. Every full-size
// window hands itself to load() when it is activated; the window's INI file and pictures in
// the theme folder are read again each time, so an edited skin shows at the next activation.
//
// start() turns one window into the skin designer's editing surface: its controls are moved
// with the mouse or the arrow keys, resized with eight handles, given a picture or their
// picture's natural size, and the placement is saved into the window's INI file. Designer mode
// lasts until the program ends.
class TthemeUnitForm : public QWidget, public SkinApplier
{
    Q_OBJECT
public:
    explicit TthemeUnitForm(QWidget *parent = nullptr);

    // The folder holding the theme folder, forward slashes only; recomputed by every load.
    const QString &skinBaseDir() const override { return m_skinBaseDir; }
    // The window most recently skinned; the skin designer works on it.
    ProgramWindow *skinTarget() const { return m_skinTarget; }

    void load(ProgramWindow *window) override;
    // Places skinTarget and every control it owns from the window's INI file, and colours
    // its owner-drawn lists.
    void ReadControlPlacement();
    // Places one control of skinTarget from its INI section.
    void setObjectProperties(QWidget *control);
    // Saves the placement of skinTarget and every control; throws LibraryError when the
    // INI file cannot be written.
    void WriteControlPlacement();

    // Enters designer mode on window. A second entry in one run is refused with a message.
    void start(ProgramWindow *window);
    bool isDesigning() const { return m_designing; }
    QWidget *selectedControl() const { return m_selected; }
    QWidget *node(int index) const { return m_nodes.value(index); }
    QMenu *PopupMenu1() const { return m_popupMenu; }
    QUndoStack *undoStack() const { return m_undoStack; }

    // Asks for a picture file; an empty answer is a cancel. Tests answer it themselves.
    using PictureChooser = std::function<QString(QWidget *parent, const QString &filter)>;
    void setPictureChooser(PictureChooser chooser) { m_choosePicture = std::move(chooser); }
    // Asks for a list's background colour, starting from current; nothing is a cancel. Start-up
    // hands in the colour window; without a picker the colour item is disabled.
    using ColorPicker = std::function<std::optional<QColor>(QWidget *parent, const QColor &current)>;
    void setColorPicker(ColorPicker picker) { m_pickColor = std::move(picker); }
    // How the designer ends the program: the Navigator's end by default.
    void setProgramEnd(std::function<void()> end) { m_endProgram = std::move(end); }

    // The menu's actions, also reached by keys.
    void N1Click();  // change picture
    void N2Click();  // natural size
    void N8Click();  // save as: the skin's name added to the library (a hidden item)
    void N10Click(); // background colour of an owner-drawn list
    bool N3Click();  // save; false, after saying so, when the INI file could not be written
    void N7Click();  // save and exit
    void N6Click();  // exit without saving

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString iniFile() const;
    void applyPicture(PictureControl *control);

    void CreateNodes();
    void PositionNodes(QWidget *control);
    void SetNodesVisible(bool visible);
    void CreatePopupMenu();
    void PopupMenu1Popup();
    // The selected control when it is an owner-drawn list, whose colour the skin sets.
    TitleListBox *colourableList() const;
    void makeEditable(QWidget *control);
    QWidget *editableOf(QObject *watched) const;

    bool controlEvent(QWidget *control, QEvent *event);
    void ControlMouseDown(QWidget *control, QMouseEvent *event);
    void ControlMouseMove(QWidget *control, QMouseEvent *event);
    void ControlMouseUp(QWidget *control, QMouseEvent *event);
    bool nodeEvent(int index, QEvent *event);
    bool FormKeyDown(QKeyEvent *event);
    void FormClick();
    void FormClose();
    // A finished move or resize of control from before, as one step of the undo history.
    void recordBounds(QWidget *control, const QRect &before);
    void endDrag();

    QString m_skinBaseDir;
    ProgramWindow *m_skinTarget = nullptr;

    bool m_designing = false;
    bool m_moving = false;
    bool m_resizing = false;
    bool m_windowPressed = false;
    int m_resizingNode = -1;
    QPoint m_lastCursor;
    QRect m_boundsAtPress;
    QList<QWidget *> m_nodes;
    QPointer<QWidget> m_selected;
    // Each watched widget and the editable control it belongs to (a list's viewport, say).
    QHash<QObject *, QWidget *> m_editable;
    QCheckBox *m_chkPositionRunTime = nullptr;
    QMenu *m_popupMenu = nullptr;
    QAction *m_changePicture = nullptr;
    QAction *m_backgroundColor = nullptr;
    QUndoStack *m_undoStack = nullptr;
    PictureChooser m_choosePicture;
    ColorPicker m_pickColor;
    // Lists given a colour in the designer; saved as their "Color" key with the placement.
    QHash<QWidget *, QColor> m_listColors;
    std::function<void()> m_endProgram;
};
