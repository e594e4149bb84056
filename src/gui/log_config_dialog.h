// "Config Log File." (TLogCfgForm): chooses how the closing log is named and written. Draws the
// core's LogConfig and hands every click to the core's handlers; closing it writes GenLogX.cfg.
#pragma once

#include <QDialog>

#include "gui/file_dialogs.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quilor {

struct Bench;

class TLogCfgForm : public QDialog {
    Q_OBJECT
public:
    explicit TLogCfgForm(Bench& bench, QWidget* parent = nullptr);

    /// Shows the dialog modally, centred on its parent.
    void showModal();
    /// The core changed the dialog's state.
    void redraw();

    FileDialogHook fileDialogHook;

    QCheckBox* CheckBoxLog = nullptr;
    QGroupBox* RadioGrpCreat = nullptr;
    QButtonGroup* creatItems = nullptr;
    QGroupBox* RadioGrpMod = nullptr;
    QButtonGroup* modItems = nullptr;
    QLineEdit* EditLogName = nullptr;
    QPushButton* SpeedButtonOP = nullptr;
    QPushButton* OK = nullptr;

protected:
    void done(int result) override;

private:
    void SpeedButtonOPClick();
    void OKClick();

    Bench& bench_;
    bool drawing_ = false;
};

}  // namespace quilor
