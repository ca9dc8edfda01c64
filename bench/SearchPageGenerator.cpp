/*
 * Fills book_index with seeded, repeatable fake Persian pages. One Writer owns the single mt19937
 * that every draw uses, and its constructor builds the long-tail vocabulary from that generator
 * first, so the pages depend on both the seed and the order of calls. For each row the braced
 * argument list is evaluated left to right, so the title is drawn before the page. Word picks mix
 * common words, numbers, a Latin word and the tail, and each word may be written in a variant
 * form.
 */
#include "SearchPageGenerator.h"

#include <random>

#include <QStringList>

#include "store/Library.h"

namespace SearchPageGenerator {

namespace {

// Thirty percent of all words come from these twelve.
const QStringList &commonWords()
{
    static const QStringList words{QStringLiteral("است"),  QStringLiteral("در"),
                                   QStringLiteral("این"),  QStringLiteral("که"),
                                   QStringLiteral("از"),   QStringLiteral("را"),
                                   QStringLiteral("با"),   QStringLiteral("به"),
                                   QStringLiteral("کتاب"), QStringLiteral("می‌شود"),
                                   QStringLiteral("های"),  QStringLiteral("یک")};
    return words;
}

// Builds 6000 words of one to four syllables drawn from the 28 below. Duplicates can occur, and
// they only make those entries more frequent.
QStringList tailWords(std::mt19937 &random)
{
    static const QStringList syllables{
        QStringLiteral("کا"), QStringLiteral("ری"), QStringLiteral("مه"), QStringLiteral("نو"), QStringLiteral("سا"),
        QStringLiteral("دل"), QStringLiteral("گل"), QStringLiteral("بر"), QStringLiteral("شه"), QStringLiteral("تا"),
        QStringLiteral("زی"), QStringLiteral("پر"), QStringLiteral("خو"), QStringLiteral("رش"), QStringLiteral("فر"),
        QStringLiteral("جا"), QStringLiteral("یا"), QStringLiteral("لا"), QStringLiteral("چه"), QStringLiteral("ژا"),
        QStringLiteral("آب"), QStringLiteral("اس"), QStringLiteral("وی"), QStringLiteral("قل"), QStringLiteral("مو"),
        QStringLiteral("هن"), QStringLiteral("ست"), QStringLiteral("ده")};
    QStringList words;
    std::uniform_int_distribution<int> length(1, 4), pick(0, int(syllables.size()) - 1);
    for (int i = 0; i < 6000; ++i) {
        QString word;
        for (int n = length(random); n > 0; --n)
            word += syllables.at(pick(random));
        words.append(word);
    }
    return words;
}

// The ways old libraries write the same word.
QString dress(QString word, std::mt19937 &random)
{
    std::uniform_int_distribution<int> percent(0, 99);
    // For 20% of words, Persian yeh (U+06CC) and keheh (U+06A9) become Arabic yeh and kaf.
    if (percent(random) < 20) {
        word.replace(QChar(0x06CC), QChar(0x064A));
        word.replace(QChar(0x06A9), QChar(0x0643));
    }
    if (percent(random) < 5 && word.size() > 1)
        word.insert(1, QChar(0x064E + percent(random) % 3)); // a vowel sign
    if (percent(random) < 2 && word.size() > 2)
        word.insert(2, QChar(0x0640)); // tatweel
    if (percent(random) < 6)
        word += QStringLiteral("\u200Cها");
    return word;
}

QString number(std::mt19937 &random)
{
    std::uniform_int_distribution<int> value(1, 1999), script(0, 2);
    QString digits = QString::number(value(random));
    // script is drawn again when the first draw is not 0. That gives Persian digits with
    // probability 1/3, Arabic-Indic with 2/3·1/3 = 2/9, and ASCII with 4/9.
    const int base = script(random) == 0 ? 0x06F0 : script(random) == 1 ? 0x0660 : 0;
    if (base) {
        for (QChar &c : digits)
            c = QChar(char16_t(base + c.unicode() - u'0'));
    }
    return digits;
}

qsizetype utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    for (const QChar c : text)
        bytes += c.unicode() < 0x80 ? 1 : c.unicode() < 0x800 ? 2 : c.isSurrogate() ? 2 : 3;
    return bytes;
}

class Writer
{
public:
    explicit Writer(unsigned seed)
        : m_random(seed),
          m_tail(tailWords(m_random))
    {
    }

    QString word()
    {
        std::uniform_int_distribution<int> percent(0, 99);
        const int p = percent(m_random);
        // p 0–29 gives a common word, 30–31 a number, 32 the Latin word, and 33–99 (67%) a tail
        // word.
        if (p < 30)
            return dress(
                commonWords().at(std::uniform_int_distribution<int>(0, int(commonWords().size()) - 1)(m_random)),
                m_random);
        if (p < 32)
            return number(m_random);
        if (p < 33)
            return QStringLiteral("Tehran");
        // A long tail: the square favours the first words of the list.
        const double u = std::uniform_real_distribution<double>(0, 1)(m_random);
        // Since u² < 0.25 whenever u < 0.5, half of the tail picks fall in the first quarter. For
        // example, u = 0.5 gives index int(0.25·5999) = 1499.
        return dress(m_tail.at(int(u * u * (m_tail.size() - 1))), m_random);
    }

    QString sentence(int words)
    {
        QStringList parts;
        for (int i = 0; i < words; ++i)
            parts.append(word());
        // Title strips this trailing ". " with chopped(2).
        return parts.join(u' ') + QStringLiteral(". ");
    }

    QString page(int bytes, bool rare)
    {
        QString html;
        std::uniform_int_distribution<int> percent(0, 99), words(6, 18), cls(1, 9);
        if (rare)
            html += QStringLiteral("<h3 class=\"class2\">") + kRareWord + QStringLiteral("</h3>\n");
        // The count starts with the heading's bytes and stops once it reaches bytes, so a page can
        // run over by up to one paragraph.
        for (qsizetype size = utf8Length(html); size < bytes;) {
            QString paragraph = QStringLiteral("<p>");
            // Draws of 6 to 18, divided by 3, give two to six sentences per paragraph.
            for (int s = words(m_random) / 3; s > 0; --s) {
                const int p = percent(m_random);
                if (p < 10)
                    paragraph += QStringLiteral("<span class=\"class%1\">%2</span>")
                                     .arg(cls(m_random))
                                     .arg(sentence(words(m_random)));
                else if (p < 15)
                    paragraph += QStringLiteral("<b>") + sentence(3) + QStringLiteral("</b>");
                else
                    paragraph += sentence(words(m_random));
            }
            paragraph += QStringLiteral("</p>\n");
            size += utf8Length(paragraph);
            html += paragraph;
        }
        return html;
    }

    QString title() { return sentence(std::uniform_int_distribution<int>(2, 4)(m_random)).chopped(2); }

private:
    std::mt19937 m_random;
    QStringList m_tail;
};

} // namespace

void generate(const Library &library, int pages, int pageBytes, unsigned seed)
{
    Writer writer(seed);
    // All inserts share one transaction, committed after the last page.
    library.transaction();
    // book_id (id+1)/2 pairs ids 1 and 2 into book 1, 3 and 4 into book 2. Pages where id % 5000
    // == 17 get the rare heading.
    for (int id = 1; id <= pages; ++id) {
        library.exec(
            QStringLiteral("insert into book_index (id, book_id, title, content, priority) values (?, ?, ?, ?, ?)"),
            {id, (id + 1) / 2, writer.title(), writer.page(pageBytes, id % 5000 == 17), id});
    }
    library.commit();
}

} // namespace SearchPageGenerator
