/*
 * Tests the folding of Persian and Arabic letter forms and the marking of search hits in a page's
 * HTML, as Qt Test data-driven slots. Each *_data slot adds rows that its paired slot reads with
 * QFETCH and checks. The fold rows compare PersianFold::fold and FoldedText with expected folded
 * strings, and one slot checks that the UTF-8 fold agrees with the UTF-16 fold. Other rows check
 * that a range in folded text maps back to the original characters, and which spans
 * SearchMarker::markMatches wraps. The helpers build expected marks and list the letter forms that
 * must fold together.
 */
#include <QTest>

#include "logic/FoldedText.h"
#include "logic/SearchMarker.h"
#include "store/PersianFold.h"

using namespace Qt::StringLiterals;

// Marking what the search found in a page's HTML, and the folding it rests on.
class TestSearchMarker : public QObject
{
    Q_OBJECT

private slots:
    void fold_data();
    void fold();
    void foldUtf8AgreesWithFold();
    void foldedRangeMapsBack_data();
    void foldedRangeMapsBack();
    void letterVariants_data();
    void letterVariants();
    void markMatches_data();
    void markMatches();
};

namespace {

// Builds the expected output from SearchMarker's own start and end constants, so no row depends on
// what those constants contain.
QString mark(const QString &text)
{
    return SearchMarker::kMarkStart + text + SearchMarker::kMarkEnd;
}

const QList<QStringList> &letterGroups()
{
    // Built once on first call; each inner list holds forms that must fold to one letter,
    // including Persian, Arabic and ASCII digits and ASCII case.
    static const QList<QStringList> groups{
        {u"ي"_s, u"ى"_s, u"ی"_s},         {u"ك"_s, u"ک"_s},         {u"ة"_s, u"ۀ"_s, u"ه"_s},
        {u"أ"_s, u"إ"_s, u"آ"_s, u"ا"_s}, {u"۷"_s, u"٧"_s, u"7"_s}, {u"M"_s, u"m"_s},
    };
    return groups;
}

} // namespace

void TestSearchMarker::fold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("yeh forms") << u"ي ى ی"_s << u"ی ی ی"_s;
    QTest::newRow("kaf forms") << u"ك ک"_s << u"ک ک"_s;
    QTest::newRow("heh forms") << u"ة ۀ ه"_s << u"ه ه ه"_s;
    QTest::newRow("alef forms") << u"أ إ آ ا"_s << u"ا ا ا ا"_s;
    QTest::newRow("digits") << u"۰۱۲۳۴۵۶۷۸۹ ٠١٢٣٤٥٦٧٨٩ 0123456789"_s << u"0123456789 0123456789 0123456789"_s;
    // Only ASCII letters are lowered; Ä and Ö stay upper case.
    QTest::newRow("ASCII case only") << u"ABC xyZ ÄÖ"_s << u"abc xyz ÄÖ"_s;
    QTest::newRow("diacritics, superscript alef, tatweel, ZWNJ")
        << u"كِتَابٌ عَلَىٰ مـــن می‌روم"_s << u"کتاب علی من میروم"_s;
    // The hamza here is a separate combining mark from the U+064B–U+065F range, dropped like the
    // other diacritics.
    QTest::newRow("heh with hamza above as two characters") << u"خانهٔ"_s << u"خانه"_s;
    QTest::newRow("wildcards and quotes stay") << u"%_'\""_s << u"%_'\""_s;
    // The emoji is a surrogate pair in UTF-16; both units must pass through untouched, while the B
    // after them is still lowered.
    QTest::newRow("outside the BMP stays") << QString::fromUcs4(U"a\U0001F4D6B") << QString::fromUcs4(U"a\U0001F4D6b");
    QTest::newRow("other letters stay") << u"پچژگ ئ ؤ"_s << u"پچژگ ئ ؤ"_s;
}

void TestSearchMarker::fold()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(PersianFold::fold(text), folded);
    QCOMPARE(FoldedText(text).text(), folded);
}

// The engine folds UTF-8 bytes, the marker folds UTF-16: both must give the same letters.
void TestSearchMarker::foldUtf8AgreesWithFold()
{
    QString every;
    // Starting at 1 keeps NUL out; below U+0800 covers every one- and two-byte UTF-8 sequence, and
    // no value here is a surrogate.
    for (char32_t c = 1; c < 0x0800; ++c)
        every += QChar(char16_t(c));
    // The zero-width characters, the BOM and the two characters outside the BMP add three- and
    // four-byte UTF-8 sequences.
    every += u"\u200C\u200B\u200D\uFEFF\u06CC"_s + QString::fromUcs4(U"\U0001F4D6\U00010400");
    const QByteArray utf8 = every.toUtf8();
    const std::string folded = PersianFold::foldUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    QCOMPARE(QString::fromUtf8(folded.data(), qsizetype(folded.size())), PersianFold::fold(every));
}

