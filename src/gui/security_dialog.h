// The two security dialogs: TSecurityForm ("Security Set Dialog": code-protection bits of every
// sector on four pages, the ultra-security and SSP bits) and TOtpSecuSetForm (the encryption box
// of the OTP chips and the row-line texts of the SH69P chips). Each edits its model; the caller
// writes the model back when the dialog ends with OK.
#pragma once

#include <QDialog>

#include <array>

#include "core/options/security.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace quilor {

class TSecurityForm : public QDialog {
    Q_OBJECT
public:
    explicit TSecurityForm(SectorSecurityModel model, QWidget* parent = nullptr);

    const SectorSecurityModel& model() const { return model_; }

    QTabWidget* PageControl1 = nullptr;  // "S0-7CPx", "S8-15CPx", "S16-23CPx", "S24-31CPx"
    std::array<QGroupBox*, kSectors> sectorGroups{};
    std::array<std::array<QCheckBox*, 4>, kSectors> ChkBoxCP{};  // ChkBoxS0CP0 .. ChkBoxS31CP3
    QCheckBox* ChkBoxUS0 = nullptr;
    QCheckBox* ChkBoxUS1 = nullptr;
    QCheckBox* ChkBoxSSP0 = nullptr;
    QCheckBox* ChkBoxSSP1 = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnCancel = nullptr;

private:
    SectorSecurityModel model_;
};

class TOtpSecuSetForm : public QDialog {
    Q_OBJECT
public:
    explicit TOtpSecuSetForm(OtpSecurityModel model, QWidget* parent = nullptr);

    /// The model with what the controls hold now.
    const OtpSecurityModel& model();

    QCheckBox* ChkBoxEnCYP = nullptr;
    QLabel* LabelRow1 = nullptr;
    QLineEdit* EditRow1 = nullptr;
    QLabel* LabelRow2 = nullptr;
    QLineEdit* EditRow2 = nullptr;
    QPushButton* BitBtnOK = nullptr;

private:
    OtpSecurityModel model_;
};

}  // namespace quilor
