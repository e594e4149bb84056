// Main window: construction of the toolbar, menus, pages, memo, bars and status bar, and the
// mirroring of the settings controls into OperatorSettings.
#include "gui/main_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/settings/gather.h"
#include "core/app/startup.h"
#include "core/bench/text.h"
#include "core/bench/chip_view.h"
#include "core/images/object_files.h"
#include "core/options/option_text.h"
#include "gui/about_dialog.h"
#include "gui/chip_select_dialog.h"
#include "gui/fill_data_dialog.h"
#include "gui/gauge.h"
#include "gui/grid_model.h"
#include "gui/log_config_dialog.h"
#include "gui/programmer_dialogs.h"

namespace quilor {

namespace {

constexpr int kClientWidth = 916;
constexpr int kClientHeight = 599;
constexpr int kToolbarHeight = 41;
constexpr int kEditFileHeight = 19;
constexpr int kStatusBarHeight = 19;
constexpr int kRightColumnX = 462;
constexpr int kRightColumnWidth = 450;
constexpr int kGaugeHeight = 12;  // at most; the page below the last bar decides

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QLabel* Label(const QString& text, QWidget* parent, const QString& name = {}) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

QCheckBox* Check(const QString& text, const QString& name, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

QLineEdit* Edit(const QString& name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

QSpinBox* Spin(const QString& name, int lo, int hi, int step, int value, int maxLength, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(lo, hi);
    s->setSingleStep(step);
    s->setValue(value);
    if (maxLength > 0) s->findChild<QLineEdit*>()->setMaxLength(maxLength);
    return s;
}

QComboBox* Combo(const QString& name, const QStringList& items, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

}  // namespace

TQL200SHxForm::TQL200SHxForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("QL200SHxForm");
    setWindowTitle("Quilor200SH");
    host_ = std::make_unique<BenchHost>(*this, this);

    auto* client = new QWidget(this);
    client->setObjectName("ClientArea");
    client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
    setCentralWidget(client);
    buildMenus();
    buildToolbar(client);
    buildPages(client);
    buildStatusBar();

    // Dialogs that live for the whole run.
    auto refuse = [this](const std::string& text) { infoBox(text); };
    aboutForm_ = new TAboutForm(this);
    aboutForm_->LabelTil->setText("Quilor200SHX Flash MCU 编程器");
    chipSelectForm_ = new TCHipSelectForm(refuse, this);
    logCfgForm_ = new TLogCfgForm(bench(), this);
    configSNForm_ = new TConfigSNForm(
        bench(), [this](const std::string& text) { errorBox(text); }, this);
    prgSetForm_ = new TPrgSetFormX(bench(), this);
    passwordForm_ = new TFormPSW(bench(), this);

    applySettings();
    applyChipView();
    layoutGauges();
    refreshPortList();

    // A fixed window: the client area is 916 x 599 below the menu bar.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TQL200SHxForm::~TQL200SHxForm() {
    // The Bench calls back into this window while it closes, so it ends before the widgets go.
    shutDown();
    host_.reset();
}

void TQL200SHxForm::buildMenus() {
    QMenuBar* bar = menuBar();
    auto item = [this](QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                       void (TQL200SHxForm::*slot)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        if (slot) connect(a, &QAction::triggered, this, slot);
        return a;
    };

    QMenu* file = bar->addMenu("&File");
    file->setObjectName("File1");
    LoadFile =
        item(file, "LoadFile", "&Load Mian Data Form File", Qt::Key_F3, &TQL200SHxForm::SpdBtnOpenClick);
    SaveFile1 =
        item(file, "SaveFile1", "&Save Main Flash to File", Qt::Key_F2, &TQL200SHxForm::SaveFile1Click);
    SaveReadChipDatatoFile1 = item(file, "SaveReadChipDatatoFile1", "Save Read Chip Data to File", {},
                                   &TQL200SHxForm::SaveReadChipDatatoFile1Click);
    file->addSeparator();
    LoadEEPData1 =
        item(file, "LoadEEPData1", "Load EEP Data From File", {}, &TQL200SHxForm::LoadEEPData1Click);
    SaveEEPDatatoFile1 = item(file, "SaveEEPDatatoFile1", "Save EEP Data to File", {},
                              &TQL200SHxForm::SaveEEPDatatoFile1Click);
    file->addSeparator();
    ShowCustomerInformation1 = item(file, "ShowCustomerInformation1", "Show Customer Information", {},
                                    &TQL200SHxForm::ShowCustomerInformation1Click);
    file->addSeparator();
    SaveasProjectFile1 = item(file, "SaveasProjectFile1", "Save as Project File", {},
                              &TQL200SHxForm::SaveasProjectFile1Click);
    LoadFormProjectFile1 = item(file, "LoadFormProjectFile1", "Load Form Project File", {},
                                &TQL200SHxForm::LoadFormProjectFile1Click);
    file->addSeparator();
    LogSettings1 = item(file, "LogSettings1", "Log Settings...", {}, &TQL200SHxForm::LogSettings1Click);
    ResultRecords1 =
        item(file, "ResultRecords1", "Result Records...", {}, &TQL200SHxForm::ResultRecords1Click);
    file->addSeparator();
    Exit1 = item(file, "Exit1", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_X), &TQL200SHxForm::SpdBtnExitClick);

    QMenu* command = bar->addMenu("&Command");
    command->setObjectName("Command1");
    Download1 = item(command, "Download1", "&Download", Qt::Key_F4, &TQL200SHxForm::SpdBtnDownLoadClick);
    command->addSeparator();
    BlankCheck1 =
        item(command, "BlankCheck1", "&Blank Check", Qt::Key_F7, &TQL200SHxForm::SpdBtnBlankChkClick);
    EraseChip1 = item(command, "EraseChip1", "&Erase Chip", Qt::Key_F8, &TQL200SHxForm::SpdBtnEraseClick);
    Programming1 = item(command, "Programming1", "&Programming", Qt::Key_F9, &TQL200SHxForm::SpdBtnProgClick);
    VeriufyDownload1 =
        item(command, "VeriufyDownload1", "&Verification", Qt::Key_F10, &TQL200SHxForm::SpdBtnVerifyClick);
    command->addSeparator();
    AutoProgram1 =
        item(command, "AutoProgram1", "&Auto Program", Qt::Key_F5, &TQL200SHxForm::AutoSpdBtnClick);
    command->addSeparator();
    ReadChipInfoBlk1 = item(command, "ReadChipInfoBlk1", "Read Product Block",
                            QKeySequence(Qt::CTRL | Qt::Key_I), &TQL200SHxForm::ReadChipInfoBlk1Click);
    ReadCustomerBlock1 = item(command, "ReadCustomerBlock1", "Read Customer Block",
                              QKeySequence(Qt::CTRL | Qt::Key_B), &TQL200SHxForm::ReadCustomerBlock1Click);
    ReadOptionBytes1 =
        item(command, "ReadOptionBytes1", "Read Option Bytes", {}, &TQL200SHxForm::ReadOptionBytes1Click);
    ReadPasswordRowLines1 = item(command, "ReadPasswordRowLines1", "Read Password/Row Lines", {},
                                 &TQL200SHxForm::ReadPasswordRowLines1Click);
    command->addSeparator();
    ReadChipMemory1 = item(command, "ReadChipMemory1", "Read Chip Memory", QKeySequence(Qt::CTRL | Qt::Key_M),
                           &TQL200SHxForm::ReadChipMemory1Click);
    ReadEepData1 = item(command, "ReadEepData1", "Read EEP Data", QKeySequence(Qt::CTRL | Qt::Key_D),
                        &TQL200SHxForm::ReadEepData1Click);
    command->addSeparator();
    ReadAddressmemory1 = item(command, "ReadAddressmemory1", "Read Address Memory", {},
                              &TQL200SHxForm::ReadAddressmemory1Click);
    DoProgrammerReset1 = item(command, "DoProgrammerReset1", "Do Programmer Reset", {},
                              &TQL200SHxForm::DoProgrammerReset1Click);
    DoFirmwareUpgrade1 = item(command, "DoFirmwareUpgrade1", "Do Firmware Upgrade", {},
                              &TQL200SHxForm::DoFirmwareUpgrade1Click);

    RemoteMenu = bar->addMenu("远程加密");
    RemoteMenu->setObjectName("RemoteMenu");
    // Offered with all four items: packages are made, loaded and downloaded from here.
    EncryptDownLoad = item(RemoteMenu, "EncryptDownLoad", "加密下载", {}, &TQL200SHxForm::EncryptDownLoadClick);
    ProgramSetup = item(RemoteMenu, "ProgramSetup", "烧写器配置", {}, &TQL200SHxForm::ProgramSetupClick);
    CreatEnCrypFile = item(RemoteMenu, "CreatEnCrypFile", "生成加密文件", {}, &TQL200SHxForm::CreatEnCrypFileClick);
    LoadEcfFile = item(RemoteMenu, "LoadEcfFile", "加载加密文件", {}, &TQL200SHxForm::LoadEcfFileClick);

    QMenu* help = bar->addMenu("&Help");
    help->setObjectName("Help1");
    About1 = item(help, "About1", "About", Qt::Key_F1, &TQL200SHxForm::About1Click);
}

void TQL200SHxForm::buildToolbar(QWidget* client) {
    Panel1 = new QFrame(client);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setGeometry(0, 0, kClientWidth, kToolbarHeight);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    auto button = [&](const QString& name, const QString& caption, const QString& hint,
                      QStyle::StandardPixmap icon, void (TQL200SHxForm::*slot)()) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setFixedHeight(kToolbarHeight - 6);
        if (slot) connect(b, &QToolButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    SpdBtnExit = button("SpdBtnExit", "退出", "Exit Application", QStyle::SP_DialogCloseButton,
                        &TQL200SHxForm::SpdBtnExitClick);
    SpdBtnOpen = button("SpdBtnOpen", "&加载", "Load Object File", QStyle::SP_DialogOpenButton,
                        &TQL200SHxForm::SpdBtnOpenClick);
    SpeedButton1 = button("SpeedButton1", "打开工程", "打开工程", QStyle::SP_DirOpenIcon,
                          &TQL200SHxForm::LoadFormProjectFile1Click);
    SpdBtnSave = button("SpdBtnSave", "保存", "Save Main Flash to File", QStyle::SP_DialogSaveButton,
                        &TQL200SHxForm::SaveFile1Click);
    SpdBtnSave->setVisible(false);
    SpdBtnDownLoad = button("SpdBtnDownLoad", "下载", "Download all data and setting to programmer's Memory.",
                            QStyle::SP_ArrowDown, &TQL200SHxForm::SpdBtnDownLoadClick);
    AutoSpdBtn = button("AutoSpdBtn", "自动",
                        "Do Blank Check, erasing, programming,verification and program Lock Bit.",
                        QStyle::SP_MediaPlay, &TQL200SHxForm::AutoSpdBtnClick);
    SpdBtnBlankChk = button("SpdBtnBlankChk", "查空", "Blank check the MCU Flash",
                            QStyle::SP_FileDialogContentsView, &TQL200SHxForm::SpdBtnBlankChkClick);
    SpdBtnErase = button("SpdBtnErase", "擦除", "Erase the Chip and Unlock Dubug Access if Locked.",
                         QStyle::SP_TrashIcon, &TQL200SHxForm::SpdBtnEraseClick);
    SpdBtnProg = button("SpdBtnProg", "编程", "Programming the current data to Target MCU",
                        QStyle::SP_ArrowRight, &TQL200SHxForm::SpdBtnProgClick);
    SpdBtnVerify = button("SpdBtnVerify", "校验", "Verify the data by read from MCU chip.",
                          QStyle::SP_DialogApplyButton, &TQL200SHxForm::SpdBtnVerifyClick);
    SpdBtnPrgLock = button("SpdBtnPrgLock", "写用户数据", "Programming Proitection", QStyle::SP_FileIcon,
                           &TQL200SHxForm::SpdBtnPrgLockClick);
    row->addStretch();

    EditFile = new QLineEdit(client);
    EditFile->setObjectName("EditFile");
    EditFile->setReadOnly(true);
    EditFile->setGeometry(0, kToolbarHeight, kClientWidth, kEditFileHeight);
}

void TQL200SHxForm::buildPages(QWidget* client) {
    ViewPageCtrl = new QTabWidget(client);
    ViewPageCtrl->setObjectName("ViewPageCtrl");
    ViewPageCtrl->setDocumentMode(true);
    const int top = kToolbarHeight + kEditFileHeight;
    ViewPageCtrl->setGeometry(0, top, kClientWidth, client->height() - top);

    ViewPageCtrl->addTab(buildChipSettingPage(), "Chip Setting");
    ViewPageCtrl->widget(0)->setObjectName("TabSheetChipSet");
    ViewPageCtrl->addTab(buildGrid(Grid::Main, QColor(0, 0, 128)), "Main Flash");
    ViewPageCtrl->addTab(buildGrid(Grid::Eep, QColor(0, 128, 0)), "EEP Data");
    ViewPageCtrl->addTab(buildGrid(Grid::Customer, QColor(0, 128, 0)), "Customer Block");
    ViewPageCtrl->addTab(buildGrid(Grid::Read, QColor(0, 0, 128)), "Read Data");
}

QWidget* TQL200SHxForm::buildChipSettingPage() {
    auto* page = new QWidget;
    const int left = 4;
    const int width = kRightColumnX - 2 * left;

    // "芯片设置".
    auto* chipGroup = new QGroupBox("芯片设置", page);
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
    DevButton = new QPushButton("选择芯片", chipGroup);
    DevButton->setObjectName("DevButton");
    connect(DevButton, &QPushButton::clicked, this, &TQL200SHxForm::DevButtonClick);
    LabelInfo = Label("", chipGroup, "LabelInfo");
    LabelOPB = Label("Option：", chipGroup, "LabelOPB");
    EditOption = Edit("EditOption", 10, chipGroup);
    BitBtnOption = new QPushButton("Option Set", chipGroup);
    BitBtnOption->setObjectName("BitBtnOption");
    connect(BitBtnOption, &QPushButton::clicked, this, &TQL200SHxForm::BitBtnOptionClick);
    SpdBtnSecurity = new QPushButton("Security Bits", chipGroup);
    SpdBtnSecurity->setObjectName("SpdBtnSecurity");
    SpdBtnSecurity->setFlat(true);
    connect(SpdBtnSecurity, &QPushButton::clicked, this, &TQL200SHxForm::SpdBtnSecurityClick);
    RadioGpVolt = new QGroupBox(" 接口电平 ", chipGroup);
    RadioGpVolt->setObjectName("RadioGpVolt");
    voltItems = new QButtonGroup(RadioGpVolt);
    auto* voltRow = new QHBoxLayout(RadioGpVolt);
    voltRow->setContentsMargins(6, 0, 6, 0);
    for (int i = 0; i < 2; ++i) {
        auto* r = new QRadioButton(i == 0 ? "3.3V" : "5.0V", RadioGpVolt);
        r->setObjectName(QString("RadioGpVolt%1").arg(i));
        voltItems->addButton(r, i);
        voltRow->addWidget(r);
    }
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
    pifRow->addWidget(Label("烧写接口： ", chipGroup));
    pifRow->addWidget(ComBoxPIF, 1);
    cg->addLayout(pifRow, 3, 2, 1, 2);

    // "烧写功能配置".
    auto* funcGroup = new QGroupBox("烧写功能配置", page);
    funcGroup->setObjectName("GroupBoxFunction");
    funcGroup->setGeometry(left, 154, width, 272);
    auto* fg = new QVBoxLayout(funcGroup);
    fg->setContentsMargins(4, 2, 4, 4);
    PageControl1 = new QTabWidget(funcGroup);
    PageControl1->setObjectName("PageControl1");
    PageControl1->addTab(buildIdPage(), "ID/SN/OTP设置 ");
    PageControl1->addTab(buildProgrammerPage(), "烧写器参数设置");
    PageControl1->addTab(buildSecureCodePage(), "安全码设置");
    PageControl1->setTabVisible(2, false);
    fg->addWidget(PageControl1);

    // "通讯设置".
    auto* commGroup = new QGroupBox("通讯设置", page);
    commGroup->setObjectName("GroupBoxComm");
    commGroup->setGeometry(left, 428, width, 62);
    auto* comm = new QHBoxLayout(commGroup);
    comm->setContentsMargins(6, 2, 6, 4);
    comm->addWidget(Label("选择设备：", commGroup));
    ComboBoxCOM = new QComboBox(commGroup);
    ComboBoxCOM->setObjectName("ComboBoxCOM");
    ComboBoxCOM->setEditable(true);
    ComboBoxCOM->lineEdit()->setReadOnly(true);
    comm->addWidget(ComboBoxCOM, 1);
    BitBtnFindDev =
        new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload), "查找并连接设备", commGroup);
    BitBtnFindDev->setObjectName("BitBtnFindDev");
    connect(BitBtnFindDev, &QPushButton::clicked, this, &TQL200SHxForm::BitBtnFindDevClick);
    comm->addWidget(BitBtnFindDev);

