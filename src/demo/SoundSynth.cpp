/*
 * Turns a JSON recipe into mono float samples at SoundSynth::kSampleRate. render sends a recipe
 * with a "nature" key to nature, which seeds a DemoRandom and mixes filtered noise with chirps.
 * Every other recipe goes to melody, which parses the note text, maps degrees to frequencies
 * through degreeFrequency and adds each voice's note buffer at its start time. render then fades
 * both ends of the result, and toPcm16 scales the float samples to 16-bit integers. Bad notes,
 * voices, modes or nature kinds throw DemoError.
 */
#include "demo/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <QHash>
#include <QStringList>

#include "demo/DemoRandom.h"
#include "demo/DemoError.h"

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// One parsed token. A rest keeps degree 0, and only its length in beats matters.
struct Note
{
    int degree = 0;
    bool rest = false;
    double beats = 0;
};

// Tokens are split on spaces with empty ones skipped, so repeated blanks do no harm. Each token
// must have exactly two colon-separated parts. "3:1.5" gives degree 3 for 1.5 beats and "r:2" a
// 2-beat rest. "3", "3:1:2", "x:1" and any beat count of 0 or less throw DemoError.
QList<Note> parseNotes(const QString &text)
{
    QList<Note> notes;
    for (const QString &token : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = token.split(u':');
        bool degreeOk = parts.size() == 2;
        bool beatsOk = false;
        Note note;
        note.rest = parts.value(0) == QLatin1String("r");
        if (!note.rest)
            note.degree = parts.value(0).toInt(&degreeOk);
        note.beats = parts.value(1).toDouble(&beatsOk);
        if (!degreeOk || !beatsOk || note.beats <= 0)
            throw DemoError(QStringLiteral("A demo melody has a bad note '%1'").arg(token));
        notes.append(note);
    }
    return notes;
}

// Mixes sound into out from sample start onward, growing out with silence when the sound runs past
// its end. Overlapping notes add together, which lets a santur note ring under the next one.
void addAt(std::vector<float> &out, size_t start, const std::vector<float> &sound)
{
    if (out.size() < start + sound.size())
        out.resize(start + sound.size(), 0.0f);
    for (size_t i = 0; i < sound.size(); ++i)
        out[start + i] += sound[i];
}

// One stroke of a string as a sum of decaying partials, from first to last sample, the
// last few samples faded out because the next stroke stops the string.
void stroke(std::vector<float> &out, size_t first, size_t last, double frequency, double level, double brightness,
            double decay)
{
    // release is 1/200 s, exactly 110 samples at 22050 Hz. It is the length of the fade at the end
    // of a stroke.
    const size_t release = SoundSynth::kSampleRate / 200;
    for (int h = 1; h <= 8; ++h) {
        // Each partial is sharpened slightly in proportion to h squared, like a stiff string. The
        // loop stops at the first partial above kSampleRate / 2.2, about 10 kHz. Example: at
        // 293.66 Hz, partial 8 lands at 293.66 * 8 * 1.0256, about 2409 Hz, so all eight partials
        // are kept.
        const double partial = frequency * h * (1 + 0.0004 * h * h);
        if (partial > SoundSynth::kSampleRate / 2.2)
            break;
        // brightness^(h-1) darkens the higher partials geometrically, and /h rolls them off
        // further. The sine term gives each partial a fixed, uneven weight between 0.7 and 1.3.
        const double amplitude = level * std::pow(brightness, h - 1) * (1 + 0.3 * std::sin(h * 1.3)) / h;
        // Higher partials die faster: partial 1 decays at 1.45 * decay per second and partial 8 at
        // 4.6 * decay.
        const double rate = decay * (1 + 0.45 * h);
        for (size_t i = first; i < last; ++i) {
            const double t = double(i - first) / SoundSynth::kSampleRate;
            // A 3 ms linear attack keeps the start of a stroke from clicking.
            const double attack = std::min(1.0, t / 0.003);
            // last - i counts down to 1 because i only runs up to last - 1, so neither subtraction
            // can wrap around.
            const double fadeOut = std::min(1.0, double(last - i) / release);
            out[i] += float(amplitude * attack * fadeOut * std::exp(-rate * t) * std::sin(kTwoPi * partial * t));
        }
    }
}

