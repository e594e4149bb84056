// Programmer set-up and password dialogs.
#include "gui/programmer_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bench/bench.h"
#include "core/bench/errors.h"
#include "core/jobs/programmers.h"

namespace quilor {

namespace {

// Runs two modal dialogs whose contents live in the bench: the programmer set-up in
// bench_.jobs.setup and the password dialog in bench_.jobs.password. Operator input is written to
// that state or handed to core functions, and redraw copies the state back into the widgets. While
// redraw runs, drawing_ is set so that the change signals it causes are not taken for operator
// input. The typed passwords are the exception: they stay in their edits until OK passes them to
// the core.
QString Q(const std::string& s) { return QString::fromStdString(s); }

QPushButton* Button(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a line edit
    // would then click one of them, for instance the button that writes to the programmer.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* Edit(const QString& name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // A length of 0 means no limit of our own; passing it on to Qt would make the edit refuse all
    // text.
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

QComboBox* Combo(const QString& name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumContentsLength(24);
    return c;
}

// Fills a combo box with the names or descriptions of the records and selects `selected`.
void FillCombo(QComboBox* combo, const std::vector<ProgrammerRecord>& records, bool descriptions, int selected) {
    // Clearing and refilling changes the current index on the way: it drops to -1, and the first
    // item added becomes current by itself. Callers therefore set drawing_ around this call. A
    // `selected` of -1 leaves nothing selected.
    combo->clear();
    for (const ProgrammerRecord& r : records) combo->addItem(Q(descriptions ? r.description : r.name));
    combo->setCurrentIndex(selected);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// "编程器配置 "

TPrgSetFormX::TPrgSetFormX(Bench& bench, QWidget* parent) : QDialog(parent), bench_(bench) {
    setObjectName("PrgSetFormX");
    setWindowTitle(tr("编程器配置 "));

    auto* writeGroup = new QGroupBox(tr("编程器信息"), this);
    writeGroup->setObjectName("GroupBoxWrite");
    EditPgNm = Edit("EditPgNm", 16, writeGroup);
    EditPgDs = Edit("EditPgDs", 48, writeGroup);
    SpdBtnWrtPN = Button(tr("写到编程器"), "SpdBtnWrtPN", writeGroup);
    SpeedButton1 = Button(tr("读取当前编程器信息"), "SpeedButton1", writeGroup);
    auto* wg = new QGridLayout(writeGroup);
    wg->addWidget(new QLabel(tr("名称或编号(最多16个字符数字）"), writeGroup), 0, 0);
    wg->addWidget(EditPgNm, 0, 1);
    wg->addWidget(new QLabel(tr("备注与说明（最多48个字符数字）"), writeGroup), 1, 0);
    wg->addWidget(EditPgDs, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SpdBtnWrtPN);
    buttons->addWidget(SpeedButton1);
    buttons->addStretch();
    wg->addLayout(buttons, 2, 0, 1, 2);

    auto* listGroup = new QGroupBox(tr("编程器记录"), this);
    listGroup->setObjectName("GroupBoxRecords");
    ComBoxPrg = Combo("ComBoxPrg", listGroup);
    ComBoxDesp = Combo("ComBoxDesp", listGroup);
    ComBoxDesp->setEnabled(false);  // follows the name box
    VerEditEptX = Edit("VerEditEptX", 0, listGroup);
    VerEditEptX->setReadOnly(true);
    VerEditEptX->setMaximumWidth(80);
    BitBtnDelPrg = Button(tr("删除该记录"), "BitBtnDelPrg", listGroup);
    auto* lg = new QGridLayout(listGroup);
    lg->addWidget(new QLabel(tr("编程器名称："), listGroup), 0, 0);
    lg->addWidget(ComBoxPrg, 0, 1);
    lg->addWidget(new QLabel(tr("版本："), listGroup), 0, 2);
    lg->addWidget(VerEditEptX, 0, 3);
    lg->addWidget(new QLabel(tr("编程器说明："), listGroup), 1, 0);
    lg->addWidget(ComBoxDesp, 1, 1, 1, 3);
    lg->addWidget(BitBtnDelPrg, 2, 3);

    MemoPG = new QPlainTextEdit(this);
    MemoPG->setObjectName("MemoPG");
    MemoPG->setReadOnly(true);
    MemoPG->setMinimumHeight(140);
    Button1 = Button(tr("清除信息显示"), "Button1", this);
    BitBtnOKExit = Button(tr("OK"), "BitBtnOKExit", this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(writeGroup);
    layout->addWidget(listGroup);
    layout->addWidget(MemoPG, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Button1);
    bottom->addStretch();
    bottom->addWidget(BitBtnOKExit);
    layout->addLayout(bottom);

    // Each change is stored at once, so the state already holds the text when a button is clicked,
    // and the button handlers need to pass only the bench.
    connect(EditPgNm, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!drawing_) bench_.jobs.setup.EditPgNm = t.toStdString();
    });
    connect(EditPgDs, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!drawing_) bench_.jobs.setup.EditPgDs = t.toStdString();
    });
    // Unlike the password dialog, this one does not redraw itself after a change of programmer;
    // the main window calls redraw when the core names View::ProgrammerSetup.
    connect(ComBoxPrg, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!drawing_) PrgSetComBoxPrgChange(bench_, index);
    });
    connect(SpdBtnWrtPN, &QPushButton::clicked, this, [this] { PrgSetSpdBtnWrtPNClick(bench_); });
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { PrgSetSpeedButton1Click(bench_); });
    connect(BitBtnDelPrg, &QPushButton::clicked, this, [this] { PrgSetBitBtnDelPrgClick(bench_); });
    connect(Button1, &QPushButton::clicked, this, [this] { PrgSetButton1Click(bench_); });
    connect(BitBtnOKExit, &QPushButton::clicked, this, &QDialog::accept);
}