    // Right column: the memo, the unit line and the ten bars.
    InfoMemo = new QPlainTextEdit(page);
    InfoMemo->setObjectName("InfoMemo");
    InfoMemo->setReadOnly(true);
    InfoMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette memoPalette = InfoMemo->palette();
    memoPalette.setColor(QPalette::Text, Qt::blue);
    InfoMemo->setPalette(memoPalette);
    InfoMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* PopupMenu2 = new QMenu(InfoMemo);
    PopupMenu2->setObjectName("PopupMenu2");
    PopupMenu2->addAction("Clear Information", this, &TQL200SHxForm::ClearInformation1Click)
        ->setObjectName("ClearInformation1");
    PopupMenu2->addSeparator();
    PopupMenu2->addAction("Select All", this, &TQL200SHxForm::SelectAll1Click)->setObjectName("SelectAll1");
    PopupMenu2->addAction("Copy to Clipboards", this, &TQL200SHxForm::CopytoClic1Click)
        ->setObjectName("CopytoClic1");
    connect(InfoMemo, &QWidget::customContextMenuRequested, this,
            [this, PopupMenu2](const QPoint& at) { PopupMenu2->popup(InfoMemo->mapToGlobal(at)); });

    InfoPanel = Label(Q(bench().InfoPanelCaption), page, "InfoPanel");
    InfoPanel->setFrameShape(QFrame::StyledPanel);
    QFont panelFont = InfoPanel->font();
    panelFont.setBold(true);
    InfoPanel->setFont(panelFont);
    QPalette panelPalette = InfoPanel->palette();
    panelPalette.setColor(QPalette::WindowText, Qt::red);
    InfoPanel->setPalette(panelPalette);

