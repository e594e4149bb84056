// Main window: the "Chip Setting" page (chip, function and communication groups) and its settings
// controls. Each control writes its OperatorSettings field as the operator changes it;
// applySettings writes every field back into the controls when the core changed them, and
// applyChipView shows what chip selection decided (ChipViewState).
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "core/bench/chip_view.h"
#include "core/images/object_files.h"
#include "core/options/option_text.h"
#include "core/settings/gather.h"
#include "gui/main_window.h"
#include "gui/main_window_parts.h"

namespace quilor {

using namespace window;

// Builds the settings page and keeps its controls and the bench's OperatorSettings in step, in
// both directions. The bind functions each add a closure to appliers_ that copies a field into its
// control, and connect the control's signal to write the field back. While applySettings or
// applyChipView runs, applying_ is set, so that signals caused by the program are not taken for
// the operator's input. The chip group must be built before the programmer page, because that page
// also binds the voltage buttons, the interface box and the option text. Visibility and limits
// come from the bench and are only shown here.
QWidget* TQL200SHxForm::buildChipSettingPage() {
    auto* page = new QWidget;
    const int left = 4;
    // With the right column at 462 this is 462 - 8 = 454, so the groups keep 4 pixels free on
    // either side.
    const int width = kRightColumnX - 2 * left;

    // "芯片设置".
    auto* chipGroup = new QGroupBox(tr("芯片设置"), page);
    chipGroup->setObjectName("GroupBoxChip");
    chipGroup->setGeometry(left, 0, width, 152);
    auto* cg = new QGridLayout(chipGroup);
    cg->setVerticalSpacing(3);
    cg->setContentsMargins(6, 4, 6, 4);
    MCUNameEdit = Edit("MCUNameEdit", 0, chipGroup);
    MCUNameEdit->setReadOnly(true);
    QFont nameFont = MCUNameEdit->font();
    nameFont.setBold(true);
    MCUNameEdit->setFont(nameFont);
    DevButton = new QPushButton(tr("选择芯片"), chipGroup);
    DevButton->setObjectName("DevButton");
    connect(DevButton, &QPushButton::clicked, this, &TQL200SHxForm::DevButtonClick);
    LabelInfo = Label("", chipGroup, "LabelInfo");
    LabelOPB = Label(tr("Option："), chipGroup, "LabelOPB");
    EditOption = Edit("EditOption", 10, chipGroup);
    BitBtnOption = new QPushButton(tr("Option Set"), chipGroup);
    BitBtnOption->setObjectName("BitBtnOption");
    connect(BitBtnOption, &QPushButton::clicked, this, &TQL200SHxForm::BitBtnOptionClick);
    SpdBtnSecurity = new QPushButton(tr("Security Bits"), chipGroup);
    SpdBtnSecurity->setObjectName("SpdBtnSecurity");
    SpdBtnSecurity->setFlat(true);
    connect(SpdBtnSecurity, &QPushButton::clicked, this, &TQL200SHxForm::SpdBtnSecurityClick);
    RadioGpVolt = new QGroupBox(tr(" 接口电平 "), chipGroup);
    RadioGpVolt->setObjectName("RadioGpVolt");
    voltItems = new QButtonGroup(RadioGpVolt);
    auto* voltRow = new QHBoxLayout(RadioGpVolt);
    voltRow->setContentsMargins(6, 0, 6, 0);
    // The button ids 0 and 1 are the very values stored in settings.RadioGpVolt, so changing the
    // order would change the meaning of stored settings.
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(i == 0 ? "3.3V" : "5.0V", RadioGpVolt);
        r->setObjectName(QString("RadioGpVolt%1").arg(i));
        voltItems->addButton(r, i);
        voltRow->addWidget(r);
    }
    // These are the starting items; applyInterfaceBox swaps them for a single SWD entry when the
    // chip view asks for it.
    ComBoxPIF = Combo("ComBoxPIF", {"JTAG", "SWE"}, chipGroup);
    cg->addWidget(MCUNameEdit, 0, 0, 1, 3);
    cg->addWidget(DevButton, 0, 3);
    cg->addWidget(LabelInfo, 1, 0, 1, 4);
    cg->addWidget(LabelOPB, 2, 0);
    cg->addWidget(EditOption, 2, 1);
    cg->addWidget(BitBtnOption, 2, 2);
    cg->addWidget(SpdBtnSecurity, 2, 3);
    cg->addWidget(RadioGpVolt, 3, 0, 1, 2);
    auto* pifRow = new QHBoxLayout;
    pifRow->addWidget(Label(tr("烧写接口： "), chipGroup));
    pifRow->addWidget(ComBoxPIF, 1);
    cg->addLayout(pifRow, 3, 2, 1, 2);

