// The data-driven option dialog.
#include "gui/option_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cstring>
#include <string>

namespace quilor {

namespace {
// Builds an option dialog at run time from the member table inside the model, then keeps its
// widgets in step with that model. The constructor creates a combo box per field and a read-only
// edit per option byte, in model order, so a position in combos is also the field number. A choice
// goes through ComboActivated into the model, and refresh then reads everything back from it; the
// widgets hold no option state of their own.
QString Q(const std::string& s) { return QString::fromStdString(s); }
// The design's caption prefixes (the chip name follows).
constexpr const char* kCaptionPrefixes[] = {
    QT_TRANSLATE_NOOP("quilor::TOptionSetForm", "Option Setup for "),
    QT_TRANSLATE_NOOP("quilor::TOptionSetForm", "Chip Option Setup for "),
    QT_TRANSLATE_NOOP("quilor::TOptionSetForm", "Chip Option set for "),
    QT_TRANSLATE_NOOP("quilor::TOptionSetForm", "Chip Option sewt for "),
    QT_TRANSLATE_NOOP("quilor::TOptionSetForm", "Option Data Setup for "),
};
// Members with more fields than this lay them out in two columns.
constexpr size_t kFieldsPerColumn = 10;
}  // namespace

TOptionSetForm::TOptionSetForm(OptionEditorModel model, QWidget* parent) : QDialog(parent), model_(std::move(model)) {
    const OptionMember& m = model_.member();
    setObjectName(Q(m.windowClass));
    QString caption = Q(model_.caption());
    // Only the prefix is translated; the rest of the caption is kept as it is. No prefix in the
    // table begins with another, so their order does not matter, and a caption that matches none
    // is shown unchanged.
    for (const char* prefix : kCaptionPrefixes)
        if (caption.startsWith(QLatin1String(prefix))) {
            caption = tr(prefix) + caption.mid(static_cast<qsizetype>(std::strlen(prefix)));
            break;
        }
    setWindowTitle(caption);

    auto* fields = new QGroupBox(this);
    auto* grid = new QGridLayout(fields);
    // Rounds up so that the first column takes the odd field: 11 fields give 6 per column, and
    // field 6 lands in row 0, grid column 2. With no fields the value is 0, but the loop that
    // divides by it does not run.
    const size_t perColumn = m.fields.size() > kFieldsPerColumn ? (m.fields.size() + 1) / 2 : m.fields.size();
    for (size_t i = 0; i < m.fields.size(); ++i) {
        const OptionField& f = m.fields[i];
        auto* label = new QLabel(Q(f.label), fields);
        label->setObjectName(Q("Label" + f.name));
        auto* combo = new QComboBox(fields);
        combo->setObjectName(Q("ComBox" + f.name));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (const OptionChoice& c : f.choices) combo->addItem(Q(c.text));
        label->setBuddy(combo);
        // activated fires only for the operator's choices, not for setCurrentIndex, so refresh can
        // set the combo boxes without coming back here.
        connect(combo, &QComboBox::activated, this, [this, i](int choice) { ComboActivated(i, choice); });
        const int row = static_cast<int>(i % perColumn);
        const int column = static_cast<int>(i / perColumn) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(combo, row, column + 1);
        labels.push_back(label);
        combos.push_back(combo);
    }

    for (int c = 1; c < grid->columnCount(); c += 2) grid->setColumnStretch(c, 1);

    // The byte boxes, four to a row.
    auto* boxGrid = new QGridLayout;
    int boxNumber = 0;
    for (const OptionEditorModel::Box& b : model_.boxes()) {
        // A label of the plain numbered form, such as "Option 3: ", goes through one translatable
        // pattern; other labels are shown as the model gives them.
        const bool numbered = b.label == "Option " + std::to_string(b.index) + ": ";
        auto* label = new QLabel(numbered ? tr("Option %1: ").arg(b.index) : Q(b.label), this);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString("EditOption%1").arg(b.index));
        edit->setReadOnly(true);
        edit->setFixedWidth(m.layout == OptionLayout::Sh69pWord ? 70 : 36);
        label->setBuddy(edit);
        // Each box takes two grid columns, label and edit: box number 5 goes to row 1, columns 2
        // and 3.
        boxGrid->addWidget(label, boxNumber / 4, (boxNumber % 4) * 2, Qt::AlignRight);
        boxGrid->addWidget(edit, boxNumber / 4, (boxNumber % 4) * 2 + 1);
        boxes.push_back(edit);
        ++boxNumber;
    }
    // Four pairs fill columns 0 to 7; the empty column 8 takes the spare width and keeps the boxes
    // to the left.
    boxGrid->setColumnStretch(8, 1);

    BitBtnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), this);
    BitBtnOK->setObjectName("BitBtnOK");
    BitBtnOK->setDefault(true);
    BitBtnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), tr("Cancel"), this);
    BitBtnCancel->setObjectName("BitBtnCancel");
    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addLayout(boxGrid);
    layout->addLayout(buttons);
    // Must come before the size is fixed, so that the size hint is taken with the widgets filled
    // in.
    refresh();
    setFixedSize(sizeHint());
}

QComboBox* TOptionSetForm::combo(const QString& field) const {
    return findChild<QComboBox*>("ComBox" + field);
}

// Looks up by option byte number, not by position in boxes: if the first box is for byte 4, it is
// box(4) but boxes[0]. Gives null when the member has no such box.
QLineEdit* TOptionSetForm::box(int index) const { return findChild<QLineEdit*>(QString("EditOption%1").arg(index)); }

void TOptionSetForm::ComboActivated(size_t field, int choice) {
    // A negative index means no item, and would become a huge number in the cast to size_t.
    if (choice < 0) return;
    model_.choose(field, static_cast<size_t>(choice));
    refresh();
}

void TOptionSetForm::refresh() {
    // All combo boxes are set again, not just the one used, so an effect of one choice on another
    // field's shown value appears too.
    for (size_t i = 0; i < combos.size(); ++i) combos[i]->setCurrentIndex(model_.shown(i));
    const auto& shown = model_.boxes();
    for (size_t i = 0; i < boxes.size() && i < shown.size(); ++i) boxes[i]->setText(Q(shown[i].text));
}

}  // namespace quilor