// Draws first, so the dialog opens with the current state and not with what it showed last time.
void TPrgSetFormX::showModal() {
    redraw();
    exec();
}

// Safe to call while the dialog is open, since it reads only from the state and writes nothing
// back to it.
void TPrgSetFormX::redraw() {
    const ProgrammerSetupState& s = bench_.jobs.setup;
    drawing_ = true;
    FillCombo(ComBoxPrg, s.records, false, s.selected);
    FillCombo(ComBoxDesp, s.records, true, s.selected);
    VerEditEptX->setText(Q(s.VerEditEptX));
    // Set only when different: setText moves the cursor to the end, which would disturb an
    // operator typing in the middle of the name.
    if (EditPgNm->text().toStdString() != s.EditPgNm) EditPgNm->setText(Q(s.EditPgNm));
    if (EditPgDs->text().toStdString() != s.EditPgDs) EditPgDs->setText(Q(s.EditPgDs));
    QStringList lines;
    for (const std::string& line : s.MemoPG) lines << Q(line);
    // Replacing the text resets the scroll position, so an unchanged log is left alone. When it
    // did change, the cursor goes to the end to bring the newest line into view.
    if (MemoPG->toPlainText() != lines.join('\n')) {
        MemoPG->setPlainText(lines.join('\n'));
        MemoPG->moveCursor(QTextCursor::End);
    }
    drawing_ = false;
}

// OK, Escape and the window's close button all end in done, so overriding it runs the core's close
// step once for each way out, before the dialog result is set.
void TPrgSetFormX::done(int result) {
    PrgSetFormClose(bench_);
    QDialog::done(result);
}

// ---------------------------------------------------------------------------------------------
// "Password Dialog"

