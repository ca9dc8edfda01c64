#pragma once

#include <QString>

class Library;

// Fills book_index with generated Persian HTML pages for the search benchmark and tests:
// paragraphs of words drawn from a vocabulary with a few very common words and a long tail,
// written the way real libraries mix them (Arabic ي and ك beside ی and ک, diacritics, ZWNJ,
// tatweel, Persian, Arabic-Indic and ASCII digits, Latin words), inside p, span, b and h3
// elements with class attributes. Every 5000th page (ids 17, 5017, ...) carries the rare word
// kRareWord. Titles are two to four words. The same seed gives the same pages.
namespace SearchPageGenerator {

inline const QString kRareWord = QStringLiteral("گوهرنامه");
inline const QString kCommonWord = QStringLiteral("است");

// pages pages of about pageBytes bytes of UTF-8 each, ids 1 to pages, two pages a book.
void generate(const Library &library, int pages, int pageBytes = 4000, unsigned seed = 1403);

} // namespace SearchPageGenerator
