// The option dialogs of the 8051-class and OTP chips: one dialog class that builds itself from a
// member table of the option-field family (a labelled combo box per field, the read-only boxes
// "Option 0: " .. "Option 7: ", OK and Cancel). Its object name is the member's window class
// (TOptSet9476xFRM, TSH69PxxForm, ...); it edits the model's working copy, and the caller writes
// the model back when the dialog ends with OK.
#pragma once

#include <QDialog>

#include <vector>

#include "core/options/option_editor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quilor {

class TOptionSetForm : public QDialog {
    Q_OBJECT
public:
    explicit TOptionSetForm(OptionEditorModel model, QWidget* parent = nullptr);

    const OptionEditorModel& model() const { return model_; }

    /// The combo box of a field ("ComBox" + its name), its label, and the box of option byte i.
    QComboBox* combo(const QString& field) const;
    QLineEdit* box(int index) const;

    std::vector<QLabel*> labels;
    std::vector<QComboBox*> combos;  // in the order of the fields
    std::vector<QLineEdit*> boxes;   // EditOption0 .. EditOption7 as the member covers them
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnCancel = nullptr;

private:
    /// A choice made by the operator (also the one already shown: it still writes its code).
    void ComboActivated(size_t field, int choice);
    /// Every combo box and box shows the working copy again.
    void refresh();

    OptionEditorModel model_;
};

}  // namespace quilor