    // "烧写功能配置".
    auto* funcGroup = new QGroupBox(tr("烧写功能配置"), page);
    funcGroup->setObjectName("GroupBoxFunction");
    funcGroup->setGeometry(left, 154, width, 272);
    auto* fg = new QVBoxLayout(funcGroup);
    fg->setContentsMargins(4, 2, 4, 4);
    PageControl1 = new QTabWidget(funcGroup);
    PageControl1->setObjectName("PageControl1");
    // The order of the tabs is fixed by their use elsewhere: applyChipView shows or hides index 2
    // and jumps to index 0. A page put in between would shift both.
    PageControl1->addTab(buildIdPage(), tr("ID/SN/OTP设置 "));
    PageControl1->addTab(buildProgrammerPage(), tr("烧写器参数设置"));
    PageControl1->addTab(buildSecureCodePage(), tr("安全码设置"));
    // Hidden until applyChipView finds TabSheetPSWVisible set.
    PageControl1->setTabVisible(2, false);
    fg->addWidget(PageControl1);

    // "通讯设置".
    auto* commGroup = new QGroupBox(tr("通讯设置"), page);
    commGroup->setObjectName("GroupBoxComm");
    // The three groups are stacked by hand with 2 pixels between them: 0 to 152, 154 to 426 and
    // 428 to 490. A change in the height of one has to be carried into those below.
    commGroup->setGeometry(left, 428, width, 62);
    auto* comm = new QHBoxLayout(commGroup);
    comm->setContentsMargins(6, 2, 6, 4);
    comm->addWidget(Label(tr("选择设备："), commGroup));
    ComboBoxCOM = new QComboBox(commGroup);
    ComboBoxCOM->setObjectName("ComboBoxCOM");
    // An editable box can show a text that is not one of its items, which refreshPortList needs
    // for PortListText; the read-only line edit still keeps the operator from typing.
    ComboBoxCOM->setEditable(true);
    ComboBoxCOM->lineEdit()->setReadOnly(true);
    comm->addWidget(ComboBoxCOM, 1);
    BitBtnFindDev =
        new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), tr("查找并连接设备"), commGroup);
    BitBtnFindDev->setObjectName("BitBtnFindDev");
    connect(BitBtnFindDev, &QPushButton::clicked, this, &TQL200SHxForm::BitBtnFindDevClick);
    comm->addWidget(BitBtnFindDev);

    // Right column: the memo, the unit line and the ten bars.
    buildMemoColumn(page);
    // The page has no parent yet, so whoever receives it must place it in a container that takes
    // it over.
    return page;
}

