// Chip selection dialog.
#include "gui/chip_select_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace quilor {

// Shows a chip selection model in two lists and a name field, and passes clicks and typing back to
// it. A click in a list changes the model, and redraw() then copies the model's state to the
// widgets. That copying can raise the same list signals as a click, so drawing_ is true meanwhile
// and the handlers return at once. choose() opens the model, runs the dialog and takes the outcome
// from the model.
TCHipSelectForm::TCHipSelectForm(std::function<void(const std::string&)> refuse, QWidget* parent)
    : QDialog(parent), refuse_(std::move(refuse)) {
    setObjectName("CHipSelectForm");
    setWindowTitle(tr("SHxx Chip Selection Dialog"));
    setModal(true);

    auto* LabelSeries = new QLabel(tr("Chip Series Select:   "), this);
    auto* LabelChips = new QLabel(tr("Chip Type Select:   "), this);
    auto* LabelSelected = new QLabel(tr("Chip Selected: "), this);
    ListBoxSeries = new QListWidget(this);
    ListBoxSeries->setObjectName("ListBoxSeries");
    ListBoxChips = new QListWidget(this);
    ListBoxChips->setObjectName("ListBoxChips");
    EditSelChip = new QLineEdit(this);
    EditSelChip->setObjectName("EditSelChip");
    BitBtnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), this);
    BitBtnOK->setObjectName("BitBtnOK");
    BitBtnOK->setDefault(true);
    BitBtnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), tr("Cancel"), this);
    BitBtnCancel->setObjectName("BitBtnCancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(LabelSeries, 0, 0);
    grid->addWidget(LabelChips, 0, 1);
    grid->addWidget(ListBoxSeries, 1, 0);
    grid->addWidget(ListBoxChips, 1, 1);
    grid->addWidget(LabelSelected, 2, 0, 1, 2);
    grid->addWidget(EditSelChip, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    setFixedSize(420, 420);

    connect(ListBoxSeries, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means that no row is current, as after clear(), and is not a choice.
        if (drawing_ || row < 0) return;
        model_.selectSeries(row);
        redraw();
    });
    connect(ListBoxChips, &QListWidget::currentRowChanged, this, [this](int row) {
        if (drawing_ || row < 0) return;
        model_.selectChip(row);
        redraw();
    });
    connect(ListBoxChips, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        model_.doubleClickChip(ListBoxChips->row(item));
        redraw();
    });
    // Typing raises textEdited but setText() does not, so redraw() cannot feed its own text back
    // into the model.
    connect(EditSelChip, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setText(text.toStdString()); });
    connect(BitBtnOK, &QPushButton::clicked, this, &TCHipSelectForm::BitBtnOKClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TCHipSelectForm::BitBtnCancelClick);
    // Closing by the frame or Escape is a Cancel.
    connect(this, &QDialog::rejected, this, [this] {
        // The Cancel button has called cancel() before its reject() raises this signal; the test
        // keeps a closed model from being cancelled again.
        if (model_.isOpen()) model_.cancel();
    });
}

bool TCHipSelectForm::choose() {
    model_.show();
    redraw();
    // Subtracting half the dialog's size centres it: a parent centred at x = 599 puts this 420
    // pixel wide dialog at 599 - 209 = 390.
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    exec();
    return model_.result().has_value();
}

void TCHipSelectForm::redraw() {
    drawing_ = true;
    // Rebuilds a list only when its names differ, so an unchanged list keeps its items and scroll
    // position. The counts are compared first, which keeps names[i] in range.
    auto fill = [](QListWidget* list, const std::vector<std::string>& names) {
        bool same = list->count() == static_cast<int>(names.size());
        for (int i = 0; same && i < list->count(); ++i)
            same = list->item(i)->text().toStdString() == names[i];
        if (same) return;
        list->clear();
        for (const std::string& n : names) list->addItem(QString::fromStdString(n));
    };
    fill(ListBoxSeries, model_.seriesNames());
    fill(ListBoxChips, model_.chipNames());
    // The rows are set after both fills, because clear() drops the current row and the new one
    // must exist.
    ListBoxSeries->setCurrentRow(model_.selectedSeries());
    ListBoxChips->setCurrentRow(model_.selectedChip());
    const QString text = QString::fromStdString(model_.text());
    if (EditSelChip->text() != text) EditSelChip->setText(text);
    drawing_ = false;
}

void TCHipSelectForm::BitBtnOKClick() {
    // A returned text is a refusal: it is shown and the dialog stays open for another try.
    if (const auto refusal = model_.ok()) {
        if (refuse_) refuse_(*refusal);
        return;
    }
    accept();
}

void TCHipSelectForm::BitBtnCancelClick() {
    model_.cancel();
    reject();
}

}  // namespace quilor
