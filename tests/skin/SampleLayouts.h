/*
 * Builds, in code, the window layouts that the skin tests draw and measure. Small helpers make a
 * picture control with an optional hint, a control of any kind with its visibility set, and the
 * four window buttons. Each window function returns a fresh WindowLayout, so a test may change its
 * copy freely.
 */
#pragma once

#include "skin/WindowLayout.h"

// Two windows of the layout tables, for drawing and writing skins in tests: the main menu
// (buttons only, a hidden home button) and the alphabetical list (one owner-drawn list with
// its hidden id list and arrows).
namespace SampleLayouts {

// Passes the label to ControlEntry::picture and always sets the hint through withHint, so the
// empty default hint is set as well.
inline ControlEntry picture(const QString &name, const QRect &bounds, ControlRole role, const QString &label = {},
                            const QString &hint = {})
{
    return ControlEntry::picture(name, bounds, role, label).withHint(hint);
}

// Builds a control of any kind from its name, kind and bounds. Visibility is given explicitly so
// that hidden helper lists can be made.
inline ControlEntry list(const QString &name, const QString &kind, const QRect &bounds, bool visible)
{
    ControlEntry entry = ControlEntry::of(name, kind, bounds);
    entry.visible = visible;
    return entry;
}

// Minimize at 776 and maximize at 756 are fixed. The home and exit lefts are parameters so the two
// windows can swap them: the main menu puts home at 716 and exit at 736, and the alphabetical list
// does the reverse. All four are 18 by 18 at y 5, and home is appended last.
inline QList<ControlEntry> windowButtons(int homeLeft, int exitLeft, bool homeVisible)
{
    ControlEntry home = picture(QStringLiteral("home_icon"), QRect(homeLeft, 5, 18, 18), ControlRole::Home);
    home.visible = homeVisible;
    return {picture(QStringLiteral("minimize_icon"), QRect(776, 5, 18, 18), ControlRole::Minimize),
            picture(QStringLiteral("maximize_icon"), QRect(756, 5, 18, 18), ControlRole::Maximize),
            picture(QStringLiteral("exit_icon"), QRect(exitLeft, 5, 18, 18), ControlRole::Exit), home};
}

inline WindowLayout mainMenu()
{
    WindowLayout window;
    window.name = QStringLiteral("mainForm");
    window.caption = QStringLiteral("بسم الله الرحمن الرحيم");
    // The five menu buttons share left 631 and height 25 and step down by 25 from 249, so each
    // touches the next; the last ends at 374.
    window.controls = {
        picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
        picture(QStringLiteral("Image3"), QRect(631, 249, 169, 25), ControlRole::Button, QStringLiteral("كتاب")),
        picture(QStringLiteral("Image4"), QRect(631, 274, 169, 25), ControlRole::Button, QStringLiteral("فيلم")),
        picture(QStringLiteral("Image5"), QRect(631, 299, 169, 25), ControlRole::Button, QStringLiteral("صوت")),
        picture(QStringLiteral("Image6"), QRect(631, 324, 169, 25), ControlRole::Button, QStringLiteral("تصوير")),
        picture(QStringLiteral("Image9"), QRect(631, 349, 169, 25), ControlRole::Button, QStringLiteral("جستجو")),
        picture(QStringLiteral("Image10"), QRect(638, 547, 83, 26), ControlRole::Button, QStringLiteral("خروج")),
    };
    window.controls += windowButtons(716, 736, false);
    return window;
}

inline WindowLayout alphabetList()
{
    WindowLayout window;
    window.name = QStringLiteral("alphabetListForm");
    window.caption = QStringLiteral("فهرست الفبايي كتابها");
    window.controls = {
        picture(QStringLiteral("Image1"), QRect(0, 0, 800, 600), ControlRole::Background),
        list(QStringLiteral("JvListBox1"), QStringLiteral("TJvListBox"), QRect(32, 138, 585, 425), true),
        list(QStringLiteral("ListBox2"), QStringLiteral("TListBox"), QRect(0, 0, 121, 97), false),
        picture(QStringLiteral("Image2"), QRect(631, 249, 169, 25), ControlRole::Button,
                QStringLiteral("فهرست موضوعي")),
        picture(QStringLiteral("Image5"), QRect(631, 274, 169, 25), ControlRole::Button, QStringLiteral("نمايش كتاب")),
        picture(QStringLiteral("Image7"), QRect(631, 299, 169, 25), ControlRole::Button, QStringLiteral("بازگشت")),
        picture(QStringLiteral("Image9"), QRect(11, 285, 16, 16), ControlRole::ArrowPrevious, {},
                QStringLiteral("عنوان قبل")),
        picture(QStringLiteral("Image8"), QRect(11, 349, 16, 16), ControlRole::ArrowNext, {},
                QStringLiteral("عنوان بعد")),
    };
    // Unlike in the main menu, home is shown here.
    window.controls += windowButtons(736, 716, true);
    return window;
}

} // namespace SampleLayouts