QWidget* TQL200SHxForm::buildIdPage() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    g->setContentsMargins(6, 6, 6, 6);
    g->setVerticalSpacing(6);
    CheckBoxSN = Check(tr("添加序列号功能"), "CheckBoxSN", page);
    CheckBoxSN->setToolTip(tr("序列号只存储于Flash区域！"));
    ChkBoxSNDP = Check(tr("序列号十进制显示"), "ChkBoxSNDP", page);
    SNEdit = Edit("SNEdit", 10, page);
    GainEdit = Edit("GainEdit", 4, page);
    CustIDEdit = Edit("CustIDEdit", 10, page);
    LabelCodCH = Label(tr("防串货码：  "), page, "LabelCodCH");
    EditCodCH = Edit("EditCodCH", 10, page);
    LabelOpNum = Label(tr("Operation number:  "), page, "LabelOpNum");
    EditOpNum = Edit("EditOpNum", 0, page);
    LabelOTPC = Label(tr("OTP 块配置:   "), page, "LabelOTPC");
    // The index of the chosen item is what the setting stores, 0 to 3, and each caption starts
    // with that index in two binary digits. The last two captions read alike after the digits but
    // remain separate values.
    ComBoxOTPC =
        Combo("ComBoxOTPC",
              {tr("0 0 : 16KB/1 Block"), tr("0 1 : 8KB/2 Blocks"), tr("1 0 : 4KB/3 Blocks"), tr("1 1 : 4KB/3 Blocks")},
              page);
    Button1 = new QPushButton(tr("数据填充"), page);
    Button1->setObjectName("Button1");
    connect(Button1, &QPushButton::clicked, this, &TQL200SHxForm::Button1Click);

    g->addWidget(CheckBoxSN, 0, 0, 1, 2);
    g->addWidget(ChkBoxSNDP, 0, 2, 1, 2);
    g->addWidget(Label(tr("序列号初值："), page), 1, 0);
    g->addWidget(SNEdit, 1, 1);
    g->addWidget(Label(tr("序列号增量："), page), 1, 2);
    g->addWidget(GainEdit, 1, 3);
    g->addWidget(Label(tr("Customer IDs："), page), 2, 0);
    g->addWidget(CustIDEdit, 2, 1);
    g->addWidget(LabelCodCH, 2, 2);
    g->addWidget(EditCodCH, 2, 3);
    g->addWidget(LabelOpNum, 3, 0);
    g->addWidget(EditOpNum, 3, 1);
    g->addWidget(LabelOTPC, 3, 2);
    g->addWidget(ComBoxOTPC, 3, 3);
    g->addWidget(Button1, 4, 3);
    g->setRowStretch(5, 1);

    // The handler given as third argument runs after the field has been written, so the core
    // function already sees the new state.
    bindCheck(CheckBoxSN, &OperatorSettings::CheckBoxSN, &quilor::CheckBoxSNClick);
    bindCheck(ChkBoxSNDP, &OperatorSettings::ChkBoxSNDP, &quilor::ChkBoxSNDPClick);
    bindText(SNEdit, &OperatorSettings::SNEdit);
    bindText(GainEdit, &OperatorSettings::GainEdit);
    bindText(CustIDEdit, &OperatorSettings::CustIDEdit);
    bindText(EditOpNum, &OperatorSettings::EditOpNum);
    bindCombo(ComBoxOTPC, &OperatorSettings::ComBoxOTPC);
    return page;
}

