/*
 * Tests SoundSynth through its public calls: degree frequencies of each mode, the pitch a voice
 * actually sounds, the length of rendered melodies and the silence of rests, repeatable nature
 * sounds, refusal of bad recipes with DemoError, and 16-bit PCM scaling. Recipes are JSON objects;
 * melodies are built by melody, and the sounding pitch is found from the samples by
 * measuredFrequency.
 */
#include <cmath>

#include <QJsonObject>
#include <QTest>

#include "demo/SoundSynth.h"
#include "demo/DemoError.h"

namespace {

// Notes are space-separated "degree:beats" tokens, with "r" standing for a rest, as the tests
// below use them.
QJsonObject melody(const QString &voice, const QString &mode, double tonic, double tempo, const QString &notes)
{
    return {{QStringLiteral("voice"), voice},
            {QStringLiteral("mode"), mode},
            {QStringLiteral("tonic"), tonic},
            {QStringLiteral("tempo"), tempo},
            {QStringLiteral("notes"), notes}};
}

// The strongest period of a stretch of sound, found by autocorrelation and refined
// between neighbouring lags, as a frequency.
double measuredFrequency(const std::vector<float> &sound, size_t from, size_t count, double low, double high)
{
    // Frequencies become lags in samples: the highest frequency gives the shortest lag rounded
    // down, and the lowest gives the longest lag plus one, so both edges of the band are covered.
    const int shortest = int(SoundSynth::kSampleRate / high);
    const int longest = int(SoundSynth::kSampleRate / low) + 1;
    // Scores run from shortest - 1 to longest + 1 so that the winning lag always has both
    // neighbours for the parabola fit below.
    std::vector<double> score(size_t(longest + 2), 0.0);
    // The caller must supply at least from + count + longest + 2 samples, since each product reads
    // sound[i + lag].
    for (int lag = shortest - 1; lag <= longest + 1; ++lag)
        for (size_t i = from; i < from + count; ++i)
            score[size_t(lag)] += double(sound[i]) * sound[i + size_t(lag)];
    // The strict comparison keeps the shortest lag when scores tie.
    int best = shortest;
    for (int lag = shortest; lag <= longest; ++lag)
        if (score[size_t(lag)] > score[size_t(best)])
            best = lag;
    const double a = score[size_t(best - 1)], b = score[size_t(best)], c = score[size_t(best + 1)];
    // The vertex of the parabola through the three scores refines the lag: a = 2, b = 3, c = 1
    // gives 0.5 × 1 / (2 − 6 + 1) ≈ −0.17 samples.
    const double shift = 0.5 * (a - c) / (a - 2 * b + c);
    return SoundSynth::kSampleRate / (best + shift);
}

} // namespace

class TestSoundSynth : public QObject
{
    Q_OBJECT

private slots:
    void degreeFrequency_data();
    void degreeFrequency();
    void playedPitchIsTheDegreesPitch_data();
    void playedPitchIsTheDegreesPitch();
    void melodyLastsItsBeatsAndRestsAreSilent();
    void natureSoundsAreRepeatable();
    void badRecipesAreRefused_data();
    void badRecipesAreRefused();
    void pcmIsScaledToEightyPercent();
};

void TestSoundSynth::degreeFrequency_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("degree");
    QTest::addColumn<double>("expected");
    // Degree 1 is the tonic, and degrees repeat every seven steps an octave apart: 8 is the
    // octave, 15 two octaves, −6 an octave below, −1 the sixth an octave down, and 0 the seventh
    // just below the tonic.
    const double tonic = 300.0;
    QTest::newRow("shur tonic") << "shur" << 1 << tonic;
    QTest::newRow("shur octave") << "shur" << 8 << 2 * tonic;
    QTest::newRow("shur koron second") << "shur" << 2 << tonic * std::pow(2.0, 150 / 1200.0);
    QTest::newRow("shur below the tonic") << "shur" << 0 << tonic * std::pow(2.0, -200 / 1200.0);
    QTest::newRow("mahur major third") << "mahur" << 3 << tonic * std::pow(2.0, 400 / 1200.0);
    QTest::newRow("segah octave below") << "segah" << -6 << tonic / 2;
    QTest::newRow("chahargah two octaves up") << "chahargah" << 15 << 4 * tonic;
    QTest::newRow("homayun sixth, octave below") << "homayun" << -1 << tonic * std::pow(2.0, (800 - 1200) / 1200.0);
}

void TestSoundSynth::degreeFrequency()
{
    QFETCH(QString, mode);
    QFETCH(int, degree);
    QFETCH(double, expected);
    // The expected values are exact cent formulas, so only rounding error is tolerated.
    QVERIFY(std::abs(SoundSynth::degreeFrequency(mode, 300.0, degree) - expected) < 1e-9);
}

