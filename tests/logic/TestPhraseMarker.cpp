/*
 * Checks PhraseMarker::markPhrase, which wraps occurrences of a phrase in raw HTML with a
 * highlight font tag and writes the phrase as given, not the content's letters. The cases show
 * that matching ignores case beyond ASCII, works on whole code points outside the BMP and scans
 * tags and attribute values as plain text. Occurrences are taken left to right without overlap,
 * and inserted markup is not scanned again. An empty phrase, empty content, or a phrase longer
 * than the content leaves the content unchanged.
 */
#include <QTest>

#include "PhraseMarker.h"

using namespace Qt::StringLiterals;

class TestPhraseMarker : public QObject
{
    Q_OBJECT

private slots:
    void markPhrase_data();
    void markPhrase();
};

namespace {

// What the reader wraps around each hit, with the phrase as it was given.
QString mark(const QString &phrase)
{
    // Expected outputs are built from this exact wrapper, so any change to the highlight markup
    // must be made here too.
    return QStringLiteral("<font style=\"background:yellow;color:maroon\">") + phrase + QStringLiteral("</font>");
}

} // namespace

void TestPhraseMarker::markPhrase_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("expected");

    const QString book = QStringLiteral("کتاب");
    QTest::newRow("Persian word") << QStringLiteral("این کتاب خوب است") << book
                                  << QStringLiteral("این ") + mark(book) + QStringLiteral(" خوب است");
    // Both hits are written in the phrase's own case, "wORld", not as "WORLD" or "World".
    QTest::newRow("other case shown in the phrase's case")
        << QStringLiteral("Hello WORLD, World") << QStringLiteral("wORld")
        << QStringLiteral("Hello ") + mark(QStringLiteral("wORld")) + QStringLiteral(", ") + mark(QStringLiteral("wORld"));
    QTest::newRow("case beyond ASCII") << QStringLiteral("КНИГА Straße") << QStringLiteral("книга")
                                       << mark(QStringLiteral("книга")) + QStringLiteral(" Straße");
    QTest::newRow("several occurrences, joined") << QStringLiteral("abab-ab") << QStringLiteral("AB")
                                                 << mark(u"AB"_s) + mark(u"AB"_s) + u"-"_s + mark(u"AB"_s);
    // After "aa" matches at 0, scanning goes on from 2, so the last "a" is left alone; "aaaa"
    // gives two marks.
    QTest::newRow("overlap aaa/aa") << QStringLiteral("aaa") << QStringLiteral("aa") << mark(u"aa"_s) + u"a"_s;
    QTest::newRow("overlap aaaa/aa") << QStringLiteral("aaaa") << QStringLiteral("aa") << mark(u"aa"_s) + mark(u"aa"_s);
    QTest::newRow("inside a tag and an attribute")
        << QStringLiteral("<a title=\"کتاب\" href=\"کتاب.html\">کتاب</a>") << book
        << QStringLiteral("<a title=\"") + mark(book) + QStringLiteral("\" href=\"") + mark(book)
               + QStringLiteral(".html\">") + mark(book) + QStringLiteral("</a>");
    // Matching "font" would find the inserted tag's own name if the output were scanned again;
    // only the two original tag names are marked.
    QTest::newRow("tag name, inserted mark-up not rescanned")
        << QStringLiteral("<FONT>x</font>") << QStringLiteral("font")
        << u"<"_s + mark(u"font"_s) + u">x</"_s + mark(u"font"_s) + u">"_s;
    QTest::newRow("phrase longer than content") << QStringLiteral("کتا") << book << QStringLiteral("کتا");
    QTest::newRow("empty content") << QString() << book << QString();
    QTest::newRow("empty phrase marks nothing") << QStringLiteral("<p>کتاب</p>") << QString()
                                                << QStringLiteral("<p>کتاب</p>");

    const QString exact = QStringLiteral(" کتاب ");
    // The spaces are part of the phrase, so they move inside the mark, and a word at the start or
    // end of the content, next to a tag or inside a longer word, lacks one of them and is not
    // matched.
    QTest::newRow("exact: spaces are part of the mark")
        << QStringLiteral("این کتاب خوب") << exact << QStringLiteral("این") + mark(exact) + QStringLiteral("خوب");
    QTest::newRow("exact: at the start, not marked") << QStringLiteral("کتاب خوب") << exact << QStringLiteral("کتاب خوب");
    QTest::newRow("exact: at the end, not marked") << QStringLiteral("این کتاب") << exact << QStringLiteral("این کتاب");
    QTest::newRow("exact: next to a tag, not marked")
        << QStringLiteral("<p>کتاب خوب</p><b>این کتاب</b>") << exact << QStringLiteral("<p>کتاب خوب</p><b>این کتاب</b>");
    QTest::newRow("exact: inside a longer word, not marked")
        << QStringLiteral("این کتابها") << exact << QStringLiteral("این کتابها");

    // Deseret: U+10400 is the capital of U+10428, both outside the BMP.
    const QString capital = QString::fromUcs4(U"\U00010400");
    const QString small = QString::fromUcs4(U"\U00010428");
    // Both letters are surrogate pairs, so case folding has to work on whole code points, not on
    // single UTF-16 units.
    QTest::newRow("outside the BMP, other case") << u"x"_s + capital + u"y"_s << small
                                                 << u"x"_s + mark(small) + u"y"_s;
    const QString emoji = QString::fromUcs4(U"\U0001F4D6");
    // The match starts on the emoji's pair right after the first word and takes the word that
    // follows it.
    QTest::newRow("outside the BMP inside Persian") << book + emoji + book << emoji + book
                                                    << book + mark(emoji + book);
    // A lone high surrogate must not match half of a pair.
    QTest::newRow("lone surrogate does not split a pair")
        << u"a"_s + capital + u"b"_s << QString(capital.at(0)) << u"a"_s + capital + u"b"_s;
}

void TestPhraseMarker::markPhrase()
{
    QFETCH(QString, content);
    QFETCH(QString, phrase);
    QFETCH(QString, expected);
    QCOMPARE(PhraseMarker::markPhrase(content, phrase), expected);
}

QTEST_GUILESS_MAIN(TestPhraseMarker)
#include "TestPhraseMarker.moc"