    for (int ch = 0; ch < kChannels; ++ch) {
        auto* g = new GaugeBar(page);
        g->setObjectName(QString("Gauge%1").arg(ch + 1));
        g->setToolTip(QString("C%1").arg(ch + 1));
        gauges_[static_cast<size_t>(ch)] = g;
    }
    return page;
}

QWidget* TQL200SHxForm::buildIdPage() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    g->setContentsMargins(6, 6, 6, 6);
    g->setVerticalSpacing(6);
    CheckBoxSN = Check("添加序列号功能", "CheckBoxSN", page);
    CheckBoxSN->setToolTip("序列号只存储于Flash区域！");
    ChkBoxSNDP = Check("序列号十进制显示", "ChkBoxSNDP", page);
    SNEdit = Edit("SNEdit", 10, page);
    GainEdit = Edit("GainEdit", 4, page);
    CustIDEdit = Edit("CustIDEdit", 10, page);
    LabelCodCH = Label("防串货码：  ", page, "LabelCodCH");
    EditCodCH = Edit("EditCodCH", 10, page);
    LabelOpNum = Label("Operation number:  ", page, "LabelOpNum");
    EditOpNum = Edit("EditOpNum", 0, page);
    LabelOTPC = Label("OTP 块配置:   ", page, "LabelOTPC");
    ComBoxOTPC =
        Combo("ComBoxOTPC",
              {"0 0 : 16KB/1 Block", "0 1 : 8KB/2 Blocks", "1 0 : 4KB/3 Blocks", "1 1 : 4KB/3 Blocks"}, page);
    Button1 = new QPushButton("数据填充", page);
    Button1->setObjectName("Button1");
    connect(Button1, &QPushButton::clicked, this, &TQL200SHxForm::Button1Click);

