#pragma once

#include <QDialog>
#include <QList>

#include "store/StyleQueries.h"

class QTreeWidget;

// Which style to edit: the library's styles by title, with the class number pages use.
class StylePickerDialog : public QDialog
{
    Q_OBJECT
public:
    StylePickerDialog(const QList<StyleRecord> &styles, QWidget *parent);

    // The chosen style's id as decimal text; empty while none is chosen.
    QString chosenStyleId() const;

private:
    QTreeWidget *m_styles;
};
