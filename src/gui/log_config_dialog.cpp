// Log configuration dialog.
#include "gui/log_config_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/bench/bench.h"
#include "core/app/log_config.h"

namespace quilor {

namespace {
// Builds and runs the dialog that edits the bench's LogConfig; it keeps no settings of its own.
// Clicks and typed text go to bench_.logConfig or to the core handlers as they happen, and redraw
// copies that state, enabled flags included, back into the controls. A radio button's id is its
// position in the list, so the same number serves as button id and as stored setting. However the
// dialog ends, done hands over to LogCfgFormClose.
QButtonGroup* RadioItems(QGroupBox* box, const QStringList& items, const QString& name) {
    auto* group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box);
        button->setObjectName(name + QString::number(i));
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}
}  // namespace

// The child controls are owned by the dialog through Qt parenting. The bench is held by reference,
// so it must outlive the dialog's use.
TLogCfgForm::TLogCfgForm(Bench& bench, QWidget* parent) : QDialog(parent), bench_(bench) {
    setObjectName("LogCfgForm");
    setWindowTitle(tr("Config Log File."));
    CheckBoxLog = new QCheckBox(tr("生成Logog文件"), this);
    CheckBoxLog->setObjectName("CheckBoxLog");
    RadioGrpCreat = new QGroupBox(tr("Log文件生成方式"), this);
    RadioGrpCreat->setObjectName("RadioGrpCreat");
    creatItems = RadioItems(RadioGrpCreat, {tr("系统自动生成Logo文件"), tr("客户指定Log文件")}, "RadioGrpCreat");
    RadioGrpMod = new QGroupBox(tr("客户Log文件配置"), this);
    RadioGrpMod->setObjectName("RadioGrpMod");
    modItems = RadioItems(RadioGrpMod, {tr("生成新的文件"), tr("覆盖原文件"), tr("追加到原文件尾部")}, "RadioGrpMod");
    auto* Label1 = new QLabel(tr("指定Log文件名：       "), this);
    EditLogName = new QLineEdit(this);
    EditLogName->setObjectName("EditLogName");
    SpeedButtonOP = new QPushButton(tr("浏览"), this);
    SpeedButtonOP->setObjectName("SpeedButtonOP");
    OK = new QPushButton(tr("OK"), this);
    OK->setObjectName("OK");
    OK->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(CheckBoxLog, 0, 0, 1, 2);
    grid->addWidget(RadioGrpCreat, 1, 0);
    grid->addWidget(RadioGrpMod, 1, 1);
    grid->addWidget(Label1, 2, 0, 1, 2);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(EditLogName, 1);
    nameRow->addWidget(SpeedButtonOP);
    grid->addLayout(nameRow, 3, 0, 1, 2);
    grid->addWidget(OK, 4, 0, 1, 2, Qt::AlignCenter);
    // Each dimension takes the larger of the layout's hint and the minimum: a hint of 400 x 300
    // gives 440 x 300.
    setFixedSize(sizeHint().expandedTo(QSize(440, 260)));

    // The clicked signals report user clicks, not setChecked calls, and drawing_ also keeps a
    // redraw from being taken for input.
    connect(CheckBoxLog, &QCheckBox::clicked, this, [this](bool checked) {
        if (!drawing_) CheckBoxLogClick(bench_, checked);
    });
    connect(creatItems, &QButtonGroup::idClicked, this, [this](int item) {
        if (!drawing_) RadioGrpCreatClick(bench_, item);
    });
    connect(modItems, &QButtonGroup::idClicked, this, [this](int item) {
        if (!drawing_) bench_.logConfig.RadioGrpMod = item;
    });
    // textEdited is not sent for setText, so this needs no drawing_ check.
    connect(EditLogName, &QLineEdit::textEdited, this,
            [this](const QString& text) { bench_.logConfig.EditLogName = text.toStdString(); });
    connect(SpeedButtonOP, &QPushButton::clicked, this, &TLogCfgForm::SpeedButtonOPClick);
    connect(OK, &QPushButton::clicked, this, &TLogCfgForm::OKClick);
    redraw();
}

void TLogCfgForm::showModal() {
    redraw();
    // With the parent's centre at (600, 400) and a 440 x 260 dialog, whose rect centre is (219,
    // 129), the corner goes to (381, 271).
    if (parentWidget()) move(parentWidget()->geometry().center() - rect().center());
    exec();
}

void TLogCfgForm::redraw() {
    drawing_ = true;
    const LogConfig& cfg = bench_.logConfig;
    CheckBoxLog->setChecked(cfg.CheckBoxLog);
    // button() gives null for an id outside the list; the group then keeps its present choice.
    if (auto* b = creatItems->button(cfg.RadioGrpCreat)) b->setChecked(true);
    if (auto* b = modItems->button(cfg.RadioGrpMod)) b->setChecked(true);
    const QString name = QString::fromStdString(cfg.EditLogName);
    // Setting an equal text would still move the cursor to the end, so a redraw during typing
    // leaves the field alone.
    if (EditLogName->text() != name) EditLogName->setText(name);
    RadioGrpCreat->setEnabled(cfg.RadioGrpCreatEnabled);
    RadioGrpMod->setEnabled(cfg.RadioGrpModEnabled);
    SpeedButtonOP->setEnabled(cfg.SpeedButtonOPEnabled);
    EditLogName->setEnabled(cfg.EditLogNameEnabled);
    drawing_ = false;
}

void TLogCfgForm::SpeedButtonOPClick() {
    FileRequest request;
    request.caption = tr("Open");
    request.filter = "All Log Files(*.Log,*.Txt)|*.log;*.Txt";
    request.defaultSuffix = "log";
    const auto choice = fileDialogHook ? fileDialogHook(request) : AskForFile(this, request);
    // An empty choice means no file was picked, and the configuration stays as it was.
    if (choice) SpeedButtonOPChosen(bench_, choice->path.toStdString());
}

void TLogCfgForm::OKClick() {
    // A refusal by the core keeps the dialog open with the focus on the file name.
    if (!LogCfgOKClick(bench_)) {
        EditLogName->setFocus();
        return;
    }
    accept();
}

// Both accept and reject end here. Edits are already in bench_.logConfig, and no earlier copy is
// held, so Escape does not bring old values back.
void TLogCfgForm::done(int result) {
    // However the dialog closes (OK, the frame, Escape), the configuration file is written.
    QDialog::done(result);
    LogCfgFormClose(bench_);
}

}  // namespace quilor
