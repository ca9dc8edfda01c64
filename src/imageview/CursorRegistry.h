#pragma once

#include <QCursor>
#include <QHash>

// Cursors known by fixed numeric ids for the whole run, registered once at start-up.
class CursorRegistry
{
public:
    static void add(int id, const QCursor &cursor);
    static bool contains(int id);
    // The cursor registered under id; the arrow for an id never registered.
    static QCursor cursor(int id);

private:
    static QHash<int, QCursor> &cursors();
};
