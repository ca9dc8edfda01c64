#include "support/WhileModal.h"

#include <QTimer>

#include "widgets/Navigator.h"
#include "widgets/ProgramWindow.h"

bool whileModal(Navigator &navigator, ProgramWindow *window, const std::function<void()> &action,
                const std::function<void()> &body)
{
    bool opened = false;
    bool seen = false;
    // Owns the connection and the queued step: neither outlives this call, also when the
    // window never opened or its activation handler closed it at once.
    QObject scope;
    QObject::connect(&navigator, &Navigator::activationRan, &scope, [&](ProgramWindow *activated) {
        if (seen || activated != window || !navigator.isModal(window))
            return;
        seen = true;
        // Queued, the step runs from the showing's own event loop.
        QTimer::singleShot(0, &scope, [&] {
            if (!navigator.isModal(window) || navigator.isEnding())
                return;
            opened = window->isVisible();
            if (body)
                body();
            // A window closed by body is hidden, though its showing lasts until this step
            // returns to the showing's loop.
            if (navigator.isModal(window) && window->isVisible() && !navigator.isEnding())
                navigator.close(window);
        });
    });
    action();
    return opened;
}
