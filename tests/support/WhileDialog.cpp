/*
 * Watches every event in the application while action runs, and at the first Show of a dialog that
 * matches it queues body on a zero-delay timer, so body runs inside that dialog's own exec() loop.
 * The dialog is rejected afterwards if body left it visible. The watcher lives on the stack of one
 * whileDialog call, and it owns the filter and the timer's context.
 */
#include "support/WhileDialog.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

namespace {

class DialogWatch : public QObject
{
public:
    DialogWatch(const std::function<bool(QObject *)> &matches, const std::function<void(QDialog *)> &body)
        : m_matches(matches),
          m_body(body)
    {
        qApp->installEventFilter(this);
    }
    bool seen = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // seen lets only the first matching Show count, so later dialogs, nested ones included,
        // pass untouched.
        if (!seen && event->type() == QEvent::Show && m_matches(watched)) {
            seen = true;
            auto *dialog = static_cast<QDialog *>(watched);
            // From the dialog's own loop, once its exec() has begun.
            QTimer::singleShot(0, this, [this, dialog] {
                if (m_body)
                    m_body(dialog);
                if (dialog->isVisible())
                    dialog->reject();
            });
        }
        // Returning false lets the Show reach the dialog as usual.
        return false;
    }

private:
    const std::function<bool(QObject *)> &m_matches;
    const std::function<void(QDialog *)> &m_body;
};

} // namespace

bool whileDialog(const std::function<bool(QObject *)> &matches, const std::function<void()> &action,
                 const std::function<void(QDialog *)> &body)
{
    DialogWatch watch(matches, body);
    action();
    return watch.seen;
}
