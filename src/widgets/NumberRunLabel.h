#pragma once

#include <QLabel>

// The program's label, through which every text a library holds (titles, details, result
// lines) reaches the screen. Its text is always plain, and so is its tooltip: a title such as
// "<img src=...>" is shown as written, never read as markup that could pull a local file into
// the window.
// It also draws each run of digits joined by hyphens, slashes or dots (an ISBN, a date) left
// to right; in right-to-left text the bidirectional algorithm would otherwise show
// "978-964-8219-24-1" as "1-24-8219-964-978". text() stays as it was set; only the drawing
// changes.
class NumberRunLabel : public QLabel
{
    Q_OBJECT

public:
    explicit NumberRunLabel(QWidget *parent = nullptr);

    // text with every joined number run wrapped in a left-to-right embedding.
    static QString displayText(const QString &text);
    // What the tooltip is handed for a text set with setToolTip: Qt reads a tooltip as markup
    // whenever it looks like markup, so such a text goes escaped into a paragraph.
    static QString toolTipText(const QString &text);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
