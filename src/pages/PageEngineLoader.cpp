#include "pages/PageEngineLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

struct LoadResult
{
    MakePageEngine factory = nullptr;
    QString error;
};

LoadResult load(const QStringList &paths)
{
    QStringList failures;
    for (const QString &path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        QLibrary module(path);
        // The engine keeps threads and objects of its own until the process ends.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (!module.load()) {
            failures.append(module.errorString());
            continue;
        }
        if (auto make = reinterpret_cast<MakePageEngine>(module.resolve(kMakePageEngineSymbol)))
            return {make, QString()};
        failures.append(module.errorString());
    }
    if (failures.isEmpty())
        failures.append(PageEngineLoader::moduleFileName() + QStringLiteral(" not found in ")
                        + paths.join(QStringLiteral(", ")));
    return {nullptr, failures.join(QStringLiteral("; "))};
}

} // namespace

QString PageEngineLoader::moduleFileName()
{
    return QStringLiteral(GANJINE_PAGE_ENGINE_FILE_NAME);
}

QStringList PageEngineLoader::candidatesFor(const QString &programDir)
{
    const QString dir = QDir::cleanPath(programDir);
    QStringList paths{dir + u'/' + moduleFileName(),
                      QDir::cleanPath(dir + QStringLiteral("/../" GANJINE_PRIVATE_LIBDIR "/") + moduleFileName())};
    // The build's own module serves the programs and tests inside the build folder; an installed
    // or copied program never reaches back into a build folder that may be gone or be another's.
    const QString buildDir = QDir::cleanPath(QStringLiteral(GANJINE_BUILD_DIR));
    if (dir == buildDir || dir.startsWith(buildDir + u'/'))
        paths.append(QStringLiteral(GANJINE_PAGE_ENGINE_BUILD_PATH));
    return paths;
}

QStringList PageEngineLoader::candidates()
{
    return candidatesFor(QCoreApplication::applicationDirPath());
}

MakePageEngine PageEngineLoader::loadFrom(const QStringList &paths, QString *error)
{
    const LoadResult result = load(paths);
    if (error)
        *error = result.error;
    return result.factory;
}

MakePageEngine PageEngineLoader::factory(QString *error)
{
    static const LoadResult result = load(candidates());
    if (error)
        *error = result.error;
    return result.factory;
}