void TestSearchMarker::foldedRangeMapsBack_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("foldedWord");
    QTest::addColumn<QString>("originalWord");
    QTest::newRow("plain") << u"این کتاب خوب"_s << u"کتاب"_s << u"کتاب"_s;
    QTest::newRow("diacritics inside and at the end stay with their letters")
        << u"یک کِتابِ خوب"_s << u"کتاب"_s << u"کِتابِ"_s;
    QTest::newRow("ZWNJ inside") << u"این کتاب‌ها"_s << u"کتابها"_s << u"کتاب‌ها"_s;
    QTest::newRow("ZWNJ after is not taken") << u"این کتاب‌ها"_s << u"کتاب"_s << u"کتاب"_s;
    QTest::newRow("Arabic letters") << u"فصل يكم"_s << u"یکم"_s << u"يكم"_s;
}

void TestSearchMarker::foldedRangeMapsBack()
{
    QFETCH(QString, original);
    QFETCH(QString, foldedWord);
    QFETCH(QString, originalWord);
    const FoldedText folded(original);
    // The index is taken in the folded text, not in the original.
    const qsizetype at = folded.text().indexOf(foldedWord);
    QVERIFY(at >= 0);
    // The range is half-open; in "یک کِتابِ خوب" the folded word sits at 3..7 and maps to 3..9,
    // which takes in the kasra after ک and the one after ب.
    const TextRange range = folded.originalRange({at, at + foldedWord.size()});
    // The length is end minus start because end is exclusive.
    QCOMPARE(original.mid(range.start, range.end - range.start), originalWord);
}

// Every form of a letter, stored in the page, is marked by every form typed, in the page's
// own letters.
void TestSearchMarker::letterVariants_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QList<QStringList> groups = letterGroups();
    // The empty string lets a row store or type the bare word, so a mark that folding drops
    // matches its absence in either direction.
    QStringList ignored{QString()};
    // The Arabic combining marks U+064B to U+065F, then superscript alef, tatweel and ZWNJ, all of
    // which folding removes.
    for (char16_t c = 0x064B; c <= 0x065F; ++c)
        ignored.append(QString(QChar(c)));
    ignored << QString(QChar(0x0670)) << QString(QChar(0x0640)) << QString(QChar(0x200C));
    groups.append(ignored);
    for (const QStringList &group : groups) {
        for (const QString &stored : group) {
            for (const QString &typed : group) {
                // Equal forms are skipped, so a group of n forms gives n×(n−1) rows; the alef
                // group of 4 gives 12.
                if (stored != typed)
                    QTest::addRow("U+%04X marked by U+%04X", stored.isEmpty() ? 0 : stored.at(0).unicode(),
                                  typed.isEmpty() ? 0 : typed.at(0).unicode())
                        << u"سر"_s + stored + u"ود"_s << u"سر"_s + typed + u"ود"_s;
            }
        }
    }
}

void TestSearchMarker::letterVariants()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    // The word sits after a tag with an attribute, and the expected mark wraps the stored form, so
    // the page keeps its own letters.
    const QString page = u"<p class=\"c1\">یک "_s + stored + u" خوب</p>"_s;
    QCOMPARE(SearchMarker::markMatches(page, typed), u"<p class=\"c1\">یک "_s + mark(stored) + u" خوب</p>"_s);
}