QWidget* TQL200SHxForm::buildProgrammerPage() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(2);
    ChkBoxSpd = Check(tr("低速SWCLK"), "ChkBoxSpd", page);
    ChkBoxRun = Check(tr("编程完成后启动芯片  "), "ChkBoxRun", page);
    ChkBoxPow = Check(tr("编程完成后输出电源"), "ChkBoxPow", page);
    ChkBoxRstHI = Check(tr("高电平复位"), "ChkBoxRstHI", page);
    ChkBoxErsCP = Check(tr("MASS Erase"), "ChkBoxErsCP", page);
    ChkBoxErsCuB = Check(tr("擦除Customer Block"), "ChkBoxErsCuB", page);
    CheckBoxEep = Check(tr("烧写EEP"), "CheckBoxEep", page);
    ChkBoxUsdB = Check(tr("使用已烧写块"), "ChkBoxUsdB", page);
    ChkBoxReEnt = Check(tr("写CustBlock前重置JTAG"), "ChkBoxReEnt", page);
    ChkBoxAutoDet = Check(tr("自动检测芯片（Auto IC Detection） "), "ChkBoxAutoDet", page);
    ComoBoxPTM = Combo("ComoBoxPTM", {"10us", "15us", "20us", "25us", "30us", "35us"}, page);
    // The arguments are the lowest value, the highest, the step, the start value and the length
    // limit. The number typed here can have at most 8 characters; the spin boxes below pass 0 and
    // set no such limit.
    SpinEditNum = Spin("SpinEditNum", 0, 999999999, 100, 0, 8, page);
    SpinEditIn = Spin("SpinEditIn", 300, 1500, 30, 510, 0, page);
    SpinEditOut = Spin("SpinEditOut", 300, 2000, 30, 510, 0, page);
    SpinEditPow = Spin("SpinEditPow", 1, 100, 1, 10, 0, page);
    SpinEditTCK = Spin("SpinEditTCK", 1, 250, 1, 10, 0, page);

    // The check boxes stand in two columns; those a chip hides leave no gap (reflowCheckBoxes).
    checkBoxGrid_ = new QGridLayout;
    checkBoxGrid_->setVerticalSpacing(2);
    // The order in this list is the order on the page. ChkBoxAutoDet stays last, as
    // reflowCheckBoxes gives it a row of its own.
    checkBoxes_ = {ChkBoxSpd,    ChkBoxRun,   ChkBoxPow,  ChkBoxRstHI, ChkBoxErsCP,
                   ChkBoxErsCuB, CheckBoxEep, ChkBoxUsdB, ChkBoxReEnt, ChkBoxAutoDet};
    g->addLayout(checkBoxGrid_, 0, 0, 1, 4);
    // Fills the grid for the first time, with all ten boxes, since none has been hidden yet.
    reflowCheckBoxes();
    g->addWidget(Label(tr("数据写入等待时间 ：        "), page), 1, 0);
    g->addWidget(ComoBoxPTM, 1, 1);
    g->addWidget(Label(tr("本次烧写数量限制："), page), 1, 2);
    g->addWidget(SpinEditNum, 1, 3);
    g->addWidget(Label(tr("启动延时(ms)： "), page), 2, 0);
    g->addWidget(SpinEditIn, 2, 1);
    g->addWidget(Label(tr("拿开芯片延时(ms)：  "), page), 2, 2);
    g->addWidget(SpinEditOut, 2, 3);
    g->addWidget(Label(tr("上电延时(ms)：  "), page), 3, 0);
    g->addWidget(SpinEditPow, 3, 1);
    g->addWidget(Label(tr("TCK速度：  "), page), 3, 2);
    g->addWidget(SpinEditTCK, 3, 3);
    g->setRowStretch(4, 1);

    bindCheck(ChkBoxSpd, &OperatorSettings::ChkBoxSpd);
    bindCheck(ChkBoxRun, &OperatorSettings::ChkBoxRun);
    bindCheck(ChkBoxPow, &OperatorSettings::ChkBoxPow);
    bindCheck(ChkBoxRstHI, &OperatorSettings::ChkBoxRstHI);
    bindCheck(ChkBoxErsCP, &OperatorSettings::ChkBoxErsCP);
    bindCheck(ChkBoxErsCuB, &OperatorSettings::ChkBoxErsCuB);
    bindCheck(CheckBoxEep, &OperatorSettings::CheckBoxEep);
    bindCheck(ChkBoxUsdB, &OperatorSettings::ChkBoxUsdB);
    bindCheck(ChkBoxReEnt, &OperatorSettings::ChkBoxReEnt);
    bindCheck(ChkBoxAutoDet, &OperatorSettings::ChkBoxAutoDet, &quilor::ChkBoxAutoDetClick);
    bindCombo(ComoBoxPTM, &OperatorSettings::ComoBoxPTM);
    bindSpin(SpinEditNum, &OperatorSettings::SpinEditNum);
    bindSpin(SpinEditIn, &OperatorSettings::SpinEditIn);
    bindSpin(SpinEditOut, &OperatorSettings::SpinEditOut);
    bindSpin(SpinEditPow, &OperatorSettings::SpinEditPow);
    bindSpin(SpinEditTCK, &OperatorSettings::SpinEditTCK);

    // The interface level, the interface and the option text live in "芯片设置" but are settings too.
    appliers_.push_back([this] {
        // For an id without a button, button() returns null and the present choice stays as it is.
        if (auto* b = voltItems->button(bench().settings.RadioGpVolt)) b->setChecked(true);
    });
    // idClicked comes from a click and not from setChecked, so applying a setting does not run the
    // core's handler.
    connect(voltItems, &QButtonGroup::idClicked, this, [this](int item) {
        if (applying_) return;
        bench().settings.RadioGpVolt = item;
        guarded([this] { quilor::RadioGpVoltClick(bench()); });
    });
    appliers_.push_back([this] { applyInterfaceBox(); });
    connect(ComBoxPIF, &QComboBox::activated, this, [this](int item) {
        // With SWD shown, the box has one item at index 0. Storing that index would overwrite the
        // operator's choice between JTAG and SWE, for example turning a stored 1 into 0.
        if (applying_ || bench().chipView.ComBoxPIFShowsSwd) return;
        bench().settings.ComBoxPIF = item;
        guarded([this] { quilor::ComBoxPIFChange(bench()); });
    });
    bindText(EditOption, &OperatorSettings::EditOption);
    // Connected after bindText on purpose: Qt calls slots in the order of connection, so the field
    // already holds the new text when EditOptionChanged runs.
    connect(EditOption, &QLineEdit::textEdited, this, [this] { quilor::EditOptionChanged(bench()); });
    connect(EditOption, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the field loses focus without a change; the flag keeps
        // the text from being parsed then. Parsing waits for this signal because a half-typed
        // option is not yet a complete value.
        if (bench().chip.OptionEdited) guarded([this] { quilor::ParseOptionText(bench()); });
    });
    return page;
}

