#pragma once

#include <QLabel>

// A right-to-left label that draws each run of digits joined by hyphens, slashes or dots
// (an ISBN, a date) left to right. In right-to-left text the bidirectional algorithm would
// otherwise show "978-964-8219-24-1" as "1-24-8219-964-978". text() stays as it was set;
// only the drawing changes.
class NumberRunLabel : public QLabel
{
    Q_OBJECT

public:
    explicit NumberRunLabel(QWidget *parent = nullptr);

    // text with every joined number run wrapped in a left-to-right embedding.
    static QString displayText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
};
