/*
 * Builds the find bar as a row of two parts: a phrase field, which takes focus for the whole bar,
 * and a centred label for the hit count. Each edit the user makes is passed on as phraseEdited.
 * The owner runs the find and calls showCount back with the result.
 */
#include "reader/PageFindBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "logic/FindSteps.h"

PageFindBar::PageFindBar(QWidget *parent)
    : QFrame(parent),
      m_phrase(new QLineEdit(this)),
      m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("findBar"));
    setLayoutDirection(Qt::RightToLeft);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setAccessibleName(QStringLiteral("جستجو در صفحه"));

    m_phrase->setObjectName(QStringLiteral("findPhrase"));
    m_phrase->setAccessibleName(QStringLiteral("عبارت جستجو در صفحه"));
    m_phrase->setAccessibleDescription(QStringLiteral("Enter یا F3: یافته بعدی، Shift+F3: یافته قبلی، Esc: بستن"));
    m_phrase->setClearButtonEnabled(true);
    m_count->setObjectName(QStringLiteral("findCount"));
    m_count->setTextFormat(Qt::PlainText);
    m_count->setAccessibleName(QStringLiteral("تعداد یافته‌ها"));
    // Sized to the sample text, so the row does not shift while counts of up to three digits are
    // shown.
    m_count->setMinimumWidth(m_count->fontMetrics().horizontalAdvance(QStringLiteral("۸۸۸ از ۸۸۸")));
    m_count->setAlignment(Qt::AlignCenter);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(6);
    row->addWidget(m_phrase, 1);
    row->addWidget(m_count);
    setFocusProxy(m_phrase);

    // textEdited fires only for the user's typing, not for setText, so a change made by code
    // starts no find.
    connect(m_phrase, &QLineEdit::textEdited, this, &PageFindBar::phraseEdited);
}

QString PageFindBar::phrase() const
{
    return m_phrase->text();
}

void PageFindBar::open()
{
    show();
    raise();
    m_phrase->setFocus(Qt::ShortcutFocusReason);
    m_phrase->selectAll();
}

void PageFindBar::showCount(int current, int count)
{
    // An empty phrase blanks the label instead of reporting that nothing was found.
    m_count->setText(m_phrase->text().isEmpty() ? QString() : FindSteps::text(current, count));
}
