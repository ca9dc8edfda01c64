// ganjine_skinpreview THEME_DIR OUT_DIR [--rows]
// Composes every window of a theme folder as the skin engine would place it: each picture at
// the bounds its INI section gives, each coloured list filled with its colour (with --rows, a
// few sample rows and a selected one), and saves one PNG per window into OUT_DIR. Controls on
// panels are drawn at their panel-relative bounds.
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <SimpleIni.h>

namespace {

struct Placed
{
    QString name;
    QRect bounds;
    bool coloured = false;
    QColor colour;
};

QColor skinColour(long value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QList<Placed> readSections(const CSimpleIniA &ini)
{
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    QList<Placed> placed;
    for (const auto &entry : sections) {
        const char *section = entry.pItem;
        Placed item;
        item.name = QString::fromUtf8(section);
        item.bounds = QRect(int(ini.GetLongValue(section, "Left", 0)), int(ini.GetLongValue(section, "Top", 0)),
                            int(ini.GetLongValue(section, "Width", 0)), int(ini.GetLongValue(section, "Height", 0)));
        item.coloured = ini.GetValue(section, "Color") != nullptr;
        item.colour = skinColour(ini.GetLongValue(section, "Color", 0));
        placed << item;
    }
    std::sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        return qint64(a.bounds.width()) * a.bounds.height() > qint64(b.bounds.width()) * b.bounds.height();
    });
    return placed;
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

bool composeWindow(const QDir &theme, const QString &window, const QDir &out, bool rows)
{
    CSimpleIniA ini;
    if (ini.LoadFile(QFile::encodeName(theme.filePath(window + QStringLiteral(".ini"))).constData()) != SI_OK)
        return false;
    const QByteArray name = window.toUtf8();
    const QSize size(int(ini.GetLongValue(name, "Width", 800)), int(ini.GetLongValue(name, "Height", 600)));
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Placed &item : readSections(ini)) {
        const QString file = theme.filePath(window + u'_' + item.name + QStringLiteral(".jpg"));
        if (item.name.compare(window, Qt::CaseInsensitive) == 0)
            continue;
        if (item.coloured) {
            painter.fillRect(item.bounds, item.colour);
            if (rows)
                drawRows(painter, item.bounds);
        } else if (QFileInfo::exists(file)) {
            painter.drawImage(item.bounds, QImage(file));
        }
    }
    painter.end();
    return canvas.save(out.filePath(window + QStringLiteral(".png")));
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
    const QDir theme(args.at(1));
    const QDir out(args.at(2));
    if (!QDir().mkpath(out.path())) {
        err << "cannot create " << out.path() << '\n';
        return 1;
    }
    const bool rows = args.contains(QStringLiteral("--rows"));
    int failures = 0;
    for (const QFileInfo &ini : theme.entryInfoList({QStringLiteral("*.ini")}, QDir::Files)) {
        if (!composeWindow(theme, ini.completeBaseName(), out, rows)) {
            err << "cannot compose " << ini.fileName() << '\n';
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
