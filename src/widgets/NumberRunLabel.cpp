#include "widgets/NumberRunLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

namespace {
constexpr QChar leftToRightEmbedding(0x202A);
constexpr QChar popDirectionalFormatting(0x202C);
} // namespace

NumberRunLabel::NumberRunLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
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

QString NumberRunLabel::toolTipText(const QString &text)
{
    // A text that does not look like markup is shown plain by the tooltip itself, as it was.
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal) : text;
}

bool NumberRunLabel::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && !toolTip().isEmpty()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        QToolTip::showText(help->globalPos(), toolTipText(toolTip()), this, QRect(), toolTipDuration());
        return true;
    }
    return QLabel::event(event);
}

void NumberRunLabel::paintEvent(QPaintEvent *event)
{
    const QString shown = displayText(text());
    // QLabel draws plain text as written but would read any other format as markup, so its
    // own painting is used for plain text only.
    if (shown == text() && textFormat() == Qt::PlainText) {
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
