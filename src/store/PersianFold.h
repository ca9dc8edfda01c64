#pragma once

#include <string>
#include <string_view>

#include <QString>

struct sqlite3;

// How the search compares letters: a Persian reader does not care whether a word was typed
// with the Arabic or the Persian yeh and kaf, which form of heh or hamza alef it carries, which
// digits it uses, whether it has diacritics, tatweel or a zero-width non-joiner. Both the
// phrase and the searched text are folded before they are compared, so each group below is
// one letter and the ignored characters vanish:
//   ي ى ی → ی    ك ک → ک    ة ۀ ه → ه    أ إ آ ا → ا
//   Persian and Arabic-Indic digits → ASCII digits    A-Z → a-z
//   U+064B..U+065F, U+0670 (diacritics), U+0640 (tatweel), U+200C (ZWNJ) → removed
// Every folded character comes from exactly one character of the text, which is what lets
// positions found in folded text be mapped back (FoldedText).
namespace PersianFold {

// The rules' version: an index built with other rules must be built again.
inline constexpr int kRulesVersion = 1;

// The folded form of one code point, or 0 when it is ignored.
char32_t foldCodePoint(char32_t c);
// True for the marks that sit on the letter before them (diacritics, superscript alef).
bool isCombiningMark(char32_t c);

QString fold(QStringView text);
// The same folding on UTF-8 bytes, as the engine stores text; invalid sequences are kept as
// they are. The result is never longer than the input.
std::string foldUtf8(std::string_view text);
void foldUtf8(std::string_view text, std::string &out);
// Into out, which has room for size bytes; returns the folded length.
std::size_t foldUtf8(const char *text, std::size_t size, char *out);

} // namespace PersianFold

// The SQL function "fold(x)": the folded text of x, NULL for NULL. Registered on the library
// connection, so a scan can compare fold(column) with a folded LIKE pattern.
inline constexpr const char *kFoldFunction = "fold";
void registerFoldFunction(sqlite3 *db);