    g->addWidget(CheckBoxSN, 0, 0, 1, 2);
    g->addWidget(ChkBoxSNDP, 0, 2, 1, 2);
    g->addWidget(Label("序列号初值：", page), 1, 0);
    g->addWidget(SNEdit, 1, 1);
    g->addWidget(Label("序列号增量：", page), 1, 2);
    g->addWidget(GainEdit, 1, 3);
    g->addWidget(Label("Customer IDs：", page), 2, 0);
    g->addWidget(CustIDEdit, 2, 1);
    g->addWidget(LabelCodCH, 2, 2);
    g->addWidget(EditCodCH, 2, 3);
    g->addWidget(LabelOpNum, 3, 0);
    g->addWidget(EditOpNum, 3, 1);
    g->addWidget(LabelOTPC, 3, 2);
    g->addWidget(ComBoxOTPC, 3, 3);
    g->addWidget(Button1, 4, 3);
    g->setRowStretch(5, 1);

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
    ChkBoxSpd = Check("低速SWCLK", "ChkBoxSpd", page);
    ChkBoxRun = Check("编程完成后启动芯片  ", "ChkBoxRun", page);
    ChkBoxPow = Check("编程完成后输出电源", "ChkBoxPow", page);
    ChkBoxRstHI = Check("高电平复位", "ChkBoxRstHI", page);
    ChkBoxErsCP = Check("MASS Erase", "ChkBoxErsCP", page);
    ChkBoxErsCuB = Check("擦除Customer Block", "ChkBoxErsCuB", page);
    CheckBoxEep = Check("烧写EEP", "CheckBoxEep", page);
    ChkBoxUsdB = Check("使用已烧写块", "ChkBoxUsdB", page);
    ChkBoxReEnt = Check("写CustBlock前重置JTAG", "ChkBoxReEnt", page);
    ChkBoxAutoDet = Check("自动检测芯片（Auto IC Detection） ", "ChkBoxAutoDet", page);
    ComoBoxPTM = Combo("ComoBoxPTM", {"10us", "15us", "20us", "25us", "30us", "35us"}, page);
    SpinEditNum = Spin("SpinEditNum", 0, 999999999, 100, 0, 8, page);
    SpinEditIn = Spin("SpinEditIn", 300, 1500, 30, 510, 0, page);
    SpinEditOut = Spin("SpinEditOut", 300, 2000, 30, 510, 0, page);
    SpinEditPow = Spin("SpinEditPow", 1, 100, 1, 10, 0, page);
    SpinEditTCK = Spin("SpinEditTCK", 1, 250, 1, 10, 0, page);

