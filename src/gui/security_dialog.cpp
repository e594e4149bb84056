// Security dialogs.
#include "gui/security_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quilor {

namespace {
// Builds two dialogs that edit their own copy of a security model. TSecurityForm passes each
// toggle to its model at once, while TOtpSecuSetForm leaves the values in its controls until
// model() collects them. Which controls show is asked of the model once, in the constructor, and
// the fixed window size is worked out after that. OK and Cancel merely end the dialog with a
// result, so the caller must check that result before it takes the model.
constexpr const char* kPageCaptions[kSecurityPages] = {"S0-7CPx", "S8-15CPx", "S16-23CPx", "S24-31CPx"};

// The parent supplies the icon's style and owns the button.
QPushButton* Button(QWidget* parent, QStyle::StandardPixmap icon, const QString& text, const char* name) {
    auto* b = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    b->setObjectName(name);
    return b;
}
}  // namespace

// The argument has been moved from once the body runs, so everything below reads model_ and not
// model.
TSecurityForm::TSecurityForm(SectorSecurityModel model, QWidget* parent) : QDialog(parent), model_(std::move(model)) {
    setObjectName("TSecurityForm");
    setWindowTitle(tr("Security Set Dialog"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    for (int p = 0; p < kSecurityPages; ++p) {
        auto* page = new QWidget(PageControl1);
        auto* grid = new QGridLayout(page);
        for (int i = 0; i < 8; ++i) {
            // Sectors are numbered through the pages: page 2, place 3 gives sector 19 with the
            // boxes S19CP0 to S19CP3. The arrays ChkBoxCP and sectorGroups use this number as
            // their index, so it must stay below kSectors.
            const int s = 8 * p + i;
            // The design captions sector 0 "S0Cpx" and the others "S<n>CPx".
            auto* group = new QGroupBox(s == 0 ? QString("S0Cpx") : QString("S%1CPx").arg(s), page);
            group->setObjectName(QString("GroupBoxS%1").arg(s));
            auto* column = new QVBoxLayout(group);
            for (int k = 0; k < 4; ++k) {
                auto* box = new QCheckBox(QString("S%1CP%2").arg(s).arg(k), group);
                box->setObjectName(QString("ChkBoxS%1CP%2").arg(s).arg(k));
                // The state is set before the signal is connected, so filling the dialog does not
                // write back to the model.
                box->setChecked(model_.cp(s, k));
                // The sector and bit are captured by value, because the loop variables are gone
                // when the user clicks.
                connect(box, &QCheckBox::toggled, this, [this, s, k](bool on) { model_.setCp(s, k, on); });
                column->addWidget(box);
                ChkBoxCP[s][k] = box;
            }
            // A hidden sector still has its boxes and pointers, and its bits stay in the model
            // unchanged.
            group->setVisible(model_.sectorVisible(s));
            // Two rows of four: sector 13 is place 5 on its page and lands in row 1, column 1.
            grid->addWidget(group, i / 4, i % 4);
            sectorGroups[s] = group;
        }
        PageControl1->addTab(page, kPageCaptions[p]);
        // The tab must have been added before its visibility can be set by index.
        PageControl1->setTabVisible(p, model_.pageVisible(p));
    }
    PageControl1->setCurrentIndex(0);

    // The setter's type is left open because each lambda passed in has a type of its own. As with
    // the sector boxes, the state is set before connecting.
    auto makeBox = [this](const char* caption, const char* name, bool checked, bool visible, auto setter) {
        auto* box = new QCheckBox(tr(caption), this);
        box->setObjectName(name);
        box->setChecked(checked);
        box->setVisible(visible);
        connect(box, &QCheckBox::toggled, this, setter);
        return box;
    };
    // The two US boxes show or hide together, and so do the two SSP boxes, independently of the US
    // pair.
    ChkBoxUS0 = makeBox(kUsCaptions[0], "ChkBoxUS0", model_.us(0), model_.usVisible(),
                        [this](bool on) { model_.setUs(0, on); });
    ChkBoxUS1 = makeBox(kUsCaptions[1], "ChkBoxUS1", model_.us(1), model_.usVisible(),
                        [this](bool on) { model_.setUs(1, on); });
    ChkBoxSSP0 = makeBox(kSspCaptions[0], "ChkBoxSSP0", model_.ssp(0), model_.sspVisible(),
                         [this](bool on) { model_.setSsp(0, on); });
    ChkBoxSSP1 = makeBox(kSspCaptions[1], "ChkBoxSSP1", model_.ssp(1), model_.sspVisible(),
                         [this](bool on) { model_.setSsp(1, on); });

    BitBtnOK = Button(this, QStyle::SP_DialogOkButton, tr("OK"), "BitBtnOK");
    BitBtnOK->setDefault(true);
    BitBtnCancel = Button(this, QStyle::SP_DialogCancelButton, tr("Cancel"), "BitBtnCancel");
    // Neither button touches the model. After Cancel, model() still returns the toggles made in
    // the dialog.
    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* security = new QGridLayout;
    security->addWidget(ChkBoxUS0, 0, 0);
    security->addWidget(ChkBoxUS1, 1, 0);
    security->addWidget(ChkBoxSSP0, 0, 1);
    security->addWidget(ChkBoxSSP1, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(security);
    layout->addLayout(buttons);
    // The size is fixed once the layouts are complete and the visibility is set, because the hint
    // leaves out hidden widgets.
    setFixedSize(sizeHint());
}

// No control is connected to the model here; model() reads them when the caller asks.
TOtpSecuSetForm::TOtpSecuSetForm(OtpSecurityModel model, QWidget* parent) : QDialog(parent), model_(std::move(model)) {
    setObjectName("TOtpSecuSetForm");
    setWindowTitle(tr("OTP Security Set Dialog"));
    ChkBoxEnCYP = new QCheckBox(tr("加密芯片"), this);
    ChkBoxEnCYP->setObjectName("ChkBoxEnCYP");
    ChkBoxEnCYP->setChecked(model_.encrypt);
    LabelRow1 = new QLabel(tr("Row Line Data (4-7):  "), this);
    EditRow1 = new QLineEdit(QString::fromStdString(model_.row1), this);
    EditRow1->setObjectName("EditRow1");
    // Setting the limit after the text also cuts a longer text that came with the model, and
    // model() would then return the shortened one.
    EditRow1->setMaxLength(static_cast<int>(OtpSecurityModel::kRow1MaxLength));
    LabelRow2 = new QLabel(tr("Row Line Data (8-15):  "), this);
    EditRow2 = new QLineEdit(QString::fromStdString(model_.row2), this);
    EditRow2->setObjectName("EditRow2");
    EditRow2->setMaxLength(static_cast<int>(OtpSecurityModel::kRow2MaxLength));
    // The width of 50 zeros is measured in the field's own font, so it follows the font size in
    // use.
    EditRow2->setMinimumWidth(EditRow2->fontMetrics().horizontalAdvance(QString(50, '0')));
    BitBtnOK = Button(this, QStyle::SP_DialogOkButton, tr("OK"), "BitBtnOK");
    BitBtnOK->setDefault(true);
    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);

    // Without row lines (the SH77P chips) their rows take no room: the box stands at the top.
    const bool rows = model_.rowsVisible();
    // The casts give the braced list one element type, since labels and line edits are different
    // classes.
    for (QWidget* w : {static_cast<QWidget*>(LabelRow1), static_cast<QWidget*>(EditRow1),
                       static_cast<QWidget*>(LabelRow2), static_cast<QWidget*>(EditRow2)})
        w->setVisible(rows);
    auto* grid = new QGridLayout(this);
    grid->addWidget(LabelRow1, 0, 0);
    grid->addWidget(EditRow1, 0, 1);
    grid->addWidget(LabelRow2, 1, 0);
    grid->addWidget(EditRow2, 1, 1);
    grid->addWidget(ChkBoxEnCYP, 2, 0, 1, 2);
    grid->addWidget(BitBtnOK, 3, 1, Qt::AlignRight);
    // Without row lines the window is at least 240 wide: a hint of 150 by 80 becomes 240 by 80.
    // With them the minimum is 0 and the hint stands.
    setFixedSize(sizeHint().expandedTo(QSize(rows ? 0 : 240, 0)));
}

// Call this while the dialog still exists, as the reference points into it. When the row lines are
// hidden, their texts in the model are left as they came, uncut by the field limits.
const OtpSecurityModel& TOtpSecuSetForm::model() {
    model_.encrypt = ChkBoxEnCYP->isChecked();
    if (model_.rowsVisible()) {
        model_.row1 = EditRow1->text().toStdString();
        model_.row2 = EditRow2->text().toStdString();
    }
    return model_;
}

}  // namespace quilor
