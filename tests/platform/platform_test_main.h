// Entry point of the platform tests: offscreen (no window is ever shown) and an event loop.
#pragma once

#include <QCoreApplication>
#include <QtTest>

#define QUILOR_PLATFORM_TEST_MAIN(TestClass)     \
    int main(int argc, char** argv) {            \
        qputenv("QT_QPA_PLATFORM", "offscreen"); \
        QCoreApplication app(argc, argv);        \
        TestClass test;                          \
        return QTest::qExec(&test, argc, argv);  \
    }
