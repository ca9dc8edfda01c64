#pragma once

#include <QDir>
#include <QFile>
#include <QSize>
#include <QTest>

#include "shell/GanjineApplication.h"

// Tests of placement and of the backdrop need a screen other than the offscreen platform's
// default 800 x 600, which is exactly the size of the program's windows and hides every
// centring mistake. The offscreen platform reads its screens from a JSON file.
inline void useOffscreenScreen(const QSize &size)
{
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen")))
        return;
    const QString path =
        QDir::temp().filePath(QStringLiteral("ganjine-screen-%1x%2.json").arg(size.width()).arg(size.height()));
    QFile config(path);
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    config.write(QStringLiteral(R"({"screens":[{"name":"test","x":0,"y":0,"width":%1,"height":%2,)"
                                R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                     .arg(size.width())
                     .arg(size.height())
                     .toUtf8());
    config.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
}

// A test main with the program's own application object, so failures that escape event
// handlers reach the program's error handler as they do in a real run, on a screen of the
// given size (the offscreen platform's own 800 x 600 when the size is empty).
#define GANJINE_TEST_MAIN_ON_SCREEN(TestClass, screenSize)                                                             \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        if (!QSize(screenSize).isEmpty())                                                                              \
            useOffscreenScreen(QSize(screenSize));                                                                     \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                                    \
        GanjineApplication application(argc, argv);                                                                    \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

#define GANJINE_TEST_MAIN(TestClass) GANJINE_TEST_MAIN_ON_SCREEN(TestClass, QSize())