QWidget* TQL200SHxForm::buildSecureCodePage() {
    auto* page = new QWidget;
    page->setObjectName("TabSheetPSW");
    auto* g = new QGridLayout(page);
    g->addWidget(Label(tr("旧安全码：  "), page), 0, 0);
    g->addWidget(Label(tr("新安全码：  "), page), 1, 0);
    for (int i = 0; i < 6; ++i) {
        // The object names count from 1 to 6, while the arrays and the settings count from 0; each
        // field takes at most two characters.
        QLineEdit* oldCode = Edit(QString("EditOldC%1").arg(i + 1), 2, page);
        QLineEdit* newCode = Edit(QString("EditNewC%1").arg(i + 1), 2, page);
        oldCode->setFixedWidth(36);
        newCode->setFixedWidth(36);
        EditOldC[static_cast<size_t>(i)] = oldCode;
        EditNewC[static_cast<size_t>(i)] = newCode;
        g->addWidget(oldCode, 0, i + 1);
        g->addWidget(newCode, 1, i + 1);
        for (const auto& pair : {std::pair{oldCode, false}, std::pair{newCode, true}}) {
            // Plain locals, not structured bindings: clang 14 (the sanitizer build) cannot
            // capture those.
            QLineEdit* edit = pair.first;
            const bool isNew = pair.second;
            // The closures capture the index and the isNew flag by value, as the loop variables
            // are gone when they run. Which array is meant is looked up at each call, so no
            // reference into the settings is kept.
            appliers_.push_back([this, edit, isNew, i] {
                const auto& codes = isNew ? bench().settings.EditNewC : bench().settings.EditOldC;
                const QString text = Q(codes[static_cast<size_t>(i)]);
                if (edit->text() != text) edit->setText(text);
            });
            // textEdited is sent for the operator's typing and not for setText, so applying_ need
            // not be checked here.
            connect(edit, &QLineEdit::textEdited, this, [this, isNew, i](const QString& text) {
                auto& codes = isNew ? bench().settings.EditNewC : bench().settings.EditOldC;
                codes[static_cast<size_t>(i)] = text.toStdString();
            });
        }
    }
    SpeedButton2 = new QPushButton(tr("Test"), page);
    SpeedButton2->setObjectName("SpeedButton2");
    connect(SpeedButton2, &QPushButton::clicked, this, &TQL200SHxForm::SpeedButton2Click);
    g->addWidget(SpeedButton2, 2, 6);
    g->setRowStretch(3, 1);
    return page;
}

// Settings mirroring.

void TQL200SHxForm::bindCheck(QCheckBox* box, bool OperatorSettings::*field, void (*handler)(Bench&)) {
    // setChecked sends toggled when the state changes. That is why the slot below tests applying_
    // first: without it, applying settings would run the handler as if the operator had clicked.
    appliers_.push_back([this, box, field] { box->setChecked(bench().settings.*field); });
    connect(box, &QCheckBox::toggled, this, [this, field, handler](bool on) {
        if (applying_) return;
        bench().settings.*field = on;
        if (handler) guarded([this, handler] { handler(bench()); });
    });
}

void TQL200SHxForm::bindSpin(QSpinBox* spin, int OperatorSettings::*field) {
    // setValue clamps to the spin box's range, and valueChanged follows even for changes made by
    // the program. Without the applying_ test a clamped value would be written back over the
    // setting.
    appliers_.push_back([this, spin, field] { spin->setValue(bench().settings.*field); });
    connect(spin, &QSpinBox::valueChanged, this, [this, field](int value) {
        if (!applying_) bench().settings.*field = value;
    });
}

void TQL200SHxForm::bindText(QLineEdit* edit, std::string OperatorSettings::*field) {
    appliers_.push_back([this, edit, field] {
        const QString text = Q(bench().settings.*field);
        // setText moves the cursor to the end and drops the selection, so an unchanged text is
        // left alone. The operator can then go on typing while settings are applied.
        if (edit->text() != text) edit->setText(text);
    });
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { bench().settings.*field = text.toStdString(); });
}

