#pragma once

#include <QDialog>
#include <QList>

#include "store/ExportQueries.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// What an export writes and where: one of the CD ids present in Export, and an existing
// folder, asked through FolderQuestion.
class ExportTargetDialog : public QDialog
{
    Q_OBJECT
public:
    ExportTargetDialog(const QList<ExportCd> &cds, const QString &folder, QWidget *parent);

    qint64 cdId() const;
    QString folder() const;

private:
    void askFolder();
    // The export writes into the folder and creates nothing above it: it has to be there.
    void updateAcceptable();

    QComboBox *m_cds;
    QLineEdit *m_folder;
    QPushButton *m_accept;
};
