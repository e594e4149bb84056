// Fill-data wizard.
#include "gui/fill_data_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "core/bench/bench.h"
#include "core/bench/errors.h"
#include "core/bench/text.h"
#include "core/images/fill_data.h"

namespace quilor {

namespace {
// Shows the fill wizard kept in the bench and writes the operator's edits straight back into it.
// FormShow() has the core prepare the wizard before redraw() copies it to the widgets, and
// showModal() does both before it runs the dialog. Since the edits are stored as they are made, OK
// hands the core nothing but the bench. The two buttons of a group have the ids 0 and 1, which are
// also the values the wizard stores for the choice.
QButtonGroup* TwoColumnItems(QGroupBox* box, const QString& name) {
    auto* group = new QButtonGroup(box);
    auto* layout = new QHBoxLayout(box);
    for (int i = 0; i < 2; ++i) {
        auto* button = new QRadioButton(box);
        button->setObjectName(name + QString::number(i));
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}
}  // namespace

TConfigSNForm::TConfigSNForm(Bench& bench, std::function<void(const std::string&)> error, QWidget* parent)
    : QDialog(parent), bench_(bench), error_(std::move(error)) {
    setObjectName("ConfigSNForm");
    setFixedSize(422, 301);
    Label6 = new QLabel(this);
    Label6->setObjectName("Label6");
    AddrEditSN = new QLineEdit(this);
    AddrEditSN->setObjectName("AddrEditSN");
    AddrEditSN->setMaxLength(7);
    QFont bold = AddrEditSN->font();
    bold.setBold(true);
    AddrEditSN->setFont(bold);
    QPalette blue = AddrEditSN->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    AddrEditSN->setPalette(blue);
    RadioGrpSN = new QGroupBox(this);
    RadioGrpSN->setObjectName("RadioGrpSN");
    snItems = TwoColumnItems(RadioGrpSN, "RadioGrpSN");
    RadioGroupFM = new QGroupBox(this);
    RadioGroupFM->setObjectName("RadioGroupFM");
    fmItems = TwoColumnItems(RadioGroupFM, "RadioGroupFM");
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    EditDataSN = new QLineEdit(this);
    EditDataSN->setObjectName("EditDataSN");
    EditDataSN->setMaxLength(255);
    BitBtnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), this);
    BitBtnOK->setObjectName("BitBtnOK");
    BitBtnOK->setDefault(true);
    BitBtnCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), tr("Cancel"), this);
    BitBtnCancel->setObjectName("BitBtnCancel");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label6, 0, 0);
    grid->addWidget(AddrEditSN, 0, 1);
    grid->addWidget(RadioGrpSN, 1, 0, 1, 2);
    grid->addWidget(RadioGroupFM, 2, 0, 1, 2);
    grid->addWidget(Label2, 3, 0, 1, 2);
    grid->addWidget(EditDataSN, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    grid->addLayout(buttons, 5, 0, 1, 2);

    // The handlers below keep a reference to the wizard inside the bench, not to this local name,
    // so the bench must outlive the form.
    FillDataWizard& w = bench_.img.fillWizard;
    connect(AddrEditSN, &QLineEdit::textEdited, this,
            [&w](const QString& t) { w.AddrEditSN = t.toStdString(); });
    connect(snItems, &QButtonGroup::idClicked, this, [this, &w](int id) {
        if (!drawing_) w.RadioGrpSN = id;
    });
    connect(fmItems, &QButtonGroup::idClicked, this, [this, &w](int id) {
        if (!drawing_) w.RadioGroupFM = id;
    });
    // Letters become upper case as they are typed.
    connect(EditDataSN, &QLineEdit::textEdited, this, [this, &w](const QString& t) {
        // UpperAscii() turns "ab12" into "AB12". setText() would leave the cursor at the end, so
        // its position is read first and put back; typing in the middle of the text then goes on
        // where it was. setText() does not raise textEdited, so this handler is not entered again.
        const QString upper = QString::fromStdString(UpperAscii(t.toStdString()));
        if (upper != t) {
            const int cursor = EditDataSN->cursorPosition();
            EditDataSN->setText(upper);
            EditDataSN->setCursorPosition(cursor);
        }
        // The wizard gets the upper-case text, whether or not the field had to be changed.
        w.EditDataSN = upper.toStdString();
    });
    connect(BitBtnOK, &QPushButton::clicked, this, &TConfigSNForm::BitBtnOKClick);
    // Cancel closes the dialog but undoes nothing: the edits are already in the wizard.
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The labels, groups and radio buttons were made without text and get their captions here.
    redraw();
}

void TConfigSNForm::showModal() {
    FormShow();
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    exec();
}

void TConfigSNForm::FormShow() {
    // The core must go first, since redraw() copies whatever the wizard holds at that moment.
    ConfigSNFormShow(bench_);
    redraw();
}

void TConfigSNForm::redraw() {
    drawing_ = true;
    const FillDataWizard& w = bench_.img.fillWizard;
    // Captions pass through bench_.Tr() at each redraw, while the operator's own texts are shown
    // as stored.
    setWindowTitle(QString::fromStdString(bench_.Tr("core/bench", w.Caption)));
    Label6->setText(QString::fromStdString(bench_.Tr("core/bench", w.Label6)));
    AddrEditSN->setText(QString::fromStdString(w.AddrEditSN));
    RadioGrpSN->setTitle(QString::fromStdString(bench_.Tr("core/bench", w.RadioGrpSNCaption)));
    RadioGroupFM->setTitle(QString::fromStdString(bench_.Tr("core/bench", w.RadioGroupFMCaption)));
    for (int i = 0; i < 2; ++i) {
        snItems->button(i)->setText(QString::fromStdString(bench_.Tr("core/bench", w.RadioGrpSNItems[static_cast<size_t>(i)])));
        fmItems->button(i)->setText(QString::fromStdString(bench_.Tr("core/bench", w.RadioGroupFMItems[static_cast<size_t>(i)])));
    }
    // button() gives null for an id that no button has; the group then keeps the button it had
    // checked.
    if (auto* b = snItems->button(w.RadioGrpSN)) b->setChecked(true);
    if (auto* b = fmItems->button(w.RadioGroupFM)) b->setChecked(true);
    Label2->setText(QString::fromStdString(bench_.Tr("core/bench", w.Label2)));
    EditDataSN->setText(QString::fromStdString(w.EditDataSN));
    drawing_ = false;
}

// There are three outcomes. When the core returns false, the dialog stays open with the focus in
// the data field. A CoreError is shown and closes the dialog as rejected. Otherwise the dialog is
// accepted.
void TConfigSNForm::BitBtnOKClick() {
    try {
        if (!ConfigSNFormOkClick(bench_)) {
            EditDataSN->setFocus();
            return;
        }
    } catch (const CoreError& e) {
        // The offset is not a number: nothing was filled and the dialog closes.
        if (error_) error_(e.what());
        reject();
        return;
    }
    accept();
}

}  // namespace quilor