void TestSoundSynth::playedPitchIsTheDegreesPitch_data()
{
    QTest::addColumn<QString>("voice");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("degree");
    QTest::newRow("santur tonic") << "santur"
                                  << "mahur" << 1;
    // The koron second lies a quarter tone below the tempered minor second's neighbour:
    // 1% is finer than the 2.4% between them.
    QTest::newRow("tar koron second") << "tar"
                                      << "shur" << 2;
    QTest::newRow("ney fifth") << "ney"
                               << "shur" << 5;
}

void TestSoundSynth::playedPitchIsTheDegreesPitch()
{
    QFETCH(QString, voice);
    QFETCH(QString, mode);
    QFETCH(int, degree);
    const double tonic = 293.66;
    const double expected = SoundSynth::degreeFrequency(mode, tonic, degree);
    const std::vector<float> sound =
        SoundSynth::render(melody(voice, mode, tonic, 60, QStringLiteral("%1:1").arg(degree)));
    const double measured =
        measuredFrequency(sound, SoundSynth::kSampleRate / 10, 4096, expected * 0.8, expected * 1.25);
    QVERIFY2(std::abs(measured / expected - 1) < 0.01,
             qPrintable(QStringLiteral("measured %1 Hz, expected %2 Hz").arg(measured).arg(expected)));
}

void TestSoundSynth::melodyLastsItsBeatsAndRestsAreSilent()
{
    // Four beats at 120 a minute, then the tail that lets the last note ring.
    const std::vector<float> sound = SoundSynth::render(
        melody(QStringLiteral("tar"), QStringLiteral("shur"), 293.66, 120, QStringLiteral("1:1 2:1 r:2")));
    // Four beats at 120 a minute take 2 seconds, and the tail adds 0.6 seconds, giving 2.6 ×
    // kSampleRate samples.
    QCOMPARE(sound.size(), size_t(2.6 * SoundSynth::kSampleRate));
    float during = 0;
    float rest = 0;
    for (size_t i = 0; i < sound.size(); ++i) {
        const double t = double(i) / SoundSynth::kSampleRate;
        // The two half-second notes fill the first second; the rest lasts from 1.0 to 2.0, and
        // silence is checked only after 1.35 so the second note's release can fade.
        if (t < 1.0)
            during = std::max(during, std::abs(sound[i]));
        else if (t > 1.35 && t < 2.0)
            rest = std::max(rest, std::abs(sound[i]));
    }
    QVERIFY(during > 0.1f);
    // Rests must be exactly zero, not merely quiet.
    QCOMPARE(rest, 0.0f);
}

void TestSoundSynth::natureSoundsAreRepeatable()
{
    // Each kind is rendered twice with the same seed and must match sample for sample; nature
    // sounds get no tail, just seconds × kSampleRate samples.
    for (const char *kind : {"birds", "rain", "stream"}) {
        const QJsonObject recipe{{QStringLiteral("nature"), QLatin1String(kind)},
                                 {QStringLiteral("seconds"), 2},
                                 {QStringLiteral("seed"), 5}};
        const std::vector<float> first = SoundSynth::render(recipe);
        QCOMPARE(first.size(), size_t(2 * SoundSynth::kSampleRate));
        QVERIFY(first == SoundSynth::render(recipe));
        // A positive peak rules out a render that is all silence.
        QVERIFY(*std::max_element(first.begin(), first.end()) > 0.0f);
    }
}

void TestSoundSynth::badRecipesAreRefused_data()
{
    QTest::addColumn<QJsonObject>("recipe");
    // Each row breaks one rule: a note without ":beats", a degree that is not a number, zero
    // beats, an unknown voice, mode or nature kind.
    QTest::newRow("note without beats") << melody("tar", "shur", 300, 100, "1");
    QTest::newRow("degree not a number") << melody("tar", "shur", 300, 100, "x:1");
    QTest::newRow("no length") << melody("tar", "shur", 300, 100, "1:0");
    QTest::newRow("unknown voice") << melody("violin", "shur", 300, 100, "1:1");
    QTest::newRow("unknown mode") << melody("tar", "major", 300, 100, "1:1");
    QTest::newRow("unknown nature") << QJsonObject{{QStringLiteral("nature"), QStringLiteral("thunder")}};
}

void TestSoundSynth::badRecipesAreRefused()
{
    QFETCH(QJsonObject, recipe);
    QVERIFY_THROWS_EXCEPTION(DemoError, SoundSynth::render(recipe));
}

void TestSoundSynth::pcmIsScaledToEightyPercent()
{
    const std::vector<qint16> pcm = SoundSynth::toPcm16({0.0f, 0.25f, -0.5f});
    // The loudest sample reaches 80% of full scale: −0.5 is the peak and becomes −26214, and 0.25,
    // half the peak, becomes 13107.
    QCOMPARE(pcm, (std::vector<qint16>{0, 13107, -26214}));
    // All-zero input stays zero rather than being scaled by a zero peak.
    QCOMPARE(SoundSynth::toPcm16({0.0f, 0.0f}), (std::vector<qint16>{0, 0}));
}

QTEST_GUILESS_MAIN(TestSoundSynth)
#include "TestSoundSynth.moc"
