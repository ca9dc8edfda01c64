/*
 * Writes the demo library into a folder. write() checks for a graphical application, creates the
 * folder, loads the compiled-in catalogue, creates "info.dat" and fills it through DemoDatabase,
 * and then writes the blank page, covers, photos, sounds and films in that order. Every file goes
 * through saveBytes, so folders are made on demand and a failed write throws DemoError with the
 * path. Media rows that are meant to lack a file are skipped. Pictures are encoded by their
 * suffix, sounds are rendered to WAV, and films are built as motion-JPEG AVI with sound cut frame
 * by frame; MediaEncoder then converts any extension it accepts.
 */
#include "demo/DemoLibrary.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>

#include "demo/AviWriter.h"
#include "demo/CoverPainter.h"
#include "demo/DemoCatalogue.h"
#include "demo/DemoDatabase.h"
#include "demo/FilmPainter.h"
#include "demo/GifWriter.h"
#include "demo/MediaEncoder.h"
#include "demo/PhotoPainter.h"
#include "demo/SoundSynth.h"
#include "demo/WavWriter.h"
#include "store/Library.h"
#include "demo/DemoError.h"
#include "store/MediaKind.h"

namespace {

// Creates the parent folders first, then writes through QSaveFile, which replaces the target only
// on commit, so a failed or short write leaves any earlier file as it was and throws with the
// path.
void saveBytes(const QString &fileName, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        throw DemoError(QStringLiteral("Cannot create the folder of '%1'").arg(fileName));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DemoError(QStringLiteral("Cannot write '%1': %2").arg(fileName, file.errorString()));
}

// Encodes a picture in the format its file suffix names. Palette pictures stay 8-bit,
// which the BMP writer keeps.
QByteArray encode(const QImage &image, const QString &suffix, int quality)
{
    // The suffix is lowered so that "JPG" and "jpg" pick the same writer; GIF goes to the
    // program's own encoder, and every other format goes to Qt's image writers.
    const QString format = suffix.toLower();
    if (format == QLatin1String("gif"))
        return GifWriter::gif(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format.toLatin1());
    writer.setQuality(quality);
    if (format == QLatin1String("jpg"))
        writer.setOptimizedWrite(true);
    if (!writer.write(image))
        throw DemoError(QStringLiteral("Cannot encode a demo picture as %1: %2").arg(format, writer.errorString()));
    return bytes;
}

QString suffixOf(const QString &extension)
{
    // ".png" becomes "png"; an extension without a dot is returned as it is.
    return extension.startsWith(u'.') ? extension.mid(1) : extension;
}

// Rows whose file the library lacks on purpose, to show how the viewers cope.
bool fileMissing(const DemoMedia &item)
{
    return item.recipe.value(QLatin1String("missing")).toBool() || item.extensionNull;
}

QString mediaPath(const QString &dir, MediaKind kind, const DemoMedia &item)
{
    // With dir "/lib", subject 3, id 17 and extension ".jpg" this gives "/lib/<media
    // folder>/3/17.jpg"; each later arg fills the lowest placeholder left, %3, then %4, then %5.
    return QStringLiteral("%1/%2/%3/%4%5")
        .arg(dir, MediaKinds::mediaFolder(kind))
        .arg(item.subjectId)
        .arg(item.id)
        .arg(item.extension);
}

void writeCovers(const QString &dir, const DemoCatalogue &catalogue)
{
    for (const DemoBook &book : catalogue.books) {
        // A book without a cover format gets no cover file.
        if (book.cover.isEmpty())
            continue;
        // Covers are named by book id alone, with the cover format as suffix, in the folder named
        // after the Photo kind.
        const QString path =
            QStringLiteral("%1/%2/%3.%4").arg(dir, MediaKinds::name(MediaKind::Photo)).arg(book.id).arg(book.cover);
        saveBytes(path, encode(CoverPainter::paint(book), book.cover, 88));
    }
}

void writePhotos(const QString &dir, const DemoCatalogue &catalogue)
{
    for (const DemoMedia &photo : catalogue.media.value(MediaKind::Photo)) {
        if (fileMissing(photo))
            continue;
        QImage image = PhotoPainter::paint(photo.recipe);
        // Recipes marked indexed are reduced to a palette before encoding, so the saved picture
        // keeps 8-bit colour.
        if (photo.recipe.value(QLatin1String("indexed")).toBool())
            image = GifWriter::indexed(image);
        // The very large photo is a smooth drawing: a middling quality keeps it small.
        const int quality = image.width() * image.height() > 4'000'000 ? 80 : 88;
        saveBytes(mediaPath(dir, MediaKind::Photo, photo), encode(image, suffixOf(photo.extension), quality));
    }
}

void writeSounds(const QString &dir, const DemoCatalogue &catalogue)
{
    for (const DemoMedia &sound : catalogue.media.value(MediaKind::Sound)) {
        if (fileMissing(sound))
            continue;
        // Synthesised samples become 16-bit PCM in a WAV; when MediaEncoder takes the extension,
        // that WAV is what it converts, and otherwise the WAV itself is saved.
        const std::vector<qint16> samples = SoundSynth::toPcm16(SoundSynth::render(sound.recipe));
        QByteArray bytes = WavWriter::wave(samples, SoundSynth::kSampleRate);
        if (MediaEncoder::encodes(sound.extension))
            bytes = MediaEncoder::sound(bytes, sound.extension);
        saveBytes(mediaPath(dir, MediaKind::Sound, sound), bytes);
    }
}

// The film's music cut or padded to exactly its length, fading out when cut; music that
// loops is played again and again until the film ends.
std::vector<qint16> soundTrack(const QJsonObject &recipe, size_t length)
{
    // Without notes the film is silent: the empty track makes the AVI carry no audio.
    if (!recipe.contains(QLatin1String("notes")))
        return {};
    std::vector<float> music = SoundSynth::render(recipe);
    // Looping appends copies of the phrase, the last copy cut to fit: a phrase of 3 samples with
    // length 8 grows to 3, then 6, then 8.
    if (recipe.value(QLatin1String("loop")).toBool() && !music.empty()) {
        const size_t phrase = music.size();
        while (music.size() < length)
            music.insert(music.end(), music.begin(),
                         music.begin() + qsizetype(std::min(phrase, length - music.size())));
    }
    // Only music longer than the film fades out. The ramp covers the last half second before the
    // cut, or the whole film if that is shorter, and ends at 0 on the final sample.
    const size_t fade = std::min(length, size_t(SoundSynth::kSampleRate / 2));
    if (music.size() > length) {
        for (size_t i = 0; i < fade; ++i)
            music[length - 1 - i] *= float(i) / float(fade);
    }
    // Pads with silence or drops everything past length, so the track is exactly length samples
    // long.
    music.resize(length, 0.0f);
    return SoundSynth::toPcm16(music);
}

QByteArray motionJpegFilm(const DemoMedia &item)
{
    // Seconds default to 4, which gives 40 frames at 10 a second; the track is exactly perFrame
    // times frames samples long, so every slice below stays inside it.
    const int frames = int(item.recipe.value(QLatin1String("seconds")).toDouble(4) * FilmPainter::kFramesPerSecond);
    const size_t perFrame = size_t(SoundSynth::kSampleRate / FilmPainter::kFramesPerSecond);
    const std::vector<qint16> track = soundTrack(item.recipe, perFrame * size_t(frames));
    // An audio rate of 0 when the track is empty.
    AviWriter avi(FilmPainter::kFrameSize, FilmPainter::kFramesPerSecond, track.empty() ? 0 : SoundSynth::kSampleRate);
    for (int i = 0; i < frames; ++i) {
        std::vector<qint16> sound;
        // Frame i carries samples i*perFrame up to (i+1)*perFrame, which keeps sound and picture
        // in step.
        if (!track.empty())
            sound.assign(track.begin() + qsizetype(size_t(i) * perFrame),
                         track.begin() + qsizetype(size_t(i + 1) * perFrame));
        avi.addFrame(encode(FilmPainter::frame(item.recipe, item.title, i, frames), QStringLiteral("jpg"), 80), sound);
    }
    return avi.finish();
}

void writeFilms(const QString &dir, const DemoCatalogue &catalogue)
{
    for (const DemoMedia &item : catalogue.media.value(MediaKind::Film)) {
        if (fileMissing(item))
            continue;
        QByteArray bytes = motionJpegFilm(item);
        // The encoder is told whether the recipe has notes, which is exactly when the AVI has an
        // audio stream.
        if (MediaEncoder::encodes(item.extension))
            bytes = MediaEncoder::film(bytes, item.recipe.contains(QLatin1String("notes")), item.extension);
        saveBytes(mediaPath(dir, MediaKind::Film, item), bytes);
    }
}

void writeBlankPage(const QString &dir)
{
    // The blank page is read from the program's Qt resources and copied unchanged.
    QFile page(QStringLiteral(":/demo/blank.html"));
    if (!page.open(QIODevice::ReadOnly))
        throw DemoError(QStringLiteral("The demo blank page is missing from the program"));
    saveBytes(dir + QStringLiteral("/blank.html"), page.readAll());
}

} // namespace

namespace DemoLibrary {

void write(const QString &dir)
{
    // Checked before anything is written, so a run without a graphical application leaves dir
    // untouched.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw DemoError(QStringLiteral("The demo library is drawn with fonts and needs a graphical application"));
    if (!QDir().mkpath(dir))
        throw DemoError(QStringLiteral("Cannot create the folder '%1'").arg(dir));
    // The catalogue is loaded before info.dat is created, so a malformed catalogue throws before
    // the database is touched.
    const DemoCatalogue catalogue = DemoCatalogue::load();
    {
        // The block ends the Library object's life once its rows are stored, before any file
        // beside it is written.
        const std::unique_ptr<Library> library = Library::create(QDir(dir).filePath(QStringLiteral("info.dat")));
        DemoDatabase::insert(*library, catalogue);
    }
    // Each writer throws on its first failure, and files already written stay in place.
    writeBlankPage(dir);
    writeCovers(dir, catalogue);
    writePhotos(dir, catalogue);
    writeSounds(dir, catalogue);
    writeFilms(dir, catalogue);
}

} // namespace DemoLibrary
