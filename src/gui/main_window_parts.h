// What the main window's files share: the window's layout in pixels, its title, and the small
// makers of the widgets its pages are built from.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QString>
#include <QStringList>

#include <string>

namespace quilor::window {

// Holds the fixed pixel layout of the window and short makers that create a widget, name it and
// set its first properties. The parent passed in owns the widget, so callers may keep the plain
// pointer and must not delete it. The right column starts at 462 and is 450 wide, ending at 912,
// which leaves 4 of the 916 pixels free.
inline constexpr int kClientWidth = 916;
inline constexpr int kClientHeight = 599;
inline constexpr int kToolbarHeight = 41;
inline constexpr int kEditFileHeight = 19;
inline constexpr int kStatusBarHeight = 19;
inline constexpr int kRightColumnX = 462;
inline constexpr int kRightColumnWidth = 450;
inline constexpr int kGaugeHeight = 12;  // at most; the page below the last bar decides

inline constexpr const char* kApplicationTitle = "Quilor200SHX Flash Programmer for SHxx Chips";

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

inline QLabel* Label(const QString& text, QWidget* parent, const QString& name = {}) {
    auto* l = new QLabel(text, parent);
    // Labels that nothing looks up or changes later can go without a name.
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

inline QCheckBox* Check(const QString& text, const QString& name, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

inline QLineEdit* Edit(const QString& name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // A limit of 0 means that none is set, and Qt's own default stays.
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

inline QSpinBox* Spin(const QString& name, int lo, int hi, int step, int value, int maxLength,
                      QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    // The range must come before the value: setValue clamps to the current range, and with Qt's
    // default of 0 to 99 a start value of 510 would become 99.
    s->setRange(lo, hi);
    s->setSingleStep(step);
    s->setValue(value);
    if (maxLength > 0) s->findChild<QLineEdit*>()->setMaxLength(maxLength);
    return s;
}

inline QComboBox* Combo(const QString& name, const QStringList& items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

}  // namespace quilor::window
