// Main window: the menus and the toolbar, each item wired to the window's handler of its name.
#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

#include "gui/main_window.h"
#include "gui/main_window_parts.h"

namespace quilor {

using namespace window;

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

}  // namespace quilor
