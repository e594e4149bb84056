// "Fill Data Wizard" (TConfigSNForm): draws the core's FillDataWizard, writes the operator's
// texts and choices back into it and hands OK to the core. Lives for the whole run.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quilor {

struct Bench;

class TConfigSNForm : public QDialog {
    Q_OBJECT
public:
    /// `error` shows a conversion error (the offset text is not a number).
    TConfigSNForm(Bench& bench, std::function<void(const std::string&)> error, QWidget* parent = nullptr);

    /// FormShow, then the dialog modally, centred on its parent.
    void showModal();

    QLabel* Label6 = nullptr;
    QLineEdit* AddrEditSN = nullptr;
    QGroupBox* RadioGrpSN = nullptr;
    QButtonGroup* snItems = nullptr;
    QGroupBox* RadioGroupFM = nullptr;
    QButtonGroup* fmItems = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EditDataSN = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnCancel = nullptr;

    void FormShow();
    void BitBtnOKClick();

private:
    void redraw();

    Bench& bench_;
    std::function<void(const std::string&)> error_;
    bool drawing_ = false;
};

}  // namespace quilor