// A plucked or struck string held for seconds and left to ring for ring more. A tar
// player holds a long note with a tremolo of quick strokes (riz): repeatEvery > 0 gives it.
std::vector<float> string(double frequency, double seconds, double brightness, double decay, double ring,
                          double repeatEvery)
{
    // The buffer covers the held time plus the ring. With a tremolo, each stroke is cut off where
    // the next one starts, and only the last stroke runs on into the ring.
    const size_t length = size_t((seconds + ring) * SoundSynth::kSampleRate);
    std::vector<float> out(length, 0.0f);
    // The tremolo applies only to notes longer than half a second; shorter notes, and any call
    // with repeatEvery 0, get one stroke over the whole buffer. Example: the tar's 1.2 s note with
    // repeatEvery 0.085 gets strokes at 0, 0.085, 0.17 and so on up to about 1.19, roughly 15 in
    // all.
    const double gap = repeatEvery > 0 && seconds > 0.5 ? repeatEvery : seconds + ring;
    for (double start = 0; start < seconds; start += gap) {
        const double next = start + gap < seconds ? start + gap : seconds + ring;
        // The first stroke plays at full level and the repeats at 0.55. Taking the min with length
        // keeps the final stroke's end inside the buffer.
        stroke(out, size_t(start * SoundSynth::kSampleRate), std::min(length, size_t(next * SoundSynth::kSampleRate)),
               frequency, start == 0 ? 1.0 : 0.55, brightness, decay);
    }
    return out;
}

// A ney: a breathy flute tone with a slow vibrato that enters after the attack.
std::vector<float> ney(double frequency, double seconds, DemoRandom &random)
{
    // The 0.15 s added past the note leaves room for the envelope's 0.12 s release.
    const size_t length = size_t((seconds + 0.15) * SoundSynth::kSampleRate);
    std::vector<float> out(length, 0.0f);
    const double partials[] = {1.0, 0.35, 0.15, 0.05};
    double phase = 0;
    double breath = 0;
    for (size_t i = 0; i < length; ++i) {
        const double t = double(i) / SoundSynth::kSampleRate;
        // A linear 80 ms fade-in is multiplied by a 120 ms fade-out that reaches zero at seconds +
        // 0.12. The last few milliseconds of the buffer are therefore silent.
        const double envelope = std::min(1.0, t / 0.08) * std::clamp((seconds + 0.12 - t) / 0.12, 0.0, 1.0);
        // The vibrato moves the pitch by up to 0.7% at 5.2 Hz and starts at 0.25 s, after the
        // attack.
        const double vibrato = t > 0.25 ? 0.007 * std::sin(kTwoPi * 5.2 * t) : 0.0;
        // The phase is accumulated instead of computed from t, so the vibrato bends the pitch
        // without making the waveform jump.
        phase += kTwoPi * frequency * (1 + vibrato) / SoundSynth::kSampleRate;
        double tone = 0;
        for (int h = 0; h < 4; ++h)
            tone += partials[h] * std::sin((h + 1) * phase);
        // breath is a one-pole low-pass of random noise, which softens it into a hiss. The filter
        // also keeps its amplitude well below its mix weight of 0.9.
        breath = 0.92 * breath + 0.08 * random.uniform(-1, 1);
        out[i] = float(envelope * (0.6 * tone + 0.9 * breath));
    }
    return out;
}