void TestSearchMarker::markMatches_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("expected");
    const QString book = u"کتاب"_s;

    QTest::newRow("every occurrence") << u"<p>کتاب و کتاب</p>"_s << book
                                      << u"<p>"_s + mark(book) + u" و "_s + mark(book) + u"</p>"_s;
    QTest::newRow("in the page's letters") << u"<p>كتاب</p>"_s << book << u"<p>"_s + mark(u"كتاب"_s) + u"</p>"_s;
    QTest::newRow("a phrase without diacritics marks the word with them")
        << u"<p>کِتابِ خوب</p>"_s << book << u"<p>"_s + mark(u"کِتابِ"_s) + u" خوب</p>"_s;
    QTest::newRow("ASCII case, page's letters") << u"Tehran"_s << u"TEHRAN"_s << mark(u"Tehran"_s);
    QTest::newRow("not in attributes or tag names")
        << u"<a title=\"کتاب\" href=\"کتاب.html\">کتاب</a><kitab>"_s << book
        << u"<a title=\"کتاب\" href=\"کتاب.html\">"_s + mark(book) + u"</a><kitab>"_s;
    // A > inside quotes does not close the tag, so the first کتاب is still attribute text.
    QTest::newRow("a > inside a quoted attribute does not end the tag")
        << u"<img alt=\"a > کتاب\">کتاب"_s << book << u"<img alt=\"a > کتاب\">"_s + mark(book);
    QTest::newRow("tag names") << u"<font>font</font>"_s << u"font"_s << u"<font>"_s + mark(u"font"_s) + u"</font>"_s;
    QTest::newRow("its own mark-up is not searched again")
        << u"background yellow"_s << u"background"_s << mark(u"background"_s) + u" yellow"_s;
    QTest::newRow("not in comments, scripts, styles")
        << u"<!-- کتاب --><script>var s='کتاب';</script><style>.کتاب{}</style><title>کتاب</title>کتاب"_s << book
        << u"<!-- کتاب --><script>var s='کتاب';</script><style>.کتاب{}</style><title>کتاب</title>"_s + mark(book);
    QTest::newRow("a < that is text") << u"1 < 2 کتاب"_s << book << u"1 < 2 "_s + mark(book);
    QTest::newRow("inside a character reference: nothing") << u"a &amp; b"_s << u"amp"_s << u"a &amp; b"_s;
    QTest::newRow("a whole reference is kept whole") << u"a &amp; b"_s << u"a &amp; b"_s << mark(u"a &amp; b"_s);
    // Matching runs on the page's literal characters; a hit that ends inside &#1740; is cut back
    // to before the ampersand.
    QTest::newRow("a cut reference is left out") << u"x&#1740;y"_s << u"x&#17"_s << mark(u"x"_s) + u"&#1740;y"_s;
    // % spans the closing tag, but marks go only into text, one on each side of the tag.
    QTest::newRow("over a tag: marked on each side")
        << u"این <b>کتاب</b> خوب است"_s << u"کتاب%است"_s << u"این <b>"_s + mark(book) + u"</b>"_s + mark(u" خوب است"_s);
    QTest::newRow("_ is one letter") << u"کتاب کباب"_s << u"ک_اب"_s << mark(book) + u" "_s + mark(u"کباب"_s);
    QTest::newRow("_ takes a whole character outside the BMP")
        << QString::fromUcs4(U"a\U0001F4D6b") << u"a_b"_s << mark(QString::fromUcs4(U"a\U0001F4D6b"));
    QTest::newRow("% takes as little as it can")
        << u"ab ab b"_s << u"a%b"_s << mark(u"ab"_s) + u" "_s + mark(u"ab"_s) + u" b"_s;
    // Hits that touch are joined into one mark; the hyphen keeps the last one separate.
    QTest::newRow("neighbouring matches are one mark")
        << u"abab-ab"_s << u"ab"_s << mark(u"abab"_s) + u"-"_s + mark(u"ab"_s);
    // Leading and trailing spaces in the phrase are literal characters, so they are marked along
    // with the word.
    QTest::newRow("exact: the spaces are marked")
        << u"این کتاب خوب"_s << u" کتاب "_s << u"این"_s + mark(u" کتاب "_s) + u"خوب"_s;
    // A space must really be in the text; the edge of the string or a tag does not count as one.
    QTest::newRow("exact: not at the start, the end or next to a tag")
        << u"کتاب <b>کتاب</b> کتاب"_s << u" کتاب "_s << u"کتاب <b>کتاب</b> کتاب"_s;
    // A phrase that folds to nothing, or to wildcards only, leaves the HTML unchanged.
    QTest::newRow("empty phrase") << u"کتاب"_s << QString() << u"کتاب"_s;
    QTest::newRow("wildcards only") << u"کتاب"_s << u"%%"_s << u"کتاب"_s;
    QTest::newRow("a phrase of diacritics only") << u"کِتاب"_s << u"ِ"_s << u"کِتاب"_s;
    QTest::newRow("not found") << u"<p>کتاب</p>"_s << u"دفتر"_s << u"<p>کتاب</p>"_s;
    // Everything after an unclosed < counts as inside the tag, so only the first word is marked.
    QTest::newRow("a tag left open at the end")
        << u"کتاب <b title=\"کتاب"_s << book << mark(book) + u" <b title=\"کتاب"_s;
}

void TestSearchMarker::markMatches()
{
    QFETCH(QString, html);
    QFETCH(QString, phrase);
    QFETCH(QString, expected);
    QCOMPARE(SearchMarker::markMatches(html, phrase), expected);
}

// Runs the tests with a QCoreApplication; the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSearchMarker)
#include "TestSearchMarker.moc"