TFormPSW::TFormPSW(Bench& bench, QWidget* parent) : QDialog(parent), bench_(bench) {
    setObjectName("FormPSW");
    setWindowTitle(tr("Password Dialog"));

    EditPSW1 = Edit("EditPSW1", 16, this);
    EditPSW1->setEchoMode(QLineEdit::Password);
    EditPSW2 = Edit("EditPSW2", 16, this);
    EditPSW2->setEchoMode(QLineEdit::Password);

    // "使能烧写器名称匹配" is always on and not shown; it enables the programmer group.
    ChkBoxMPC = new QCheckBox(tr("使能烧写器名称匹配"), this);
    ChkBoxMPC->setObjectName("ChkBoxMPC");
    // Set before the toggled connection below exists, so no signal reaches the group; it is
    // enabled anyway, because widgets start that way.
    ChkBoxMPC->setChecked(true);
    ChkBoxMPC->setVisible(false);
    GroupBoxPG = new QGroupBox(tr("编程器"), this);
    GroupBoxPG->setObjectName("GroupBoxPG");
    ComBoxPrgS = Combo("ComBoxPrgS", GroupBoxPG);
    ComBoxDespS = Combo("ComBoxDespS", GroupBoxPG);
    ComBoxDespS->setEnabled(false);  // follows the name box
    VerEditEptS = Edit("VerEditEptS", 0, GroupBoxPG);
    VerEditEptS->setReadOnly(true);
    VerEditEptS->setMaximumWidth(80);
    CheckBoxVer = new QCheckBox(tr("只更新程序数据不清除计数"), GroupBoxPG);
    CheckBoxVer->setObjectName("CheckBoxVer");
    auto* pg = new QGridLayout(GroupBoxPG);
    pg->addWidget(new QLabel(tr("编程器名称："), GroupBoxPG), 0, 0);
    pg->addWidget(ComBoxPrgS, 0, 1);
    pg->addWidget(new QLabel(tr("版本："), GroupBoxPG), 0, 2);
    pg->addWidget(VerEditEptS, 0, 3);
    pg->addWidget(new QLabel(tr("编程器说明："), GroupBoxPG), 1, 0);
    pg->addWidget(ComBoxDespS, 1, 1, 1, 3);
    pg->addWidget(CheckBoxVer, 2, 0, 1, 4);
    connect(ChkBoxMPC, &QCheckBox::toggled, GroupBoxPG, &QWidget::setEnabled);

    BitBtnOK = Button(tr("OK"), "BitBtnOK", this);
    // With auto-default off for both buttons, this makes OK the one that Enter presses.
    BitBtnOK->setDefault(true);
    BitBtnCancel = Button(tr("Cancel"), "BitBtnCancel", this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(tr("Password："), this), 0, 0);
    layout->addWidget(EditPSW1, 0, 1);
    layout->addWidget(new QLabel(tr("Confirm："), this), 1, 0);
    layout->addWidget(EditPSW2, 1, 1);
    layout->addWidget(GroupBoxPG, 2, 0, 1, 2);
    layout->addWidget(ChkBoxMPC, 3, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    layout->addLayout(buttons, 4, 0, 1, 2);

    // The core takes over the chosen record first, and redraw then shows the matching description
    // and version. redraw refills this same combo box from within its own signal; drawing_ stops
    // that from calling the handler again without end.
    connect(ComBoxPrgS, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (drawing_) return;
        FormPSWComBoxPrgSChange(bench_, index);
        redraw();
    });
    connect(CheckBoxVer, &QCheckBox::toggled, this, [this](bool on) {
        if (!drawing_) bench_.jobs.password.CheckBoxVer = on;
    });
    connect(BitBtnOK, &QPushButton::clicked, this, &TFormPSW::BitBtnOKClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// True only after BitBtnOKClick got PasswordAnswer::Accepted; Cancel and closing the window both
// give false.
bool TFormPSW::ask() {
    FormShow();
    return exec() == QDialog::Accepted;
}

// The order matters: FormPSWShow prepares the state, and redraw then copies it to the widgets. The
// password edits are emptied here because the dialog object can be shown again, and a cancelled
// round leaves its text in them.
void TFormPSW::FormShow() {
    EditPSW1->clear();
    EditPSW2->clear();
    FormPSWShow(bench_);
    redraw();
    EditPSW1->setFocus();
}

void TFormPSW::redraw() {
    const PasswordDialogState& p = bench_.jobs.password;
    // Covers the check box as well as the combo boxes, since setChecked also fires toggled when
    // the value changes.
    drawing_ = true;
    FillCombo(ComBoxPrgS, p.records, false, p.selected);
    FillCombo(ComBoxDespS, p.records, true, p.selected);
    VerEditEptS->setText(Q(p.VerEditEptS));
    CheckBoxVer->setChecked(p.CheckBoxVer);
    drawing_ = false;
}

// Hands both entries to the core, which decides; this method only turns the answer into focus,
// clearing or closing. A CoreError is shown as a message and leaves the dialog open with the
// entries as typed.
void TFormPSW::BitBtnOKClick() {
    PasswordAnswer answer = PasswordAnswer::NoProgrammer;
    try {
        answer = FormPSWOkClick(bench_, EditPSW1->text().toStdString(), EditPSW2->text().toStdString());
    } catch (const CoreError& e) {
        bench_.op.errorBox(e.what());
        return;
    }
    // Done before the answer is acted on, so the programmer fields show the state as the core left
    // it, also when the dialog stays open.
    redraw();
    switch (answer) {
        case PasswordAnswer::Accepted:
            // Emptied before closing so that the typed text does not stay in the edits of a dialog
            // object that outlives this call.
            EditPSW1->clear();
            EditPSW2->clear();
            accept();
            return;
        case PasswordAnswer::EmptyFirst:
            EditPSW1->setFocus();
            return;
        case PasswordAnswer::EmptySecond:
            EditPSW2->setFocus();
            return;
        case PasswordAnswer::Mismatch:
            // It is not known which of the two entries was mistyped, so both must be entered
            // again. An empty entry, by contrast, only moves the focus and keeps the other text.
            EditPSW1->clear();
            EditPSW2->clear();
            EditPSW1->setFocus();
            return;
        case PasswordAnswer::NoProgrammer:
        // Neither case is about the password, so the entries stay and the operator can choose
        // another programmer and press OK again.
        case PasswordAnswer::VersionExhausted:
            return;
    }
}

}  // namespace quilor
