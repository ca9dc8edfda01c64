/*
 * Holds every registered cursor in one function-local static hash made on first use; adding an id
 * again replaces its cursor.
 */
#include "imageview/CursorRegistry.h"

QHash<int, QCursor> &CursorRegistry::cursors()
{
    static QHash<int, QCursor> registered;
    return registered;
}

void CursorRegistry::add(int id, const QCursor &cursor)
{
    cursors().insert(id, cursor);
}

bool CursorRegistry::contains(int id)
{
    return cursors().contains(id);
}

QCursor CursorRegistry::cursor(int id)
{
    return cursors().value(id, QCursor(Qt::ArrowCursor));
}