    // The check boxes stand in two columns; those a chip hides leave no gap (reflowCheckBoxes).
    checkBoxGrid_ = new QGridLayout;
    checkBoxGrid_->setVerticalSpacing(2);
    checkBoxes_ = {ChkBoxSpd,    ChkBoxRun,   ChkBoxPow,  ChkBoxRstHI, ChkBoxErsCP,
                   ChkBoxErsCuB, CheckBoxEep, ChkBoxUsdB, ChkBoxReEnt, ChkBoxAutoDet};
    g->addLayout(checkBoxGrid_, 0, 0, 1, 4);
    reflowCheckBoxes();
    g->addWidget(Label("数据写入等待时间 ：        ", page), 1, 0);
    g->addWidget(ComoBoxPTM, 1, 1);
    g->addWidget(Label("本次烧写数量限制：", page), 1, 2);
    g->addWidget(SpinEditNum, 1, 3);
    g->addWidget(Label("启动延时(ms)： ", page), 2, 0);
    g->addWidget(SpinEditIn, 2, 1);
    g->addWidget(Label("拿开芯片延时(ms)：  ", page), 2, 2);
    g->addWidget(SpinEditOut, 2, 3);
    g->addWidget(Label("上电延时(ms)：  ", page), 3, 0);
    g->addWidget(SpinEditPow, 3, 1);
    g->addWidget(Label("TCK速度：  ", page), 3, 2);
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
        if (auto* b = voltItems->button(bench().settings.RadioGpVolt)) b->setChecked(true);
    });
    connect(voltItems, &QButtonGroup::idClicked, this, [this](int item) {
        if (applying_) return;
        bench().settings.RadioGpVolt = item;
        guarded([this] { quilor::RadioGpVoltClick(bench()); });
    });
    appliers_.push_back([this] { applyInterfaceBox(); });
    connect(ComBoxPIF, &QComboBox::activated, this, [this](int item) {
        if (applying_ || bench().chipView.ComBoxPIFShowsSwd) return;
        bench().settings.ComBoxPIF = item;
        guarded([this] { quilor::ComBoxPIFChange(bench()); });
    });
    bindText(EditOption, &OperatorSettings::EditOption);
    connect(EditOption, &QLineEdit::textEdited, this, [this] { quilor::EditOptionChanged(bench()); });
    connect(EditOption, &QLineEdit::editingFinished, this, [this] {
        if (bench().chip.OptionEdited) guarded([this] { quilor::ParseOptionText(bench()); });
    });
    return page;
}

