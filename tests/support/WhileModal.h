#pragma once

#include <functional>

class Navigator;
class ProgramWindow;

// The one way a test acts inside a modal showing. action is what a person does to open
// window modally (click a button, open it through the navigator); body then runs from
// inside that showing, after the window's activation handler, as a person would act on the
// window shown. The window is closed afterwards if body left it open and the program is
// not ending. Showings nest: body may itself call whileModal. Returns whether action
// opened the window, so a test can also show that an action opens nothing.
bool whileModal(Navigator &navigator, ProgramWindow *window, const std::function<void()> &action,
                const std::function<void()> &body = {});
