#pragma once

// Where the photo viewer's steps move the selection of the media browser's item list. Each
// takes the selected row (-1 for none) and the number of rows, and gives the row to select,
// or -1 when the photo shown stays.
namespace PhotoSteps {

// Next and previous stop at the ends of the list.
int next(int selected, int count);
int previous(int selected, int count);
// The slide show goes on from the last photo to the first.
int slideShowNext(int selected, int count);

} // namespace PhotoSteps
