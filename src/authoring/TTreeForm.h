#pragma once

#include <functional>

#include <QList>

#include "store/MediaKind.h"
#include "widgets/ProgramWindow.h"

class QMenu;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TAddNodeForm;
class TEditNodeForm;

// The subject tree editor: the subjects of one kind as a tree, right to left, with "Root"
// standing for the top level and the top-level subjects beside it. Subjects are added below the
// selected node, renamed and deleted; every change is one transaction, and a change the library
// refuses is said in Persian and leaves the table as it was. Closing asks the browser that
// opened the editor to read its subject tree again.
class TTreeForm : public ProgramWindow
{
    Q_OBJECT
public:
    explicit TTreeForm(ProgramContext &context);

    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent *event) override;
    // A kind button: its kind becomes mediaKind and the tree is built again.
    void JvRadioButtonClick(MediaKind kind);
    void Image2Click();
    void Image3Click();
    void Image4Click();
    void Image5Click();
    void TreeView1ContextPopup(const QPoint &position);

    // Applies the skin and fills the tree from the subject table of mediaKind, read once.
    void buildTree();

protected:
    QWidget *createControl(const ControlEntry &entry, QWidget *parent) override;

private:
    // The one selected node; none when nothing, or more than one, is selected.
    QTreeWidgetItem *selectedNode() const;
    static bool isRoot(const QTreeWidgetItem *node);
    static qint64 subjectIdOf(const QTreeWidgetItem *node);
    // Says so and returns true when the library cannot be written.
    bool refusedAsReadOnly();
    // Runs one change of the table; on failure says why and returns false, else builds the tree.
    bool change(const std::function<void()> &statement);
    TAddNodeForm *addDialog() const;
    TEditNodeForm *editDialog() const;

    QTreeWidget *m_tree = nullptr;
    QMenu *m_popup = nullptr;
    QList<QRadioButton *> m_kindButtons;
    // Whether this showing has said that the library cannot be written.
    bool m_writeRefusalTold = false;
};
