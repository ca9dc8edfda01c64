/*
 * Loads the demo's catalogue from JSON and page text files built into the program's resources
 * under ":/demo/". load() reads catalogue.json and fills in the subject lists for each media kind,
 * the media items of Film, Sound and Photo, the styles and the books. Each book's pages are read
 * as separate resource files while the book is parsed. A missing resource or malformed JSON throws
 * DemoError. A missing or mistyped field does not throw; it falls back to Qt's defaults, 0 or
 * empty text.
 */
#include "demo/DemoCatalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "demo/DemoError.h"
#include "store/MediaKind.h"

namespace {

QByteArray resource(const QString &name)
{
    // A name such as "pages/…" resolves under ":/demo/".
    QFile file(QStringLiteral(":/demo/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw DemoError(QStringLiteral("The demo content '%1' is missing from the program").arg(name));
    return file.readAll();
}

QVariant optionalText(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // Absent and JSON null both give a null QVariant, so the column stays NULL. A value that is
    // not a string gives empty text.
    return value.isUndefined() || value.isNull() ? QVariant() : QVariant(value.toString());
}

QList<DemoSubject> subjectsFrom(const QJsonArray &rows)
{
    QList<DemoSubject> subjects;
    for (const QJsonValue &row : rows) {
        const QJsonArray cells = row.toArray();
        // Rows are positional arrays. A missing cell reads as 0 or empty text.
        subjects.append({cells.at(0).toInt(), cells.at(1).toInt(), cells.at(2).toString()});
    }
    return subjects;
}

QList<DemoStyle> stylesFrom(const QJsonArray &rows)
{
    QList<DemoStyle> styles;
    for (const QJsonValue &row : rows) {
        const QJsonArray cells = row.toArray();
        styles.append({cells.at(0).toInt(), cells.at(1).toString(), cells.at(2).toString()});
    }
    return styles;
}

QList<DemoPage> pagesFrom(const QJsonArray &rows)
{
    QList<DemoPage> pages;
    for (const QJsonValue &row : rows) {
        const QJsonArray cells = row.toArray();
        const QString file = QStringLiteral("pages/") + cells.at(1).toString();
        // One missing page file throws and stops the whole load.
        pages.append({cells.at(0).toString(), QString::fromUtf8(resource(file)).trimmed()});
    }
    return pages;
}

DemoBook bookFrom(const QJsonObject &object)
{
    DemoBook book;
    book.id = object.value(QLatin1String("id")).toInt();
    book.title = object.value(QLatin1String("title")).toString();
    book.author = optionalText(object, "author");
    book.translator = optionalText(object, "translator");
    book.publisher = optionalText(object, "publisher");
    book.year = optionalText(object, "year");
    book.isbn = optionalText(object, "isbn");
    book.description = optionalText(object, "description");
    // Without a number under "volumes", a book has one volume.
    book.volumes = object.value(QLatin1String("volumes")).toInt(1);
    book.cover = object.value(QLatin1String("cover")).toString();
    for (const QJsonValue &subject : object.value(QLatin1String("subjects")).toArray())
        book.subjects.append(subject.toInt());
    book.pages = pagesFrom(object.value(QLatin1String("pages")).toArray());
    return book;
}

DemoMedia mediaFrom(const QJsonObject &object)
{
    DemoMedia item;
    item.id = object.value(QLatin1String("id")).toInt();
    item.subjectId = object.value(QLatin1String("subject")).toInt();
    item.title = object.value(QLatin1String("title")).toString();
    item.description = object.value(QLatin1String("description")).toString();
    // A null extension stays null: the row then names no file at all.
    const QJsonValue extension = object.value(QLatin1String("extension"));
    // An absent extension is not null: it leaves extensionNull false and becomes empty text below.
    item.extensionNull = extension.isNull();
    item.extension = extension.toString();
    if (item.extension.isNull())
        item.extension = QLatin1String(""); // an empty extension is stored as empty text, not NULL
    item.recipe = object.value(QLatin1String("recipe")).toObject();
    return item;
}

} // namespace

DemoCatalogue DemoCatalogue::load()
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(resource(QStringLiteral("catalogue.json")), &error);
    // Only a parse error gives a null document. A top-level array passes, and object() then
    // returns an empty object, giving an empty catalogue.
    if (document.isNull())
        throw DemoError(QStringLiteral("The demo catalogue is malformed: ") + error.errorString());
    const QJsonObject root = document.object();

    DemoCatalogue catalogue;
    const QJsonObject subjects = root.value(QLatin1String("subjects")).toObject();
    // Book subjects sit under "Tree". The other kinds use the kind's name, the same key as their
    // item list.
    catalogue.subjects.insert(MediaKind::Books, subjectsFrom(subjects.value(QLatin1String("Tree")).toArray()));
    for (MediaKind kind : {MediaKind::Film, MediaKind::Sound, MediaKind::Photo}) {
        catalogue.subjects.insert(kind, subjectsFrom(subjects.value(MediaKinds::name(kind)).toArray()));
        // operator[] creates the entry, so each of the three kinds has a media list even when the
        // JSON has no items for it.
        QList<DemoMedia> &items = catalogue.media[kind];
        for (const QJsonValue &item : root.value(MediaKinds::name(kind)).toArray())
            items.append(mediaFrom(item.toObject()));
    }
    catalogue.styles = stylesFrom(root.value(QLatin1String("styles")).toArray());
    for (const QJsonValue &book : root.value(QLatin1String("books")).toArray())
        catalogue.books.append(bookFrom(book.toObject()));
    return catalogue;
}
