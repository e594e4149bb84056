// "SHxx Chip Selection Dialog" (TCHipSelectForm): draws the core's ChipSelectModel and hands
// every click to it. Created once with the main window and shown modally each time.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "core/chips/chip_select_model.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quilor {

class TCHipSelectForm : public QDialog {
    Q_OBJECT
public:
    /// `refuse` shows a refusal of a typed name (an information box).
    TCHipSelectForm(std::function<void(const std::string&)> refuse, QWidget* parent = nullptr);

    ChipSelectModel& model() { return model_; }
    /// Opens the dialog modally from its first series; true when it closed with OK.
    bool choose();

    QListWidget* ListBoxSeries = nullptr;
    QListWidget* ListBoxChips = nullptr;
    QLineEdit* EditSelChip = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnCancel = nullptr;

private:
    void redraw();
    void BitBtnOKClick();
    void BitBtnCancelClick();

    ChipSelectModel model_;
    std::function<void(const std::string&)> refuse_;
    bool drawing_ = false;
};

}  // namespace quilor
