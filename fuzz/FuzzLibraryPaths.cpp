// Paths built from what a library's rows say (subject ids, item ids, extensions, cover names)
// and from the program's own folders, resolved against a small library folder whose names
// differ in letter case from what the rows write.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "FuzzText.h"
#include "store/LibraryPaths.h"
#include "store/MediaKind.h"

namespace {

std::unique_ptr<QTemporaryDir> library;

void touch(const QString &relative)
{
    const QString path = library->filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fuzzFailure("fixture", path);
}

QString withoutSeparators(QString path)
{
    path.remove(u'/');
    path.remove(u'\\');
    return path;
}

// Resolving only changes letter case and separators, and a resolved path resolves to itself.
void checkResolved(const QString &written, const QString &resolved)
{
    if (resolved.contains(u'\\'))
        fuzzFailure("backslash left", written + QStringLiteral(" -> ") + resolved);
    if (withoutSeparators(written).compare(withoutSeparators(resolved), Qt::CaseInsensitive) != 0)
        fuzzFailure("more than case and separators changed", written + QStringLiteral(" -> ") + resolved);
    const QString again = LibraryPaths::resolve(resolved);
    if (again != resolved)
        fuzzFailure("resolved path moved again", resolved + QStringLiteral(" -> ") + again);
}

void checkBuilt(const QString &built)
{
    if (built.contains(u'\\'))
        fuzzFailure("backslash left", built);
    if (!built.isEmpty() && LibraryPaths::resolve(built) != built)
        fuzzFailure("built path moved again", built);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    quietQtMessages();
    library = scratchFolder();
    for (const char *name :
         {"info.dat", "blank.HTML", "Photo/3/12.jpg", "photo/1.jpg", "Photo/1.jpg", "Photo/4.JPG", "Film/7/5.MPG",
          "SOUND/2/9.mp3", "theme/mainForm.ini", "Theme/mainForm_Image1.JPG", "عکس/تصویر.JPG", "Photo/۱۲/کتاب.gif"})
        touch(QString::fromUtf8(name));
    // A crowded folder: resolving must not slow down with every mention of it.
    for (int i = 0; i < 300; ++i)
        touch(QStringLiteral("Photo/8/%1.jpg").arg(i));
    return 0;
}

// The first byte picks what is built; the rest is up to four fields, one a line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int what = data[0] % 8;
    const QStringList fields = fuzzText(data + 1, size - 1).split(u'\n');
    const QString a = fields.value(0), b = fields.value(1), c = fields.value(2), d = fields.value(3);
    const QString base = library->path();

    switch (what) {
    case 0: {
        const QString appDir = LibraryPaths::appDirFrom(a);
        if (appDir.contains(u'/') || appDir.size() > a.size())
            fuzzFailure("appDirFrom", a + QStringLiteral(" -> ") + appDir);
        checkBuilt(LibraryPaths::databaseFile(LibraryPaths::appDirFrom(base + u'/' + a)));
        break;
    }
    case 1: {
        const QString folder = LibraryPaths::skinBaseDirFrom(a);
        if (folder.contains(u'\\') || folder.size() > a.size())
            fuzzFailure("skinBaseDirFrom", a + QStringLiteral(" -> ") + folder);
        break;
    }
    case 2:
        checkResolved(base + u'/' + a, LibraryPaths::resolve(base + u'/' + a));
        break;
    case 3:
    case 4: {
        // Books have no media folder. Ids are numbers; text that is none reads as 0.
        const MediaKind kinds[] = {MediaKind::Film, MediaKind::Sound, MediaKind::Photo};
        const MediaKind kind = kinds[d.size() % 3];
        checkBuilt(LibraryPaths::mediaFile(base, kind, a.toLongLong(), b.toLongLong(), c));
        break;
    }
    case 5:
        checkBuilt(LibraryPaths::coverFile(base, a, b));
        break;
    case 6:
        checkBuilt(LibraryPaths::themeIni(base, a));
        checkBuilt(LibraryPaths::themePicture(base, a, b));
        checkBuilt(LibraryPaths::blankPage(base + a));
        break;
    default: {
        const QString written = base + u'\\' + a;
        checkResolved(written, LibraryPaths::resolve(written));
        break;
    }
    }
    return 0;
}