QWidget* TQL200SHxForm::buildSecureCodePage() {
    auto* page = new QWidget;
    page->setObjectName("TabSheetPSW");
    auto* g = new QGridLayout(page);
    g->addWidget(Label("旧安全码：  ", page), 0, 0);
    g->addWidget(Label("新安全码：  ", page), 1, 0);
    for (int i = 0; i < 6; ++i) {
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
            appliers_.push_back([this, edit, isNew, i] {
                const auto& codes = isNew ? bench().settings.EditNewC : bench().settings.EditOldC;
                const QString text = Q(codes[static_cast<size_t>(i)]);
                if (edit->text() != text) edit->setText(text);
            });
            connect(edit, &QLineEdit::textEdited, this, [this, isNew, i](const QString& text) {
                auto& codes = isNew ? bench().settings.EditNewC : bench().settings.EditOldC;
                codes[static_cast<size_t>(i)] = text.toStdString();
            });
        }
    }
    SpeedButton2 = new QPushButton("Test", page);
    SpeedButton2->setObjectName("SpeedButton2");
    connect(SpeedButton2, &QPushButton::clicked, this, &TQL200SHxForm::SpeedButton2Click);
    g->addWidget(SpeedButton2, 2, 6);
    g->setRowStretch(3, 1);
    return page;
}