// Defaults are a tonic of 293.66 Hz and a tempo of 100, so a beat lasts 0.6 s. The voice is
// checked before any note is read, so a bad voice throws even when the melody is empty. Rests only
// advance the clock. At the end the buffer is set to the total note time plus 0.6 s, which also
// cuts any ring that runs longer.
std::vector<float> melody(const QJsonObject &recipe)
{
    const QString voice = recipe.value(QLatin1String("voice")).toString();
    const QString mode = recipe.value(QLatin1String("mode")).toString();
    const double tonic = recipe.value(QLatin1String("tonic")).toDouble(293.66);
    const double beat = 60.0 / recipe.value(QLatin1String("tempo")).toDouble(100);
    if (voice != QLatin1String("tar") && voice != QLatin1String("santur") && voice != QLatin1String("ney"))
        throw DemoError(QStringLiteral("Unknown demo voice '%1'").arg(voice));
    // A fixed seed is used for melodies, whatever the recipe contains.
    DemoRandom random(7);
    std::vector<float> out;
    double at = 0;
    for (const Note &note : parseNotes(recipe.value(QLatin1String("notes")).toString())) {
        const double seconds = note.beats * beat;
        if (!note.rest) {
            const double frequency = SoundSynth::degreeFrequency(mode, tonic, note.degree);
            std::vector<float> sound;
            if (voice == QLatin1String("ney"))
                sound = ney(frequency, seconds, random);
            else if (voice == QLatin1String("santur"))
                sound = string(frequency, seconds, 0.75, 1.1, 1.2, 0); // undamped: notes ring on
            else
                sound = string(frequency, seconds, 0.62, 3.0, 0.25, 0.085);
            addAt(out, size_t(at * SoundSynth::kSampleRate), sound);
        }
        at += seconds;
    }
    out.resize(size_t((at + 0.6) * SoundSynth::kSampleRate), 0.0f);
    return out;
}

// A chirp: a short tone sweeping from one pitch to another under a smooth envelope.
void addChirp(std::vector<float> &out, double start, double seconds, double from, double to, double level)
{
    // Example: start 1.0 and seconds 0.07 write samples 22050 to 23592, or fewer if out ends
    // first. The envelope sin(pi * u) rises from 0 and falls back to it.
    const size_t first = size_t(start * SoundSynth::kSampleRate);
    const size_t count = size_t(seconds * SoundSynth::kSampleRate);
    double phase = 0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double u = double(i) / count;
        // The frequency moves linearly from from to to and is integrated into phase, so the sweep
        // is smooth.
        phase += kTwoPi * (from + (to - from) * u) / SoundSynth::kSampleRate;
        out[first + i] += float(level * std::sin(std::numbers::pi * u) * std::sin(phase));
    }
}

void addSoftNoise(std::vector<float> &out, double level, double smoothing, DemoRandom &random)
{
    double low = 0;
    double lower = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        low += smoothing * (random.uniform(-1, 1) - low);
        lower += smoothing * (low - lower);
        const double swell = 0.7 + 0.3 * std::sin(kTwoPi * 0.23 * i / SoundSynth::kSampleRate);
        out[i] += float(level * swell * lower);
    }
}

// A bird event starts at 0.1 s and then every 0.25 to 0.7 s, and none starts within 0.6 s of the
// end. About 35% of events are trills: chirps 45 ms apart, each sweeping up by a quarter. The
// others are slower chirps whose start and end pitches vary.
std::vector<float> birds(double seconds, DemoRandom &random)
{
    std::vector<float> out(size_t(seconds * SoundSynth::kSampleRate), 0.0f);
    addSoftNoise(out, 0.25, 0.05, random);
    for (double at = 0.1; at < seconds - 0.6; at += random.uniform(0.25, 0.7)) {
        const bool trill = random.uniform() < 0.35;
        const double pitch = random.uniform(2400, 4200);
        const int syllables = trill ? 6 + random.below(6) : 2 + random.below(3);
        const double gap = trill ? 0.045 : 0.09;
        for (int s = 0; s < syllables; ++s) {
            const double from = trill ? pitch : pitch * random.uniform(0.8, 1.1);
            const double to = trill ? pitch * 1.25 : pitch * random.uniform(1.1, 1.5);
            addChirp(out, at + s * gap, trill ? 0.03 : 0.07, from, to, random.uniform(0.25, 0.5));
        }
    }
    return out;
}

