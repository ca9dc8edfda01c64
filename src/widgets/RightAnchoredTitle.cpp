#include "widgets/RightAnchoredTitle.h"

#include <algorithm>

#include "widgets/NumberRunLabel.h"

namespace {
// An elided title keeps its ellipsis this far off the cut, so its ink never touches it.
constexpr int elisionSlack = 2;
} // namespace

void RightAnchoredTitle::show(NumberRunLabel *label, const QString &title) const
{
    const QRect was = label->geometry();
    const int right = std::min(was.x() + was.width(), label->parentWidget()->width());
    const int room = std::max(0, right - leftLimit);
    label->setText(title);
    // An elided title is measured as it is cut, by its advance, with the slack its ellipsis
    // keeps; the size hint can fall a pixel short of a Persian title's ink at its left end.
    QSize wanted = label->sizeHint();
    const QMargins margins = label->contentsMargins();
    if (elide) {
        wanted.setWidth(label->fontMetrics().horizontalAdvance(title) + margins.left() + margins.right()
                        + 2 * label->margin() + elisionSlack);
    }
    if (elide && wanted.width() > room) {
        const int textRoom = room - margins.left() - margins.right() - 2 * label->margin() - elisionSlack;
        label->setText(label->fontMetrics().elidedText(title, Qt::ElideRight, std::max(0, textRoom)));
    }
    const int width = std::min(wanted.width(), room);
    int lineHeight = was.height();
    if (height == Height::Text)
        lineHeight = wanted.height();
    else if (height == Height::AtLeastText)
        lineHeight = std::max(was.height(), wanted.height());
    label->setGeometry(right - width, was.y(), width, lineHeight);
    label->setToolTip(width < wanted.width() ? title : QString());
}
