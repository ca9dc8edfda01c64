/*
 * Turns WAVE and AVI bytes into compressed files by handing them to a gst-launch-1.0 child
 * process. sound and film each build a list of pipeline words that ends in a filesink whose
 * location is the placeholder word OUT. run writes the input into a temporary folder, puts a
 * filesrc that reads it in front of the caller's words, swaps OUT for the output path, waits for
 * the process and reads the result back. Every failure, from a missing launcher to an empty
 * output, is raised as a DemoError, and later failures carry gst-launch's merged output.
 */
#include "demo/MediaEncoder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "demo/DemoError.h"

namespace {

// Three minutes; a process still running after that counts as failed and is killed.
constexpr int kEncodeTimeoutMs = 180'000;

QString launcher()
{
    // findExecutable searches PATH on every call, so each encode looks the launcher up afresh.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (program.isEmpty()) {
        throw DemoError(QStringLiteral("The demo library's Ogg, Opus, FLAC and WebM files are encoded by "
                                       "gst-launch-1.0, which is not installed (Debian: gstreamer1.0-tools)"));
    }
    return program;
}

QStringList words(const char *pipeline)
{
    // Splits on blanks and drops empty pieces, so "a !  b" yields the three words a, ! and b; no
    // value in a pipeline string may contain a space.
    return QString::fromLatin1(pipeline).split(u' ', Qt::SkipEmptyParts);
}

// Runs a pipeline that reads in.* and writes out.* in a folder of its own. Paths are passed as
// arguments of their own, which gst-launch escapes, so blanks in them do no harm.
QByteArray run(const QByteArray &input, const QString &inputName, const QStringList &pipeline)
{
    // QTemporaryDir deletes the folder and its files when dir goes out of scope, also when a
    // DemoError is thrown below.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw DemoError(QStringLiteral("Cannot make a temporary folder for encoding: ") + dir.errorString());
    const QString in = dir.filePath(inputName);
    // The output has no extension; the muxer or encoder in the pipeline decides its format.
    const QString out = dir.filePath(QStringLiteral("out"));
    QFile file(in);
    if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size())
        throw DemoError(QStringLiteral("Cannot write '%1'").arg(in));
    // Closing flushes the bytes to disk before gst-launch opens the file.
    file.close();

    // The trailing "!" links the filesrc to the caller's first word, so every caller's pipeline
    // must begin with an element.
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("filesrc"), QStringLiteral("location=") + in,
                          QStringLiteral("!")};
    for (const QString &word : pipeline)
        arguments << (word == u"OUT" ? QStringLiteral("location=") + out : word);
    QProcess process;
    // With the channels merged, readAll also collects gst-launch's error messages, which become
    // the text of the DemoError.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(launcher(), arguments);
    const bool finished = process.waitForFinished(kEncodeTimeoutMs);
    const QString output = QString::fromLocal8Bit(process.readAll()).trimmed();
    // A timeout, a crash or a non-zero exit code all count as failure.
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        throw DemoError(QStringLiteral("GStreamer could not encode a demo file: ") + output);
    }
    QFile result(out);
    // An empty file counts as failure even after a clean exit.
    if (!result.open(QIODevice::ReadOnly) || result.size() == 0)
        throw DemoError(QStringLiteral("GStreamer wrote nothing for a demo file: ") + output);
    return result.readAll();
}

} // namespace

namespace MediaEncoder {

bool encodes(const QString &extension)
{
    static const QStringList suffixes{QStringLiteral(".ogg"), QStringLiteral(".opus"), QStringLiteral(".flac"),
                                      QStringLiteral(".webm")};
    // The comparison ignores case, so ".OGG" matches, but the leading dot is required.
    return suffixes.contains(extension.toLower());
}

QByteArray sound(const QByteArray &wave, const QString &extension)
{
    const QString format = extension.toLower();
    // The list ends in "!" so that the encoder words appended next are linked to the resampler.
    QStringList pipeline = words("wavparse ! audioconvert ! audioresample !");
    if (format == u".ogg")
        pipeline += words("vorbisenc quality=0.3 ! oggmux");
    else if (format == u".opus")
        pipeline += words("opusenc bitrate=48000 ! oggmux");
    else if (format == u".flac")
        pipeline += words("flacenc quality=8");
    else
        throw DemoError(QStringLiteral("The demo library has no sound encoder for '%1'").arg(extension));
    // This tail closes each of the three encoder branches; the else branch has already thrown.
    pipeline += words("! filesink OUT");
    return run(wave, QStringLiteral("in.wav"), pipeline);
}

QByteArray film(const QByteArray &avi, bool withSound, const QString &extension)
{
    if (extension.toLower() != u".webm")
        throw DemoError(QStringLiteral("The demo library has no film encoder for '%1'").arg(extension));
    // The demuxer and muxer are named so that the sound chain added below can refer to their pads.
    QStringList pipeline = words("avidemux name=demux demux.video_0 ! queue ! jpegdec ! videoconvert ! "
                                 "vp8enc deadline=1 cpu-used=8 target-bitrate=120000 keyframe-max-dist=20 ! "
                                 "queue ! webmmux name=mux ! filesink OUT");
    // The sound chain is appended after the filesink as a second chain in the same description,
    // running from the demuxer's audio pad into the muxer named mux.
    if (withSound)
        pipeline +=
            words("demux.audio_0 ! queue ! audioconvert ! audioresample ! vorbisenc quality=0.2 ! queue ! mux.");
    return run(avi, QStringLiteral("in.avi"), pipeline);
}

} // namespace MediaEncoder