// Rain is louder, brighter noise with about 45 short falling drops a second. A stream is darker
// noise with about 22 longer rising bubbles a second. The step averages 1/perSecond because
// uniform(0.2, 1.8) centres on 1.
std::vector<float> water(double seconds, DemoRandom &random, bool rain)
{
    std::vector<float> out(size_t(seconds * SoundSynth::kSampleRate), 0.0f);
    addSoftNoise(out, rain ? 1.2 : 0.8, rain ? 0.25 : 0.08, random);
    const double perSecond = rain ? 45 : 22;
    for (double at = 0; at < seconds - 0.05; at += random.uniform(0.2, 1.8) / perSecond) {
        const double pitch = rain ? random.uniform(1500, 4500) : random.uniform(300, 1100);
        // A drop falls as a falling click; a bubble in a stream rises as it bursts.
        const double to = rain ? pitch * 0.7 : pitch * 1.6;
        addChirp(out, at, rain ? random.uniform(0.004, 0.012) : random.uniform(0.02, 0.05), pitch, to,
                 random.uniform(0.05, 0.3));
    }
    return out;
}

// seconds defaults to 4, and a missing seed reads as 0.
std::vector<float> nature(const QJsonObject &recipe)
{
    const QString kind = recipe.value(QLatin1String("nature")).toString();
    const double seconds = recipe.value(QLatin1String("seconds")).toDouble(4);
    DemoRandom random(quint32(recipe.value(QLatin1String("seed")).toInt()));
    if (kind == QLatin1String("birds"))
        return birds(seconds, random);
    if (kind == QLatin1String("rain") || kind == QLatin1String("stream"))
        return water(seconds, random, kind == QLatin1String("rain"));
    throw DemoError(QStringLiteral("Unknown demo sound of nature '%1'").arg(kind));
}

} // namespace

namespace SoundSynth {

// step counts from 0 at the tonic. octave is step / 7 rounded down, written so that negative steps
// round down too, which keeps within in 0..6. Example: degree 0 gives step -1, octave -((6 + 1) /
// 7) = -1 and within 6. In shur that is tonic * 2^(-1 + 1000/1200), about 0.891 * tonic.
double degreeFrequency(const QString &mode, double tonic, int degree)
{
    // Cents above the tonic of the seven degrees; 150 and 350 are the koron (quarter-flat)
    // steps, approximated as the tradition describes them.
    static const QHash<QString, std::array<int, 7>> modes{
        {QStringLiteral("shur"), {0, 150, 300, 500, 700, 800, 1000}},
        {QStringLiteral("mahur"), {0, 200, 400, 500, 700, 900, 1100}},
        {QStringLiteral("homayun"), {0, 150, 400, 500, 700, 800, 1000}},
        {QStringLiteral("segah"), {0, 150, 350, 500, 650, 850, 1000}},
        {QStringLiteral("chahargah"), {0, 150, 400, 500, 700, 850, 1100}},
    };
    // Mode names must match exactly, case included; any other name throws.
    const auto found = modes.constFind(mode);
    if (found == modes.constEnd())
        throw DemoError(QStringLiteral("Unknown demo mode '%1'").arg(mode));
    const int step = degree - 1;
    const int octave = step >= 0 ? step / 7 : -((6 - step) / 7);
    const int within = step - octave * 7;
    return tonic * std::pow(2.0, octave + found->at(size_t(within)) / 1200.0);
}

std::vector<float> render(const QJsonObject &recipe)
{
    // The fade is 20 ms (441 samples), or half the buffer for shorter sounds, so the two ramps
    // never overlap. A one-sample or empty buffer gets no fade.
    std::vector<float> samples = recipe.contains(QLatin1String("nature")) ? nature(recipe) : melody(recipe);
    // Short fades so that no file starts or ends with a click.
    const size_t fade = std::min(samples.size() / 2, size_t(kSampleRate / 50));
    for (size_t i = 0; i < fade; ++i) {
        const float gain = float(i) / float(fade);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
    return samples;
}

// The whole signal is scaled by one factor, so that its largest magnitude maps to 0.8 * 32767,
// about 26214. A silent signal gets scale 0 and stays silent. Example: a peak of 0.5 gives scale
// 52427, so a sample of -0.25 becomes -13107.
std::vector<qint16> toPcm16(const std::vector<float> &signal)
{
    float peak = 0;
    for (float s : signal)
        peak = std::max(peak, std::abs(s));
    const double scale = peak > 0 ? 0.8 * 32767 / peak : 0;
    std::vector<qint16> pcm(signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        pcm[i] = qint16(std::lround(signal[i] * scale));
    return pcm;
}

} // namespace SoundSynth
