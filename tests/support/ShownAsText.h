#pragma once

#include <QImage>
#include <QLabel>
#include <QTextDocument>

#include "widgets/NumberRunLabel.h"

// Whether a control shows a library's text as written rather than reading it as markup.
namespace ShownAsText {

// A plain Qt label dressed as label is, in the given format, with text.
inline void dressLike(QLabel &copy, const QLabel &label, Qt::TextFormat format, const QString &text)
{
    copy.setTextFormat(format);
    copy.setFont(label.font());
    copy.setPalette(label.palette());
    copy.setLayoutDirection(label.layoutDirection());
    copy.setAlignment(label.alignment());
    copy.setContentsMargins(label.contentsMargins());
    copy.setMargin(label.margin());
    copy.setIndent(label.indent());
    copy.setWordWrap(label.wordWrap());
    // A label that takes the focus lays its text out through a text document.
    copy.setFocusPolicy(label.focusPolicy());
    copy.setTextInteractionFlags(label.textInteractionFlags());
    copy.resize(label.size());
    copy.setText(text);
}

// What the label itself paints, without anything behind it.
inline QImage drawn(QLabel &label)
{
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The label holds text as plain text and paints exactly what a plain Qt label dressed alike
// paints for it (with joined number runs kept left to right, as the program's label draws them).
inline bool labelShows(QLabel *label, const QString &text)
{
    if (label->textFormat() != Qt::PlainText || label->text() != text)
        return false;
    QLabel plain;
    dressLike(plain, *label, Qt::PlainText, NumberRunLabel::displayText(text));
    return drawn(*label) == drawn(plain);
}

// What a tooltip shows for its text: Qt reads a tooltip as markup whenever it looks like it.
inline QString toolTipShown(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

} // namespace ShownAsText
