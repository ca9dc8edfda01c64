#include "widgets/NumberRunLabel.h"

#include <QPainter>
#include <QRegularExpression>
#include <QStyle>

namespace {
constexpr QChar leftToRightEmbedding(0x202A);
constexpr QChar popDirectionalFormatting(0x202C);
} // namespace

NumberRunLabel::NumberRunLabel(QWidget *parent)
    : QLabel(parent)
{
}

QString NumberRunLabel::displayText(const QString &text)
{
    // Latin and Persian digits; a run needs a separator between two digits to be at risk.
    static const QRegularExpression joinedRun(
        QStringLiteral("[0-9\\x{06F0}-\\x{06F9}]+(?:[-/.][0-9\\x{06F0}-\\x{06F9}]+)+"));
    QString shown;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &run : joinedRun.globalMatch(text)) {
        shown += text.mid(done, run.capturedStart() - done);
        shown += leftToRightEmbedding + run.captured() + popDirectionalFormatting;
        done = run.capturedEnd();
    }
    return shown + text.mid(done);
}

void NumberRunLabel::paintEvent(QPaintEvent *event)
{
    const QString shown = displayText(text());
    if (shown == text() || textFormat() == Qt::RichText) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // As QLabel does: the paragraph direction comes from the text's first strong letter.
    const int direction = text().isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight;
    const int flags =
        int(QStyle::visualAlignment(layoutDirection(), alignment())) | direction | (wordWrap() ? Qt::TextWordWrap : 0);
    style()->drawItemText(&painter, contentsRect(), flags, palette(), isEnabled(), shown, foregroundRole());
}