QTableView* TQL200SHxForm::buildGrid(Grid grid, QColor colour) {
    static const char* const kNames[] = {"HexViewer", "UsrDataView", "CustDataView", "RdDatView"};
    const auto index = static_cast<size_t>(grid);
    auto* model = new ImageGridModel(bench(), grid, colour, this);
    auto* view = new QTableView;
    view->setObjectName(kNames[index]);
    view->setModel(model);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setDefaultSectionSize(25);
    view->horizontalHeader()->setMinimumSectionSize(10);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->setColumnWidth(0, 70);
    view->setColumnWidth(17, 130);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideNone);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* popup = new QMenu(view);
    if (grid == Grid::Read) {
        popup->setObjectName("PopupMenuRead");
        popup->addAction("Save Read out to File", this, &TQL200SHxForm::SaveReadouttoFile1Click)
            ->setObjectName("SaveReadouttoFile1");
    } else {
        popup->setObjectName("PopupMenuData");
        popup->addAction("Load Data From File", this, &TQL200SHxForm::LoadDataFromFile1Click)
            ->setObjectName("LoadDataFromFile1");
        popup->addAction("Save Data To File", this, &TQL200SHxForm::SaveDataToFile1Click)
            ->setObjectName("SaveDataToFile1");
    }
    connect(view, &QWidget::customContextMenuRequested, this,
            [view, popup](const QPoint& at) { popup->popup(view->viewport()->mapToGlobal(at)); });
    models_[index] = model;
    views_[index] = view;
    return view;
}

void TQL200SHxForm::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    bar->setFixedHeight(kStatusBarHeight);
    bar->setSizeGripEnabled(false);
    const int widths[3] = {160, 160, 500};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(Q(bench().StatusPanels[static_cast<size_t>(i)]), bar);
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel);
        StatusPanels[static_cast<size_t>(i)] = panel;
    }
}

// Settings mirroring: each control writes its field as the operator changes it; applySettings
// writes every field back into the controls when the core changed them.

void TQL200SHxForm::bindCheck(QCheckBox* box, bool OperatorSettings::*field, void (*handler)(Bench&)) {
    appliers_.push_back([this, box, field] { box->setChecked(bench().settings.*field); });
    connect(box, &QCheckBox::toggled, this, [this, field, handler](bool on) {
        if (applying_) return;
        bench().settings.*field = on;
        if (handler) guarded([this, handler] { handler(bench()); });
    });
}

void TQL200SHxForm::bindSpin(QSpinBox* spin, int OperatorSettings::*field) {
    appliers_.push_back([this, spin, field] { spin->setValue(bench().settings.*field); });
    connect(spin, &QSpinBox::valueChanged, this, [this, field](int value) {
        if (!applying_) bench().settings.*field = value;
    });
}

void TQL200SHxForm::bindText(QLineEdit* edit, std::string OperatorSettings::*field) {
    appliers_.push_back([this, edit, field] {
        const QString text = Q(bench().settings.*field);
        if (edit->text() != text) edit->setText(text);
    });
    connect(edit, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { bench().settings.*field = text.toStdString(); });
}

void TQL200SHxForm::bindCombo(QComboBox* combo, int OperatorSettings::*field) {
    appliers_.push_back([this, combo, field] { combo->setCurrentIndex(bench().settings.*field); });
    connect(combo, &QComboBox::currentIndexChanged, this, [this, field](int index) {
        if (!applying_ && index >= 0) bench().settings.*field = index;
    });
}

void TQL200SHxForm::applySettings() {
    const bool was = applying_;
    applying_ = true;
    applyLimits();
    for (const auto& apply : appliers_) apply();
    applying_ = was;
}

void TQL200SHxForm::applyLimits() {
    const SettingsLimits& l = bench().limits;
    SpinEditPow->setRange(l.SpinEditPowMin, l.SpinEditPowMax);
    SpinEditPow->setSingleStep(l.SpinEditPowStep);
    SNEdit->setEnabled(l.SNEditEnabled);
    GainEdit->setEnabled(l.GainEditEnabled);
    SpinEditIn->setEnabled(l.SpinEditInEnabled);
    SpinEditOut->setEnabled(l.SpinEditOutEnabled);
}

