#pragma once

#include <QDialog>
#include <QMap>

#include "store/CdSelectionQueries.h"
#include "store/MediaKind.h"

class ProgramWindow;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTabWidget;

// The preparer's choice of what a CD carries: a CD id, the whole book collection or not, and
// media items of each kind, checked in lists of their titles. The rows already in Export for
// the CD id show checked; saving writes the difference in one transaction. Its handlers run
// through the owner's guarded edge; a save the library refuses is said, and the dialog stays.
class CdSelectionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CdSelectionDialog(ProgramWindow &owner);

    qint64 cdId() const;
    // What the boxes show now.
    CdSelection shownSelection() const;

private:
    // Runs one of the dialog's handlers at the owner's guarded edge; a statement the library
    // refuses is said.
    void act(void (CdSelectionDialog::*step)());
    void fillItemLists();
    void fillExistingCds();
    // The checks of the CD id in the spin box, as Export holds them; unsaved checks go.
    void showStoredSelection();
    void pickExistingCd();
    void applyFilter();
    void save();

    ProgramWindow &m_owner;
    QSpinBox *m_cdId;
    QComboBox *m_existingCds;
    QCheckBox *m_books;
    QLineEdit *m_filter;
    QTabWidget *m_kinds;
    QMap<MediaKind, QListWidget *> m_items;
    qint64 m_shownCdId = 0; // the CD id whose rows the checks were read from
};
