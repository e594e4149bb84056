// "Specify Read Address" (TSetAddressForm): the first address and the length of an address-range
// read. Created for one showing; the core keeps the values between uses.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace quilor {

struct Bench;

class TSetAddressForm : public QDialog {
    Q_OBJECT
public:
    /// `error` shows a conversion error (the address text is not a number).
    TSetAddressForm(Bench& bench, std::function<void(const std::string&)> error, QWidget* parent = nullptr);

    QLineEdit* EditAddr = nullptr;
    QSpinBox* SpinEditRD = nullptr;
    QPushButton* BitBtnOK = nullptr;

private:
    void FormShow();
    void BitBtnOKClick();

    Bench& bench_;
    std::function<void(const std::string&)> error_;
};

}  // namespace quilor
