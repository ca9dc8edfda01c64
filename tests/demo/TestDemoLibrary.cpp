/*
 * Writes the demo library once into a temporary folder and opens its database, then checks the
 * result from many sides. The checks cover subject trees, book rows and pages, styles, covers,
 * photos, sounds and films, Persian text, the blank page, total size, rewriting, and failure on an
 * unusable path. The helpers rows and count run SQL through Library::query, while readAll,
 * folderSize and isValidIsbn13 inspect files and ISBNs. RIFF media are parsed with readRiff, and
 * GStreamer command-line tools are run when found. All tests share m_library;
 * writingAgainReplacesTheDatabase closes and reopens it, so later tests see the rewritten
 * database.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "demo/DemoLibrary.h"
#include "demo/RiffReader.h"
#include "store/Library.h"
#include "demo/DemoError.h"
#include "store/LibraryPaths.h"
#include "store/MediaKind.h"

namespace {

// Collects the first columns values of every result row; a query that fails yields no rows,
// because next() returns false.
QList<QVariantList> rows(const Library &library, const QString &sql, int columns)
{
    QList<QVariantList> result;
    QSqlQuery query = library.query(sql);
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i));
        result.append(row);
    }
    return result;
}

int count(const Library &library, const QString &sql)
{
    // value(0) on an empty list gives an empty QVariantList and then an invalid QVariant, so a
    // query with no rows counts as 0.
    return rows(library, sql, 1).value(0).value(0).toInt();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives empty bytes, not an error; callers then fail on their
    // content checks.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Checks an ISBN-13: digits are weighted 1, 3, 1, 3… and the sum must be a multiple of 10. For
// example, 978-0-306-40615-7 sums to 100.
bool isValidIsbn13(const QString &isbn)
{
    QString digits = isbn;
    // Hyphens are dropped so formatted and plain ISBNs both pass; any other separator fails the
    // length or digit test.
    digits.remove(u'-');
    if (digits.size() != 13)
        return false;
    int sum = 0;
    for (int i = 0; i < 13; ++i) {
        if (!digits[i].isDigit())
            return false;
        // i % 2 is 1 at odd positions, which gives them weight 3.
        sum += digits[i].digitValue() * (i % 2 ? 3 : 1);
    }
    return sum % 10 == 0;
}

// Sums file sizes recursively; directory entries themselves add nothing.
qint64 folderSize(const QString &path)
{
    qint64 total = 0;
    for (const QFileInfo &entry : QDir(path).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        total += entry.isDir() ? folderSize(entry.filePath()) : entry.size();
    return total;
}

} // namespace

class TestDemoLibrary : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void subjectTreesAreDeepAndWhole_data();
    void subjectTreesAreDeepAndWhole();
    void booksCoverTheCasesReadersMeet();
    void titlesUseBothLetterFormsAndPersianInitials();
    void bookDetailsLookReal();
    void pagesAreStyledFragments();
    void pageOrderComesFromPriority();
    void coversDecode();
    void photosDecodeInEveryFormat();
    void soundsComeInSeveralFormats();
    void filmsAreValidMotionJpegAvi();
    void longFilmIsWebm();
    void rowsWithoutAFileOrAName();
    void gstreamerReadsEveryFormat();
    void mediaTitlesAndDescriptionsArePersian();
    void blankPageLinksTheGeneratedStyleSheet();
    void libraryStaysSmall();
    void writingAgainReplacesTheDatabase();
    void unwritableFolderIsReported();

private:
    // Holds the written library for the whole run and is deleted with its contents when the test
    // object goes away.
    QTemporaryDir m_dir;
    std::unique_ptr<Library> m_library;
    qint64 m_writeMilliseconds = 0;
};

void TestDemoLibrary::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QElapsedTimer timer;
    timer.start();
    // The write is timed and the folder measured, so every run logs how long the write took and
    // how large the library is.
    DemoLibrary::write(m_dir.path());
    m_writeMilliseconds = timer.elapsed();
    qInfo("demo library written in %lld ms, %lld bytes", m_writeMilliseconds, folderSize(m_dir.path()));
    // The database is opened once after writing, and every test reads through this connection.
    m_library = Library::open(LibraryPaths::databaseFile(m_dir.path()));
}

void TestDemoLibrary::cleanupTestCase()
{
    // The connection is released before the temporary folder is deleted along with the test
    // object.
    m_library.reset();
}

void TestDemoLibrary::subjectTreesAreDeepAndWhole_data()
{
    QTest::addColumn<MediaKind>("kind");
    QTest::newRow("books") << MediaKind::Books;
    QTest::newRow("films") << MediaKind::Film;
    QTest::newRow("sounds") << MediaKind::Sound;
    QTest::newRow("photos") << MediaKind::Photo;
}

void TestDemoLibrary::subjectTreesAreDeepAndWhole()
{
    QFETCH(MediaKind, kind);
    // The same checks run on each kind's subject table: titles are Persian, ids are positive, and
    // every parent chain ends at 0.
    const QString table = MediaKinds::subjectTable(kind);
    QHash<int, int> parents;
    for (const QVariantList &row :
         rows(*m_library, QStringLiteral("select id, parent_id, title from %1").arg(table), 3)) {
        QVERIFY(row[2].toString().trimmed().size() > 1);
        QVERIFY2(row[2].toString().contains(QRegularExpression(QStringLiteral("[\\x{0600}-\\x{06FF}]"))),
                 "subject titles are Persian");
        QVERIFY(row[0].toInt() > 0);
        // Maps id to parent id, where a parent of 0 marks a top-level subject.
        parents.insert(row[0].toInt(), row[1].toInt());
    }
    QVERIFY(parents.size() >= 8);
    int deepest = 0;
    for (auto it = parents.begin(); it != parents.end(); ++it) {
        int depth = 1;
        // Walks up from each subject; a parent missing from the map fails, and the cap of 20 stops
        // a cycle. Example: 5→3→1→0 gives depth 3.
        for (int parent = it.value(); parent != 0; parent = parents.value(parent, 0)) {
            QVERIFY2(parents.contains(parent), "every subject is reachable from the top level");
            QVERIFY(++depth < 20);
        }
        deepest = std::max(deepest, depth);
    }
    QVERIFY(deepest >= 3);
    // Books are linked to subjects through book_subjects, which booksCoverTheCasesReadersMeet
    // checks against Tree.
    if (kind != MediaKind::Books) {
        // Every item sits in a subject of its own kind's tree.
        const QString sql = QStringLiteral("select count(*) from %1 where subject_id not in (select id from %2)")
                                .arg(MediaKinds::itemTable(kind), table);
        QCOMPARE(count(*m_library, sql), 0);
    }
}

void TestDemoLibrary::booksCoverTheCasesReadersMeet()
{
    const Library &db = *m_library;
    // Each threshold asks for enough rows of one case: translated books, jpg and png covers, no
    // cover, no pages in book_index, and two or more subjects.
    QVERIFY(count(db, QStringLiteral("select count(*) from book_info")) >= 30);
    QVERIFY(count(db, QStringLiteral("select count(*) from book_info where translator <> ''")) >= 2);
    QVERIFY(count(db, QStringLiteral("select count(*) from book_info where pic1 = 'jpg'")) >= 3);
    QVERIFY(count(db, QStringLiteral("select count(*) from book_info where pic1 = 'png'")) >= 3);
    QVERIFY(count(db, QStringLiteral("select count(*) from book_info where pic1 = '' or pic1 is null")) >= 3);
    QVERIFY(count(db, QStringLiteral("select count(*) from book_info where id not in (select book_id from book_index)"))
            >= 3);
    QVERIFY(count(db,
                  QStringLiteral(
                      "select count(*) from (select book_id from book_subjects group by book_id having count(*) >= 2)"))
            >= 3);
    QVERIFY2(
        count(db, QStringLiteral("select count(*) from book_info where id not in (select book_id from book_subjects)"))
            >= 1,
        "a book filed under no subject is found only alphabetically");
    // Every subject link of a book must name an existing row of Tree.
    QCOMPARE(
        count(db, QStringLiteral("select count(*) from book_subjects where subject_id not in (select id from Tree)")),
        0);
    QCOMPARE(count(db, QStringLiteral("select count(*) from book_info where title is null")), 0);
    QVERIFY(count(db, QStringLiteral("select count(*) from book_index")) >= 40);
}

void TestDemoLibrary::titlesUseBothLetterFormsAndPersianInitials()
{
    const QList<QVariantList> books = rows(*m_library, QStringLiteral("select title from book_info"), 1);
    QString all;
    QSet<QChar> initials;
    for (const QVariantList &row : books) {
        const QString title = row[0].toString();
        all += title;
        // Only the first character is collected, for the check on initial letters.
        initials.insert(title.at(0));
    }
    // Titles must hold both the Arabic and the Persian code points for yeh and kaf, so both letter
    // forms appear in the data.
    QVERIFY2(all.contains(QChar(0x064A)) && all.contains(QChar(0x0643)), "Arabic yeh and kaf");
    QVERIFY2(all.contains(QChar(0x06CC)) && all.contains(QChar(0x06A9)), "Persian yeh and keheh");
    for (const char16_t letter : {u'پ', u'چ', u'ژ', u'گ'})
        QVERIFY2(initials.contains(QChar(letter)), "a title for each letter that only Persian has");
    const QString pages =
        rows(*m_library, QStringLiteral("select group_concat(content, ' ') from book_index"), 1)[0][0].toString();
    // The same word is looked for twice, spelled once with Arabic kaf and once with Persian keheh.
    QVERIFY(pages.contains(QStringLiteral("كاغذ")));
    QVERIFY(pages.contains(QStringLiteral("کاغذ")));
}

void TestDemoLibrary::bookDetailsLookReal()
{
    const QList<QVariantList> books =
        rows(*m_library, QStringLiteral("select pub_year, isbn, vol_num, author from book_info"), 4);
    int withIsbn = 0;
    for (const QVariantList &row : books) {
        const QString year = row[0].toString();
        // An empty year is allowed, but a year that is present must fall in the stated range.
        if (!year.isEmpty()) {
            QVERIFY2(year.toInt() >= 1300 && year.toInt() <= 1410, qPrintable(year)); // solar years
        }
        if (!row[1].toString().isEmpty()) {
            QVERIFY2(isValidIsbn13(row[1].toString()), qPrintable(row[1].toString()));
            ++withIsbn;
        }
        // Every book needs a volume number of at least 1.
        QVERIFY(row[2].toInt() >= 1);
    }
    QVERIFY(withIsbn >= 25);
    // No ISBN may repeat among the books that have one; empty ISBNs are left out of the grouping.
    QCOMPARE(count(*m_library,
                   QStringLiteral("select count(*) from (select isbn from book_info where isbn <> '' group by isbn "
                                  "having count(*) > 1)")),
             0);
}

void TestDemoLibrary::pagesAreStyledFragments()
{
    QSet<QString> classes;
    // A style row with id N becomes the class name classN that pages refer to.
    for (const QVariantList &row : rows(*m_library, QStringLiteral("select id from styles"), 1))
        classes.insert(QStringLiteral("class") + row[0].toString());
    QVERIFY(classes.size() >= 4);
    // The whole attribute value is captured, so a value listing two classes would match no style
    // name.
    const QRegularExpression used(QStringLiteral("class=\"([^\"]*)\""));
    QSet<QString> seen;
    QString corpus;
    for (const QVariantList &row : rows(*m_library, QStringLiteral("select id, title, content from book_index"), 3)) {
        const QString content = row[2].toString();
        QVERIFY(!row[1].toString().isEmpty());
        QVERIFY2(!content.contains(QStringLiteral("<html"), Qt::CaseInsensitive)
                     && !content.contains(QStringLiteral("<body"), Qt::CaseInsensitive),
                 "a page is a fragment that goes into the blank page's body");
        // Each page must run past 600 characters; its title is printed on failure.
        QVERIFY2(content.size() > 600, qPrintable(row[1].toString()));
        for (auto match = used.globalMatch(content); match.hasNext();) {
            const QString name = match.next().captured(1);
            QVERIFY2(classes.contains(name), qPrintable(name));
            seen.insert(name);
        }
        corpus += content;
    }
    QCOMPARE(seen, classes); // every style is shown somewhere
    // Taken together, the pages must use headings, both list kinds, a table and a styled span.
    for (const char *tag : {"<h2>", "<h3", "<ul>", "<ol>", "<table", "<span class="})
        QVERIFY2(corpus.contains(QLatin1String(tag)), tag);
}

void TestDemoLibrary::pageOrderComesFromPriority()
{
    int booksWhoseIdsRunBackwards = 0;
    // For each book with pages, the pages are read in priority order and their ids collected.
    for (const QVariantList &book : rows(*m_library, QStringLiteral("select distinct book_id from book_index"), 1)) {
        QList<int> ids;
        QSqlQuery pages = m_library->query(
            QStringLiteral("select id, priority from book_index where book_id = ? order by priority"), {book[0]});
        QSet<int> priorities;
        while (pages.next()) {
            ids.append(pages.value(0).toInt());
            QVERIFY2(!priorities.contains(pages.value(1).toInt()), "priorities differ within a book");
            priorities.insert(pages.value(1).toInt());
        }
        QList<int> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        // A book counts when priority order differs from id order, as with ids 7, 3, 5 against
        // sorted 3, 5, 7; single-page books never count.
        if (ids.size() > 1 && ids != sorted)
            ++booksWhoseIdsRunBackwards;
    }
    QVERIFY2(booksWhoseIdsRunBackwards >= 2, "some books list pages in an order their ids do not give");
}

void TestDemoLibrary::coversDecode()
{
    int covers = 0;
    for (const QVariantList &book : rows(*m_library, QStringLiteral("select id, pic1 from book_info"), 2)) {
        // A book with no cover extension must get an empty cover path from coverFile.
        const QString file = LibraryPaths::coverFile(m_dir.path(), book[0].toString(), book[1].toString());
        if (book[1].toString().isEmpty()) {
            QVERIFY(file.isEmpty());
            continue;
        }
        QImageReader reader(file);
        QVERIFY2(reader.canRead(), qPrintable(file));
        // Qt's reader names the jpg format jpeg, so the stored extension is mapped before
        // comparing.
        QCOMPARE(QString::fromLatin1(reader.format()),
                 book[1].toString() == QLatin1String("jpg") ? QStringLiteral("jpeg") : book[1].toString());
        const QImage cover = reader.read();
        QVERIFY(!cover.isNull());
        QVERIFY(cover.height() > cover.width()); // a book stands upright
        ++covers;
    }
    QVERIFY(covers >= 10);
}

void TestDemoLibrary::photosDecodeInEveryFormat()
{
    QSet<QByteArray> formats;
    QSize largest;
    bool small = false;
    bool wide = false;
    bool tall = false;
    int missing = 0;
    for (const QVariantList &photo :
         rows(*m_library, QStringLiteral("select id, subject_id, extension from Photo_info"), 3)) {
        const QString extension = photo[2].toString();
        QVERIFY2(extension.startsWith(u'.'), "extensions are stored with their dot");
        const QString file = LibraryPaths::mediaFile(m_dir.path(), MediaKind::Photo, photo[1].toLongLong(),
                                                     photo[0].toLongLong(), extension);
        // A missing file is counted rather than failed, and exactly one is expected.
        if (!QFileInfo::exists(file)) {
            ++missing;
            continue;
        }
        QImageReader reader(file);
        QVERIFY2(reader.canRead(), qPrintable(file));
        formats.insert(reader.format());
        QCOMPARE(QString::fromLatin1(reader.format()),
                 extension.mid(1).replace(QStringLiteral("jpg"), QStringLiteral("jpeg")));
        const QSize size = reader.size();
        // QSize() is -1 x -1, with an area of 1, so the first photo larger than one pixel replaces
        // it.
        if (size.width() * size.height() > largest.width() * largest.height())
            largest = size;
        small = small || (size.width() <= 320 && size.height() <= 240);
        // Wide means at least 3:1 and tall at least 1:2, so 900 x 300 is wide and 300 x 600 is
        // tall.
        wide = wide || size.width() >= 3 * size.height();
        tall = tall || size.height() >= 2 * size.width();
        // Decode the very large photo at a tenth, as the viewer does with pictures this size.
        if (size.width() > 4000)
            reader.setScaledSize(size / 10);
        QVERIFY2(!reader.read().isNull(), qPrintable(file + u' ' + reader.errorString()));
    }
    QCOMPARE(formats, (QSet<QByteArray>{"jpeg", "png", "gif", "bmp"}));
    QVERIFY2(largest.width() >= 8000 && largest.height() >= 6000, "one photo of at least 8000 x 6000");
    QVERIFY2(small && wide && tall, "a small photo, a wide one and a tall one");
    QCOMPARE(missing, 1); // one row whose file the library lacks
}

void TestDemoLibrary::soundsComeInSeveralFormats()
{
    const QList<QVariantList> sounds =
        rows(*m_library, QStringLiteral("select id, subject_id, extension from Sound_info"), 3);
    QVERIFY(sounds.size() >= 5);
    QSet<QString> extensions;
    int missing = 0;
    for (const QVariantList &sound : sounds) {
        const QString extension = sound[2].toString();
        const QString file = LibraryPaths::mediaFile(m_dir.path(), MediaKind::Sound, sound[1].toLongLong(),
                                                     sound[0].toLongLong(), extension);
        // Missing files are tallied and checked against the single expected missing row at the
        // end.
        if (!QFileInfo::exists(file)) {
            ++missing;
            continue;
        }
        extensions.insert(extension);
        const QByteArray bytes = readAll(file);
        // Compressed formats are checked only by their container signatures, not decoded.
        if (extension == u".ogg") {
            QVERIFY2(bytes.startsWith("OggS") && bytes.contains("\x01vorbis"), qPrintable(file));
            continue;
        }
        if (extension == u".opus") {
            QVERIFY2(bytes.startsWith("OggS") && bytes.contains("OpusHead"), qPrintable(file));
            continue;
        }
        if (extension == u".flac") {
            QVERIFY2(bytes.startsWith("fLaC"), qPrintable(file));
            continue;
        }
        // ".wav", and the sound whose file is named by its id alone.
        const std::optional<RiffChunk> riff = readRiff(bytes);
        QVERIFY2(riff, qPrintable(file));
        QCOMPARE(riff->listType, QByteArray("WAVE"));
        const RiffChunk *format = riff->child("fmt ");
        const RiffChunk *data = riff->child("data");
        QVERIFY(format && data);
        QCOMPARE(le16(format->data, 0), quint16(1)); // PCM
        const quint32 rate = le32(format->data, 4);
        const quint16 blockAlign = le16(format->data, 12);
        // Byte rate must equal sample rate times block align, e.g. 22050 × 2 = 44100 for 16-bit
        // mono.
        QCOMPARE(le32(format->data, 8), rate * blockAlign);
        QCOMPARE(le16(format->data, 14), quint16(16));
        // Seconds are data bytes over bytes a second, so 88200 bytes at 44100 a second is 2
        // seconds.
        const double seconds = double(data->data.size()) / (rate * blockAlign);
        QVERIFY2(seconds >= 2 && seconds <= 12, qPrintable(file));
        int loudest = 0;
        // Each 16-bit sample is read as signed, so the largest absolute value tells a real tone
        // from near-silence.
        for (qsizetype i = 0; i + 1 < data->data.size(); i += 2)
            loudest = std::max(loudest, std::abs(int(qint16(le16(data->data, i)))));
        QVERIFY2(loudest > 10000, "not silent");
    }
    // The sound stored with an empty extension adds '', which compares equal to QString().
    QCOMPARE(extensions,
             (QSet<QString>{QStringLiteral(".wav"), QStringLiteral(".ogg"), QStringLiteral(".opus"),
                            QStringLiteral(".flac"), QString()}));
    // Exactly one sound row has no file on disk.
    QCOMPARE(missing, 1);
}

void TestDemoLibrary::filmsAreValidMotionJpegAvi()
{
    const QList<QVariantList> films =
        rows(*m_library, QStringLiteral("select id, subject_id, extension from Film_info where extension = '.avi'"), 3);
    QVERIFY(films.size() >= 3);
    for (const QVariantList &film : films) {
        const QString file = LibraryPaths::mediaFile(m_dir.path(), MediaKind::Film, film[1].toLongLong(),
                                                     film[0].toLongLong(), film[2].toString());
        const std::optional<RiffChunk> riff = readRiff(readAll(file));
        QVERIFY2(riff, qPrintable(file));
        QCOMPARE(riff->listType, QByteArray("AVI "));
        const RiffChunk *main = riff->child("hdrl")->child("avih");
        const RiffChunk *movi = riff->child("movi");
        QVERIFY(main && movi && riff->child("idx1"));
        // The frame count in avih must match the number of 00dc chunks actually stored.
        const quint32 frames = le32(main->data, 16);
        QCOMPARE(quint32(movi->all("00dc").size()), frames);
        // Duration is frames times microseconds per frame, so 50 frames at 100000 µs is 5 seconds.
        const double seconds = frames * le32(main->data, 0) / 1e6;
        QVERIFY2(seconds >= 3 && seconds <= 10, qPrintable(file));
        const QImage first = QImage::fromData(movi->all("00dc").constFirst()->data, "JPG");
        QCOMPARE(first.size(), QSize(320, 240));
        const QImage last = QImage::fromData(movi->all("00dc").constLast()->data, "JPG");
        // The first and last frames are compared to show the film is not a still picture.
        QVERIFY2(first != last, "the picture moves");
    }
}

void TestDemoLibrary::longFilmIsWebm()
{
    const QList<QVariantList> films = rows(
        *m_library, QStringLiteral("select id, subject_id, extension from Film_info where extension = '.webm'"), 3);
    QCOMPARE(films.size(), 1);
    const QByteArray bytes = readAll(LibraryPaths::mediaFile(m_dir.path(), MediaKind::Film, films[0][1].toLongLong(),
                                                             films[0][0].toLongLong(), films[0][2].toString()));
    QVERIFY(bytes.startsWith("\x1A\x45\xDF\xA3")); // EBML
    // The webm doctype must appear within the first 64 bytes.
    QVERIFY(bytes.left(64).contains("webm"));
    // The codec ids for VP8 video and Vorbis sound may appear anywhere in the file.
    QVERIFY(bytes.contains("V_VP8"));
    QVERIFY(bytes.contains("A_VORBIS"));
}

void TestDemoLibrary::rowsWithoutAFileOrAName()
{
    // A film whose extension is NULL names no file at all; a sound's file is named by its id alone.
    QCOMPARE(count(*m_library, QStringLiteral("select count(*) from Film_info where extension is null")), 1);
    // An empty extension and a NULL one are different cases, and only the empty one exists among
    // sounds.
    QCOMPARE(count(*m_library, QStringLiteral("select count(*) from Sound_info where extension = ''")), 1);
    QCOMPARE(count(*m_library, QStringLiteral("select count(*) from Sound_info where extension is null")), 0);
}

namespace {

// Seconds of the first "Duration: h:mm:ss.fraction" the discoverer prints.
double discoveredSeconds(const QString &output)
{
    const QRegularExpressionMatch duration =
        QRegularExpression(QStringLiteral("Duration: (\\d+):(\\d+):(\\d+(?:\\.\\d+)?)")).match(output);
    if (!duration.hasMatch())
        return -1;
    return duration.captured(1).toInt() * 3600 + duration.captured(2).toInt() * 60 + duration.captured(3).toDouble();
}

} // namespace

void TestDemoLibrary::gstreamerReadsEveryFormat()
{
    // The discoverer names the streams; without it, a whole playback into fake sinks
    // still shows that the media player's engine decodes every frame and sample.
    const QString discoverer = QStandardPaths::findExecutable(QStringLiteral("gst-discoverer-1.0"));
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (discoverer.isEmpty() && launcher.isEmpty())
        QSKIP("neither gst-discoverer-1.0 nor gst-launch-1.0 is installed");
    // One file of each format, films and sounds.
    struct Sample
    {
        QString file;
        // Set for films, whose output must then name both a video and an audio stream.
        bool video;
    };
    QList<Sample> samples;
    for (MediaKind kind : {MediaKind::Sound, MediaKind::Film}) {
        // min(id) per extension picks one row for each format, and SQLite takes subject_id from
        // that row; NULL extensions name no file and are left out.
        const QString sql = QStringLiteral("select min(id), subject_id, extension from %1 where extension is not null "
                                           "group by extension")
                                .arg(MediaKinds::itemTable(kind));
        for (const QVariantList &row : rows(*m_library, sql, 3)) {
            const QString file = LibraryPaths::mediaFile(m_dir.path(), kind, row[1].toLongLong(), row[0].toLongLong(),
                                                         row[2].toString());
            if (QFileInfo::exists(file))
                samples.append({file, kind == MediaKind::Film});
        }
    }
    // At least seven formats across sounds and films must have a file on disk.
    QVERIFY(samples.size() >= 7);
    double longestFilm = 0;
    for (const Sample &sample : samples) {
        QProcess process;
        if (!discoverer.isEmpty()) {
            process.start(discoverer, {sample.file});
        } else {
            // Without the discoverer, playbin plays the whole file into fakesink outputs, and only
            // the exit code and output are judged.
            process.start(launcher,
                          {QStringLiteral("playbin"),
                           QStringLiteral("uri=") + QUrl::fromLocalFile(sample.file).toString(),
                           QStringLiteral("video-sink=fakesink"), QStringLiteral("audio-sink=fakesink")});
        }
        // Each run gets up to 60 seconds, and a longer run fails the test.
        QVERIFY(process.waitForFinished(60000));
        const QString output = QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, qPrintable(output));
        // Any case-insensitive "error" in stdout or stderr fails the sample, even when the exit
        // code is 0.
        QVERIFY2(!output.contains(QStringLiteral("error"), Qt::CaseInsensitive), qPrintable(output));
        // The launcher prints no duration, so the duration and stream checks need the discoverer.
        if (discoverer.isEmpty())
            continue;
        const double seconds = discoveredSeconds(output);
        QVERIFY2(seconds > 1, qPrintable(output));
        if (sample.video) {
            QVERIFY2(output.contains(QStringLiteral("video")) && output.contains(QStringLiteral("audio")),
                     qPrintable(output));
            longestFilm = std::max(longestFilm, seconds);
        }
    }
    // longestFilm is measured only by the discoverer, so the length check runs only when the
    // discoverer was found.
    if (!discoverer.isEmpty())
        QVERIFY2(longestFilm > 60, "a film longer than a minute, for the 30-second jumps");
}

void TestDemoLibrary::mediaTitlesAndDescriptionsArePersian()
{
    // Three or more consecutive characters in the Arabic block count as Persian text.
    const QRegularExpression persian(QStringLiteral("[\\x{0600}-\\x{06FF}]{3,}"));
    for (MediaKind kind : {MediaKind::Film, MediaKind::Sound, MediaKind::Photo}) {
        const QString sql = QStringLiteral("select title, description from %1").arg(MediaKinds::itemTable(kind));
        for (const QVariantList &row : rows(*m_library, sql, 2)) {
            QVERIFY(row[0].toString().contains(persian));
            QVERIFY(row[1].toString().contains(persian));
            // Every description must run past 30 characters.
            QVERIFY(row[1].toString().size() > 30);
        }
    }
    // A phrase a reader would search for turns up across kinds.
    QVERIFY(count(*m_library, QStringLiteral("select count(*) from Photo_info where description like '%دماوند%'"))
            >= 1);
    QVERIFY(count(*m_library, QStringLiteral("select count(*) from Sound_info where description like '%شور%'")) >= 1);
    QVERIFY(count(*m_library, QStringLiteral("select count(*) from Film_info where description like '%باغ%'")) >= 1);
}

void TestDemoLibrary::blankPageLinksTheGeneratedStyleSheet()
{
    const QByteArray page = readAll(LibraryPaths::blankPage(m_dir.path()));
    QVERIFY(!page.isEmpty());
    const QString text = QString::fromUtf8(page);
    // Re-encoding the decoded text gives back the same bytes only if they were valid UTF-8,
    // because invalid sequences decode to replacement characters.
    QCOMPARE(text.toUtf8(), page); // valid UTF-8
    QVERIFY(text.contains(QStringLiteral("<html dir=\"rtl\"")));
    QVERIFY(text.contains(QStringLiteral("<link rel=\"stylesheet\" href=\"c:/iframe.css\">")));
    QVERIFY(text.contains(QStringLiteral("Noto Naskh Arabic")));
    // The body must be empty apart from whitespace, ready to receive a page fragment.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("<body>\\s*</body>"))));
}

void TestDemoLibrary::libraryStaysSmall()
{
    const qint64 bytes = folderSize(m_dir.path());
    // The whole folder, including the large photo and the films, must stay under 15 MiB.
    QVERIFY2(bytes < 15 * 1024 * 1024, qPrintable(QString::number(bytes)));
}

void TestDemoLibrary::writingAgainReplacesTheDatabase()
{
    // Row counts from these tables must match before and after a second write, so rewriting
    // replaces rows rather than adding to them.
    const QStringList tables{QStringLiteral("Tree"),       QStringLiteral("book_info"),
                             QStringLiteral("book_index"), QStringLiteral("book_subjects"),
                             QStringLiteral("Photo_info"), QStringLiteral("styles")};
    QList<int> before;
    for (const QString &table : tables)
        before.append(count(*m_library, QStringLiteral("select count(*) from %1").arg(table)));
    // The connection is closed before the second write and reopened after it.
    m_library.reset();
    // Removing blank.html first shows that the second write creates it again.
    QVERIFY(QFile::remove(m_dir.filePath(QStringLiteral("blank.html"))));
    DemoLibrary::write(m_dir.path());
    m_library = Library::open(LibraryPaths::databaseFile(m_dir.path()));
    for (qsizetype i = 0; i < tables.size(); ++i)
        QCOMPARE(count(*m_library, QStringLiteral("select count(*) from %1").arg(tables[i])), before[i]);
    QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("blank.html"))));
}

void TestDemoLibrary::unwritableFolderIsReported()
{
    // A plain file named "file" sits where the path needs a folder, so writing to file/library
    // cannot succeed and must throw DemoError.
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY_THROWS_EXCEPTION(DemoError, DemoLibrary::write(dir.filePath(QStringLiteral("file/library"))));
}

QTEST_MAIN(TestDemoLibrary)
#include "TestDemoLibrary.moc"
