#pragma once

#include <QString>

#include "store/MediaKind.h"

class Library;

// Fills the subject table of one kind with `count` generated subjects in five levels, with
// Persian-looking titles (Persian and Arabic letter forms, ZWNJ, a few digits and Latin words,
// some leading blanks, some titles repeated among siblings) and ids in shuffled order.
// `orphans` more subjects hang below ids that do not exist. The same seed gives the same table.
void generateSubjectTable(const Library &library, MediaKind kind, int count, int orphans = 0, unsigned seed = 1403);

// Fills book_info with `count` books whose titles are made like the subjects' titles, in id
// order (so the table is not already in title order).
void generateBookTable(const Library &library, int count, unsigned seed = 1403);
