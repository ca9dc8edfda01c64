#pragma once

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

// What the demo library holds, read from the catalogue compiled into the program
// (content/catalogue.json and the page files beside it).

#include "store/MediaKind.h"

struct DemoSubject
{
    int id = 0;
    int parentId = 0;
    QString title;
};

struct DemoStyle
{
    int id = 0;
    QString title;
    QString format;
};

struct DemoPage
{
    QString title;
    QString content; // an HTML fragment, no <html> or <body>
};

struct DemoBook
{
    int id = 0;
    QString title;
    // A key missing from the catalogue stays a null QVariant and is stored as NULL.
    QVariant author, translator, publisher, year, isbn, description;
    int volumes = 1;
    QString cover; // "jpg", "png" or empty
    QList<int> subjects;
    QList<DemoPage> pages;
};

struct DemoMedia
{
    int id = 0;
    int subjectId = 0;
    QString title;
    QString description;
    QString extension;          // with its dot, as the media tables store it
    bool extensionNull = false; // the column is NULL: the row names no file
    QJsonObject recipe;         // how the generator draws or synthesises the file
};

struct DemoCatalogue
{
    QMap<MediaKind, QList<DemoSubject>> subjects;
    QList<DemoStyle> styles;
    QList<DemoBook> books;
    QMap<MediaKind, QList<DemoMedia>> media; // films, sounds and photos

    // Reads the compiled-in catalogue; throws DemoError when it is malformed.
    static DemoCatalogue load();
};