void TQL200SHxForm::applyInterfaceBox() {
    const bool was = applying_;
    applying_ = true;
    const ChipViewState& v = bench().chipView;
    const QStringList items = v.ComBoxPIFShowsSwd ? QStringList{"SWD"} : QStringList{"JTAG", "SWE"};
    QStringList shown;
    for (int i = 0; i < ComBoxPIF->count(); ++i) shown << ComBoxPIF->itemText(i);
    if (shown != items) {
        ComBoxPIF->clear();
        ComBoxPIF->addItems(items);
    }
    ComBoxPIF->setCurrentIndex(v.ComBoxPIFShowsSwd ? 0 : bench().settings.ComBoxPIF);
    ComBoxPIF->setEnabled(v.ComBoxPIFEnabled);
    applying_ = was;
}

void TQL200SHxForm::applyChipView() {
    const bool was = applying_;
    applying_ = true;
    const ChipViewState& v = bench().chipView;
    MCUNameEdit->setText(Q(v.MCUNameEdit));
    LabelInfo->setText(Q(v.LabelInfo));
    BitBtnOption->setEnabled(v.BitBtnOptionEnabled);
    SpdBtnSecurity->setEnabled(v.SpdBtnSecurityEnabled);
    SpdBtnSecurity->setVisible(v.SpdBtnSecurityVisible);
    ChkBoxRstHI->setVisible(v.ChkBoxRstHIVisible);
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
    ViewPageCtrl->setTabVisible(static_cast<int>(ViewPage::CustomerBlock), v.CustomerPageVisible);
    ViewPageCtrl->setTabVisible(static_cast<int>(ViewPage::EepData), v.EepPageVisible);
    ReadEepData1->setEnabled(v.EepMenusEnabled);
    LoadEEPData1->setEnabled(v.EepMenusEnabled);
    SaveEEPDatatoFile1->setEnabled(v.EepMenusEnabled);
    if (v.SettingsFirstPage) PageControl1->setCurrentIndex(0);
    reflowCheckBoxes();
    applying_ = was;
}

void TQL200SHxForm::reflowCheckBoxes() {
    for (QCheckBox* box : checkBoxes_) checkBoxGrid_->removeWidget(box);
    int i = 0;
    for (QCheckBox* box : checkBoxes_) {
        if (box->isHidden()) continue;
        if (box == ChkBoxAutoDet) {  // the long caption takes a row of its own
            i += i % 2;
            checkBoxGrid_->addWidget(box, i / 2, 0, 1, 2);
            i += 2;
            continue;
        }
        checkBoxGrid_->addWidget(box, i / 2, i % 2);
        ++i;
    }
}

void TQL200SHxForm::layoutGauges() {
    const int count = bench().ChannelCount;
    if (count == shownChannelCount_) return;
    shownChannelCount_ = count;
    const GaugeLayout layout = GaugeLayoutFor(count);
    // The last bar stands at 483; it takes what the page leaves below that, up to its full height.
    const int pageHeight = ViewPageCtrl->height() - ViewPageCtrl->tabBar()->sizeHint().height();
    const int gaugeHeight =
        std::clamp(pageHeight - layout.tops[static_cast<size_t>(layout.shown - 1)] - 1, 6, kGaugeHeight);
    InfoMemo->setGeometry(kRightColumnX, 0, kRightColumnWidth, layout.memoHeight);
    InfoPanel->setGeometry(kRightColumnX, layout.memoHeight + 6, kRightColumnWidth, 22);
    for (int ch = 0; ch < kChannels; ++ch) {
        GaugeBar* g = gauges_[static_cast<size_t>(ch)];
        if (ch < layout.shown) {
            g->setGeometry(kRightColumnX, layout.tops[static_cast<size_t>(ch)], kRightColumnWidth,
                           gaugeHeight);
            g->show();
        } else {
            g->hide();
        }
    }
}

void TQL200SHxForm::refreshPortList() {
    const Bench& b = bench();
    if (b.PortList == shownPorts_ && b.PortListText == shownPortText_) return;
    shownPorts_ = b.PortList;
    shownPortText_ = b.PortListText;
    ComboBoxCOM->clear();
    for (const std::string& port : b.PortList) ComboBoxCOM->addItem(Q(port));
    ComboBoxCOM->setEditText(Q(b.PortListText));
}

}  // namespace quilor
