// ganjine_skinpreview THEME_DIR OUT_DIR [--rows]
// Composes every window of a theme folder as the program would show it, and saves one PNG per
// window into OUT_DIR. The windows are the program's own layouts; each window and control is
// placed from its INI section by the same reading and the same safety rules the skin engine
// uses, controls are stacked in the order the window builds them, and controls on a panel
// are placed within the panel. Pictures come from the theme's JPEG files; the owner-drawn
// lists are filled with their colour (with --rows, a few sample rows and a selected one).
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTextStream>

#include "skin/SkinIni.h"
#include "skin/SkinValues.h"
#include "skin/WindowLayouts.h"
#include "store/LibraryPaths.h"

namespace {

// The screen a preview is composed for: large enough that a skin's own window size is kept.
const QRect previewScreen(0, 0, 1920, 1080);

bool isPicture(const ControlEntry &control)
{
    return control.kind == u"TImage" || control.kind == u"TJvImage";
}

void drawRows(QPainter &painter, const QRect &list)
{
    static const QStringList titles = {QStringLiteral("آداب تعليم و تعلم"),
                                       QStringLiteral("اسرار نماز"),
                                       QStringLiteral("بوستان سعدي"),
                                       QStringLiteral("تاريخ ادبيات ايران"),
                                       QStringLiteral("ديوان حافظ"),
                                       QStringLiteral("شاهنامه فردوسي"),
                                       QStringLiteral("گلستان"),
                                       QStringLiteral("مثنوي معنوي")};
    QFont font;
    font.setFamilies({QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Nazli")});
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setLayoutDirection(Qt::RightToLeft);
    for (int i = 0; i < titles.size() && (i + 1) * 15 <= list.height(); ++i) {
        const QRect row(list.left(), list.top() + i * 15, list.width(), 15);
        if (i == 1)
            painter.fillRect(row, QColor(0, 128, 128));
        painter.setPen(i == 1 ? QColor(255, 255, 225) : QColor(Qt::black));
        painter.drawText(row.adjusted(2, 0, -4, 0), Qt::AlignAbsolute | Qt::AlignRight | Qt::AlignVCenter,
                         titles.at(i));
    }
}

QString themeFile(const QString &theme, const QString &name)
{
    return LibraryPaths::resolve(theme + u'/' + name);
}

bool composeWindow(const QString &theme, const WindowLayout &layout, const QDir &out, bool rows)
{
    const SkinIni ini(themeFile(theme, layout.name + QStringLiteral(".ini")));
    const QRect designBounds(QPoint(0, 0), layout.size);
    QSize size = layout.size;
    if (const auto placement = ini.readPlacement(layout.name, designBounds))
        size = SkinValues::windowBounds(*placement, layout.size, previewScreen).size();

    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    // Where each control lies in the window's own coordinates, for the controls on it. A
    // control whose panel is not built before it goes on the window, as the window does it.
    const QRect window(QPoint(0, 0), size);
    QHash<QString, QRect> placed;
    QSet<QString> hidden;
    for (const ControlEntry &control : layout.controls) {
        if (!control.visible || hidden.contains(control.parent)) {
            hidden.insert(control.name);
            continue;
        }
        const QRect parent = control.parent.isEmpty() ? window : placed.value(control.parent, window);
        QRect bounds = control.bounds;
        if (const auto placement = ini.readPlacement(control.name, control.bounds))
            bounds = SkinValues::controlBounds(*placement, control.bounds.size(), parent.size());
        bounds.translate(parent.topLeft());
        placed.insert(control.name, bounds);
        if (bounds.isEmpty())
            continue;
        if (isPicture(control)) {
            const QString file = themeFile(theme, layout.name + u'_' + control.name + QStringLiteral(".jpg"));
            if (QFileInfo(file).isFile())
                painter.drawImage(bounds, QImage(file));
        } else if (control.kind == u"TJvListBox") {
            // Only the owner-drawn list kind itself takes a colour, as in the skin engine.
            if (const std::optional<int> color = ini.readInt(control.name, QStringLiteral("Color"))) {
                painter.fillRect(bounds, SkinValues::colorFromInt(*color));
                if (rows)
                    drawRows(painter, bounds);
            }
        }
    }
    painter.end();
    return canvas.save(out.filePath(layout.name + QStringLiteral(".png")));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 3) {
        err << "usage: ganjine_skinpreview THEME_DIR OUT_DIR [--rows]\n";
        return 2;
    }
    const QString theme = QDir(args.at(1)).absolutePath();
    const QDir out(args.at(2));
    if (!QDir().mkpath(out.path())) {
        err << "cannot create " << out.path() << '\n';
        return 1;
    }
    const bool rows = args.contains(QStringLiteral("--rows"));
    QSet<QString> composed;
    int failures = 0;
    for (const WindowLayout &layout : WindowLayouts::skinnedWindows()) {
        const QString ini = themeFile(theme, layout.name + QStringLiteral(".ini"));
        if (!QFileInfo(ini).isFile())
            continue;
        composed.insert(QFileInfo(ini).fileName().toLower());
        if (!composeWindow(theme, layout, out, rows)) {
            err << "cannot compose " << layout.name << '\n';
            ++failures;
        }
    }
    for (const QFileInfo &ini : QDir(theme).entryInfoList({QStringLiteral("*.ini")}, QDir::Files)) {
        if (!composed.contains(ini.fileName().toLower()))
            err << "no window of the program is named " << ini.completeBaseName() << "; skipped\n";
    }
    return failures == 0 ? 0 : 1;
}
