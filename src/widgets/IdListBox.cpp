/*
 * Made hidden at once, so the list of ids is never shown.
 */
#include "widgets/IdListBox.h"

IdListBox::IdListBox(QWidget *parent)
    : QWidget(parent)
{
    hide();
}
