// Address-range dialog.
#include "gui/address_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

#include "core/app/dispatch.h"
#include "core/bench/errors.h"

namespace quilor {

// Asks for the first address and length of a read, with the values themselves kept by the core.
// The constructor builds the controls and lets FormShow fill them from the bench, so the texts and
// limits set while building are provisional. OK hands both fields to SetAddressOKClick, and a
// CoreError from it goes to the `error` callback.
TSetAddressForm::TSetAddressForm(Bench& bench, std::function<void(const std::string&)> error, QWidget* parent)
    : QDialog(parent), bench_(bench), error_(std::move(error)) {
    setObjectName("SetAddressForm");
    setWindowTitle(tr("Specify Read Address"));
    auto* label1 = new QLabel(tr("设置需要读取的首地址：  "), this);
    auto* label2 = new QLabel(tr("设置需要读取的数据长度：  "), this);
    EditAddr = new QLineEdit(" 0x00000000", this);
    EditAddr->setObjectName("EditAddr");
    SpinEditRD = new QSpinBox(this);
    SpinEditRD->setObjectName("SpinEditRD");
    SpinEditRD->setSingleStep(16);
    SpinEditRD->setRange(16, 9999);
    SpinEditRD->findChild<QLineEdit*>()->setMaxLength(4);
    BitBtnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), this);
    BitBtnOK->setObjectName("BitBtnOK");
    BitBtnOK->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(EditAddr, 0, 1);
    grid->addWidget(label2, 1, 0);
    grid->addWidget(SpinEditRD, 1, 1);
    grid->addWidget(BitBtnOK, 2, 1, Qt::AlignRight);
    setFixedSize(sizeHint().expandedTo(QSize(380, 130)));

    connect(BitBtnOK, &QPushButton::clicked, this, &TSetAddressForm::BitBtnOKClick);
    FormShow();
    // Comes after setFixedSize, because rect() must already have the final size for the centring
    // to work.
    if (parent) move(parent->geometry().center() - rect().center());
}

void TSetAddressForm::FormShow() {
    const AddressDialogState s = SetAddressFormShow(bench_);
    // Replaces the 9999 set at construction. It precedes setValue so that a stored length above
    // 1024 is clamped to it; one below 16 is raised to 16 by the minimum.
    SpinEditRD->setMaximum(1024);
    SpinEditRD->setValue(s.SpinEditRD);
    EditAddr->setText(QString::fromStdString(s.EditAddr));
}

void TSetAddressForm::BitBtnOKClick() {
    try {
        SetAddressOKClick(bench_, EditAddr->text().toStdString(), SpinEditRD->value());
    } catch (const CoreError& e) {
        // Without a callback the error is dropped silently, and the dialog closes in either case.
        if (error_) error_(e.what());
    }
    accept();  // the button closes the dialog whatever the address text held
}

}  // namespace quilor
