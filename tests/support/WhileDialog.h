#pragma once

#include <functional>

class QDialog;
class QObject;

// Runs body inside the first dialog that matches, once action has opened it with exec(), from
// that dialog's own event loop; the dialog is cancelled afterwards if body left it open.
// Returns whether such a dialog was shown, so a test can also show that an action opens none.
bool whileDialog(const std::function<bool(QObject *)> &matches, const std::function<void()> &action,
                 const std::function<void(QDialog *)> &body = {});

// The same for the first dialog of class Dialog.
template <class Dialog>
bool whileDialog(const std::function<void()> &action, const std::function<void(Dialog *)> &body = {})
{
    return whileDialog([](QObject *object) { return qobject_cast<Dialog *>(object) != nullptr; }, action,
                       [&body](QDialog *dialog) {
                           if (body)
                               body(static_cast<Dialog *>(dialog));
                       });
}
