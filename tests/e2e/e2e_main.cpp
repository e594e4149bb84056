// Test runner of the end-to-end tests: QProcess wants an application object.
#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The programs under test show the design's texts whatever the tester's locale (LANG=en_* would
    // choose English); the language tests ask for theirs with --lang.
    qputenv("LC_ALL", "C.UTF-8");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
