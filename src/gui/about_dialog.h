// The about box (TAboutForm).
#pragma once

#include <QDialog>

class QLabel;

namespace quilor {

class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    QLabel* LabelTil = nullptr;
};

}  // namespace quilor
