#pragma once

#include <QTest>

#include "GanjineApplication.h"
#include "StyleSheetScheme.h"

// A test main with the program's own application object, so failures that escape event
// handlers reach the program's error handler as they do in a real run.
#define GANJINE_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char **argv)                                                         \
    {                                                                                       \
        StyleSheetScheme::registerScheme();                                                 \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                         \
        GanjineApplication application(argc, argv);                                        \
        TestClass test;                                                                     \
        QTEST_SET_MAIN_SOURCE_PATH                                                          \
        return QTest::qExec(&test, argc, argv);                                             \
    }