void TQL200SHxForm::bindCombo(QComboBox* combo, int OperatorSettings::*field) {
    appliers_.push_back([this, combo, field] { combo->setCurrentIndex(bench().settings.*field); });
    connect(combo, &QComboBox::currentIndexChanged, this, [this, field](int index) {
        // The index is -1 when a box has no current item; that is not a choice and must not reach
        // the field.
        if (!applying_ && index >= 0) bench().settings.*field = index;
    });
}

void TQL200SHxForm::applySettings() {
    // The former value is kept and put back, not simply set to false, because these calls nest:
    // applyInterfaceBox runs as one of the appliers. Were it to clear the flag, the appliers after
    // it would be taken for input.
    const bool was = applying_;
    applying_ = true;
    // Limits go first because the appliers set values that are clamped to them. If the maximum of
    // SpinEditPow rises from 100 to 200 and the setting is 150, applying the value first would
    // show 100.
    applyLimits();
    for (const auto& apply : appliers_) apply();
    applying_ = was;
}

void TQL200SHxForm::applyLimits() {
    const SettingsLimits& l = bench().limits;
    // Narrowing the range can change the shown value and send valueChanged, so this has to run
    // with applying_ set, as it does from applySettings.
    SpinEditPow->setRange(l.SpinEditPowMin, l.SpinEditPowMax);
    SpinEditPow->setSingleStep(l.SpinEditPowStep);
    SNEdit->setEnabled(l.SNEditEnabled);
    GainEdit->setEnabled(l.GainEditEnabled);
    SpinEditIn->setEnabled(l.SpinEditInEnabled);
    SpinEditOut->setEnabled(l.SpinEditOutEnabled);
}

void TQL200SHxForm::applyInterfaceBox() {
    // Sets the flag for itself, since it is called from both applySettings and applyChipView and
    // should not depend on its caller.
    const bool was = applying_;
    applying_ = true;
    const ChipViewState& v = bench().chipView;
    const QStringList items = v.ComBoxPIFShowsSwd ? QStringList{"SWD"} : QStringList{"JTAG", "SWE"};
    QStringList shown;
    for (int i = 0; i < ComBoxPIF->count(); ++i) shown << ComBoxPIF->itemText(i);
    // The list is rebuilt only when its items differ, which avoids clearing the box each time
    // settings are applied.
    if (shown != items) {
        ComBoxPIF->clear();
        ComBoxPIF->addItems(items);
    }
    // In SWD mode index 0 is shown, but settings.ComBoxPIF is not touched. When the two-item list
    // returns, the earlier choice shows again.
    ComBoxPIF->setCurrentIndex(v.ComBoxPIFShowsSwd ? 0 : bench().settings.ComBoxPIF);
    ComBoxPIF->setEnabled(v.ComBoxPIFEnabled);
    applying_ = was;
}

// What chip selection shows.

