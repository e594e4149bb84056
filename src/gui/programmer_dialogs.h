// The two dialogs of programmer units: "编程器配置 " (TPrgSetFormX), which writes a name and a
// description into every unit found and keeps them as records, and "Password Dialog" (TFormPSW),
// which binds a package to one recorded unit. Both draw the core's dialog state and hand every
// click to the core; both live as long as the main window and are shown modally.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quilor {

struct Bench;

class TPrgSetFormX : public QDialog {
    Q_OBJECT
public:
    explicit TPrgSetFormX(Bench& bench, QWidget* parent = nullptr);

    /// Shows the dialog modally; the core has opened it (ProgramSetupClick).
    void showModal();
    /// Draws the core's state (records, selection, version, edit fields, memo).
    void redraw();

    QLineEdit* EditPgNm = nullptr;
    QLineEdit* EditPgDs = nullptr;
    QPushButton* SpdBtnWrtPN = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QComboBox* ComBoxPrg = nullptr;
    QComboBox* ComBoxDesp = nullptr;
    QLineEdit* VerEditEptX = nullptr;
    QPushButton* BitBtnDelPrg = nullptr;
    QPlainTextEdit* MemoPG = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* BitBtnOKExit = nullptr;

protected:
    /// However the dialog closes, the record file is written from its lists.
    void done(int result) override;

private:
    Bench& bench_;
    bool drawing_ = false;
};

class TFormPSW : public QDialog {
    Q_OBJECT
public:
    explicit TFormPSW(Bench& bench, QWidget* parent = nullptr);

    /// FormShow, then the dialog modally; true when it closed with OK (the identity is then set).
    bool ask();
    /// The dialog is being shown: fields cleared, records read, the first one selected.
    void FormShow();
    void BitBtnOKClick();

    QGroupBox* GroupBoxPG = nullptr;
    QCheckBox* ChkBoxMPC = nullptr;
    QComboBox* ComBoxPrgS = nullptr;
    QComboBox* ComBoxDespS = nullptr;
    QLineEdit* VerEditEptS = nullptr;
    QCheckBox* CheckBoxVer = nullptr;
    QLineEdit* EditPSW1 = nullptr;
    QLineEdit* EditPSW2 = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnCancel = nullptr;

private:
    void redraw();

    Bench& bench_;
    bool drawing_ = false;
};

}  // namespace quilor
