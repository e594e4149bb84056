// Shared pieces of the window tests: the offscreen entry point, a recorder for the message boxes
// the core asks for, and helpers to reach the window's controls by their design names.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>
#include <vector>

#include "gui/main_window.h"

namespace quilor::guitest {

/// The message boxes a window was asked to show, answered with `answer`.
struct BoxRecorder {
    struct Box {
        BoxKind kind;
        QString text;
    };
    std::vector<Box> boxes;
    bool answer = true;

    void attach(TQL200SHxForm& window) {
        window.boxHook = [this](BoxKind kind, const QString& text) {
            boxes.push_back({kind, text});
            return answer;
        };
    }
    bool has(BoxKind kind, const QString& part) const {
        for (const Box& b : boxes)
            if (b.kind == kind && b.text.contains(part)) return true;
        return false;
    }
};

/// A program folder with a port list naming `ports` (none: no port list file).
inline void WritePortList(const QString& dir, const QStringList& ports) {
    if (ports.isEmpty()) return;
    QFile f(dir + "/ConfigQlg.ini");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Connection]\r\n");
    for (int i = 0; i < ports.size(); ++i) f.write(QString("DEV%1=%2\r\n").arg(i + 1).arg(ports[i]).toUtf8());
}

/// The memo's lines.
inline QStringList MemoLines(TQL200SHxForm& window) {
    return window.InfoMemo->toPlainText().split('\n');
}

/// Whether a memo line ends with `text`.
inline bool HasLineEndingWith(TQL200SHxForm& window, const QString& text) {
    for (const QString& line : MemoLines(window))
        if (line.endsWith(text)) return true;
    return false;
}

}  // namespace quilor::guitest

/// Every window test runs offscreen; the platform must be chosen before the application exists.
#define QUILOR_GUI_TEST_MAIN(TestClass)          \
    int main(int argc, char** argv) {            \
        qputenv("QT_QPA_PLATFORM", "offscreen"); \
        QApplication app(argc, argv);            \
        TestClass test;                          \
        return QTest::qExec(&test, argc, argv);  \
    }