void TQL200SHxForm::applyChipView() {
    const bool was = applying_;
    // Covers the whole pass, since changing lengths, lists and visibility must not be stored as
    // settings.
    applying_ = true;
    const ChipViewState& v = bench().chipView;
    MCUNameEdit->setText(Q(bench().Tr("core/bench", v.MCUNameEdit)));
    LabelInfo->setText(Q(v.LabelInfo));
    BitBtnOption->setEnabled(v.BitBtnOptionEnabled);
    SpdBtnSecurity->setEnabled(v.SpdBtnSecurityEnabled);
    SpdBtnSecurity->setVisible(v.SpdBtnSecurityVisible);
    ChkBoxRstHI->setVisible(v.ChkBoxRstHIVisible);
    // This is a menu action made by buildMenus, as are the next four; the menus must therefore
    // exist before the first call.
    ReadChipInfoBlk1->setVisible(v.ReadChipInfoBlkVisible);
    ReadCustomerBlock1->setVisible(v.ReadCustomerBlockVisible);
    ReadPasswordRowLines1->setVisible(v.ReadPasswordRowLinesVisible);
    ReadOptionBytes1->setVisible(v.ReadOptionBytesVisible);
    ReadAddressmemory1->setVisible(v.ReadAddressMemoryVisible);
    PageControl1->setTabVisible(2, v.TabSheetPSWVisible);
    ChkBoxErsCP->setVisible(v.ChkBoxErsCPVisible);
    ChkBoxErsCuB->setVisible(v.ChkBoxErsCuBVisible);
    applyInterfaceBox();
    LabelOPB->setVisible(v.OptionTextVisible);
    EditOption->setVisible(v.OptionTextVisible);
    // The length is held to at least 1, so a state that gives 0 still leaves a field of one
    // character. Qt cuts a longer text when the limit drops, but sends no textEdited, so the
    // stored setting keeps its full text.
    EditOption->setMaxLength(std::max(1, v.EditOptionMaxLength));
    SpdBtnErase->setVisible(v.EraseVisible);
    EraseChip1->setVisible(v.EraseVisible);
    LabelOTPC->setVisible(v.OtpBlockConfigVisible);
    ComBoxOTPC->setVisible(v.OtpBlockConfigVisible);
    LabelCodCH->setVisible(v.EditCodCHVisible);
    EditCodCH->setVisible(v.EditCodCHVisible);
    LabelOpNum->setVisible(v.EditOpNumVisible);
    EditOpNum->setVisible(v.EditOpNumVisible);
    ChkBoxSpd->setVisible(v.ChkBoxSpdVisible);
    ChkBoxReEnt->setVisible(v.ChkBoxReEntVisible);
    CheckBoxEep->setVisible(v.CheckBoxEepVisible);
    CheckBoxEep->setEnabled(v.CheckBoxEepEnabled);
    // The enum value serves directly as the tab index, so the order of ViewPage must match the
    // order in which the tabs of ViewPageCtrl are added.
    ViewPageCtrl->setTabVisible(static_cast<int>(ViewPage::CustomerBlock), v.CustomerPageVisible);
    ViewPageCtrl->setTabVisible(static_cast<int>(ViewPage::EepData), v.EepPageVisible);
    ReadEepData1->setEnabled(v.EepMenusEnabled);
    LoadEEPData1->setEnabled(v.EepMenusEnabled);
    SaveEEPDatatoFile1->setEnabled(v.EepMenusEnabled);
    // When the flag is not set, the operator stays on the tab already open.
    if (v.SettingsFirstPage) PageControl1->setCurrentIndex(0);
    // Has to follow the setVisible calls above, because the new places depend on which boxes are
    // hidden.
    reflowCheckBoxes();
    applying_ = was;
}

void TQL200SHxForm::reflowCheckBoxes() {
    // removeWidget takes the box out of the layout without deleting or hiding it; its parent still
    // owns it. All are taken out first, so that no box is left in an old cell.
    for (QCheckBox* box : checkBoxes_) checkBoxGrid_->removeWidget(box);
    int i = 0;
    for (QCheckBox* box : checkBoxes_) {
        // isHidden tells whether the box itself was hidden. isVisible would not do, as it is also
        // false while the page or window is not shown yet, and the first call happens then.
        if (box->isHidden()) continue;
        if (box == ChkBoxAutoDet) {  // the long caption takes a row of its own
            // Rounds up to the start of a row. With seven boxes placed, i is 7 and becomes 8, so
            // the wide box goes to row 8 / 2 = 4 and the empty cell beside the seventh stays free;
            // with eight placed, i stays 8.
            i += i % 2;
            checkBoxGrid_->addWidget(box, i / 2, 0, 1, 2);
            i += 2;
            continue;
        }
        // The running number gives row and column: box 5 goes to row 2, column 1. Since hidden
        // boxes do not advance i, the next one moves up into the place.
        checkBoxGrid_->addWidget(box, i / 2, i % 2);
        ++i;
    }
}

void TQL200SHxForm::refreshPortList() {
    const Bench& b = bench();
    // Returning early also keeps the operator's selected port, which rebuilding the list would
    // reset.
    if (b.PortList == shownPorts_ && b.PortListText == shownPortText_) return;
    shownPorts_ = b.PortList;
    // The text is remembered as the core gave it, before translation, so that the comparison above
    // is between like and like.
    shownPortText_ = b.PortListText;
    ComboBoxCOM->clear();
    for (const std::string& port : b.PortList) ComboBoxCOM->addItem(Q(port));
    // This must come after the items: adding the first item to an empty box makes it current and
    // puts its name in the edit line, which would replace a text set earlier.
    ComboBoxCOM->setEditText(Q(b.Tr("core/bench", b.PortListText)));
}

}  // namespace quilor
