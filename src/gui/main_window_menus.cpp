// Main window: the menus and the toolbar, each item wired to the window's handler of its name.
#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

#include "gui/main_window.h"
#include "gui/main_window_parts.h"
#include "platform/translations.h"

namespace quilor {

using namespace window;

// Builds the places from which the operator starts commands: the menu bar, the language submenu,
// the toolbar and the read-only file line under it. Menu items and buttons each go through a small
// local maker that sets the name, caption and connection, and many pairs of them end in the same
// handler. The actions and buttons are kept in members because applyChipView later hides or
// disables some of them for the selected chip, so buildMenus and buildToolbar must both have run
// before it. The language submenu differs: its choices are handled by a lambda that saves the
// language and leaves the texts on screen as they are.
void TQL200SHxForm::buildMenus() {
    QMenuBar* bar = menuBar();
    // The menu becomes the parent of the action it adds, so the pointers kept in members need no
    // delete. The object name is a fixed string, separate from the caption, and so stays the same
    // in whatever language the caption is shown.
    auto item = [this](QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key,
                       void (TQL200SHxForm::*slot)()) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        // Passing {} for the key gives an empty sequence, and the item then has no shortcut. A
        // plain Qt::Key value converts to a sequence of one key.
        if (!key.isEmpty()) a->setShortcut(key);
        // The handlers take no argument; Qt drops the checked flag that triggered carries. A null
        // slot would leave the item without a connection.
        if (slot) connect(a, &QAction::triggered, this, slot);
        return a;
    };

    QMenu* file = bar->addMenu(tr("&File"));
    file->setObjectName("File1");
    LoadFile =
        item(file, "LoadFile", tr("&Load Mian Data Form File"), Qt::Key_F3, &TQL200SHxForm::SpdBtnOpenClick);
    SaveFile1 =
        item(file, "SaveFile1", tr("&Save Main Flash to File"), Qt::Key_F2, &TQL200SHxForm::SaveFile1Click);
    SaveReadChipDatatoFile1 = item(file, "SaveReadChipDatatoFile1", tr("Save Read Chip Data to File"), {},
                                   &TQL200SHxForm::SaveReadChipDatatoFile1Click);
    file->addSeparator();
    // applyChipView enables or disables this item, SaveEEPDatatoFile1 and ReadEepData1 together,
    // from EepMenusEnabled.
    LoadEEPData1 =
        item(file, "LoadEEPData1", tr("Load EEP Data From File"), {}, &TQL200SHxForm::LoadEEPData1Click);
    SaveEEPDatatoFile1 = item(file, "SaveEEPDatatoFile1", tr("Save EEP Data to File"), {},
                              &TQL200SHxForm::SaveEEPDatatoFile1Click);
    file->addSeparator();
    ShowCustomerInformation1 = item(file, "ShowCustomerInformation1", tr("Show Customer Information"), {},
                                    &TQL200SHxForm::ShowCustomerInformation1Click);
    file->addSeparator();
    SaveasProjectFile1 = item(file, "SaveasProjectFile1", tr("Save as Project File"), {},
                              &TQL200SHxForm::SaveasProjectFile1Click);
    LoadFormProjectFile1 = item(file, "LoadFormProjectFile1", tr("Load Form Project File"), {},
                                &TQL200SHxForm::LoadFormProjectFile1Click);
    file->addSeparator();
    LogSettings1 = item(file, "LogSettings1", tr("Log Settings..."), {}, &TQL200SHxForm::LogSettings1Click);
    ResultRecords1 =
        item(file, "ResultRecords1", tr("Result Records..."), {}, &TQL200SHxForm::ResultRecords1Click);
    file->addSeparator();
    // Shares its handler with the exit button of the toolbar, so both ways out run the same core
    // function.
    Exit1 = item(file, "Exit1", tr("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_X), &TQL200SHxForm::SpdBtnExitClick);

    QMenu* command = bar->addMenu(tr("&Command"));
    command->setObjectName("Command1");
    Download1 = item(command, "Download1", tr("&Download"), Qt::Key_F4, &TQL200SHxForm::SpdBtnDownLoadClick);
    command->addSeparator();
    BlankCheck1 =
        item(command, "BlankCheck1", tr("&Blank Check"), Qt::Key_F7, &TQL200SHxForm::SpdBtnBlankChkClick);
    // Shown and hidden together with SpdBtnErase, from the one flag EraseVisible; a new way to
    // erase would have to follow that flag too.
    EraseChip1 = item(command, "EraseChip1", tr("&Erase Chip"), Qt::Key_F8, &TQL200SHxForm::SpdBtnEraseClick);
    Programming1 = item(command, "Programming1", tr("&Programming"), Qt::Key_F9, &TQL200SHxForm::SpdBtnProgClick);
    VeriufyDownload1 =
        item(command, "VeriufyDownload1", tr("&Verification"), Qt::Key_F10, &TQL200SHxForm::SpdBtnVerifyClick);
    command->addSeparator();
    AutoProgram1 =
        item(command, "AutoProgram1", tr("&Auto Program"), Qt::Key_F5, &TQL200SHxForm::AutoSpdBtnClick);
    command->addSeparator();
    // This item and the next three, as well as ReadAddressmemory1 below, are shown or hidden one
    // by one in applyChipView, each by a flag of its own. They are made visible here and stay so
    // until that runs.
    ReadChipInfoBlk1 = item(command, "ReadChipInfoBlk1", tr("Read Product Block"),
                            QKeySequence(Qt::CTRL | Qt::Key_I), &TQL200SHxForm::ReadChipInfoBlk1Click);
    ReadCustomerBlock1 = item(command, "ReadCustomerBlock1", tr("Read Customer Block"),
                              QKeySequence(Qt::CTRL | Qt::Key_B), &TQL200SHxForm::ReadCustomerBlock1Click);
    ReadOptionBytes1 =
        item(command, "ReadOptionBytes1", tr("Read Option Bytes"), {}, &TQL200SHxForm::ReadOptionBytes1Click);
    ReadPasswordRowLines1 = item(command, "ReadPasswordRowLines1", tr("Read Password/Row Lines"), {},
                                 &TQL200SHxForm::ReadPasswordRowLines1Click);
    command->addSeparator();
    ReadChipMemory1 = item(command, "ReadChipMemory1", tr("Read Chip Memory"), QKeySequence(Qt::CTRL | Qt::Key_M),
                           &TQL200SHxForm::ReadChipMemory1Click);
    ReadEepData1 = item(command, "ReadEepData1", tr("Read EEP Data"), QKeySequence(Qt::CTRL | Qt::Key_D),
                        &TQL200SHxForm::ReadEepData1Click);
    command->addSeparator();
    ReadAddressmemory1 = item(command, "ReadAddressmemory1", tr("Read Address Memory"), {},
                              &TQL200SHxForm::ReadAddressmemory1Click);
    DoProgrammerReset1 = item(command, "DoProgrammerReset1", tr("Do Programmer Reset"), {},
                              &TQL200SHxForm::DoProgrammerReset1Click);
    DoFirmwareUpgrade1 = item(command, "DoFirmwareUpgrade1", tr("Do Firmware Upgrade"), {},
                              &TQL200SHxForm::DoFirmwareUpgrade1Click);

    RemoteMenu = bar->addMenu(tr("远程加密"));
    // The menu itself is kept in a member, while the other three are reached through locals that
    // end with this function; the menu bar owns all four.
    RemoteMenu->setObjectName("RemoteMenu");
    // Offered with all four items: packages are made, loaded and downloaded from here.
    EncryptDownLoad = item(RemoteMenu, "EncryptDownLoad", tr("加密下载"), {}, &TQL200SHxForm::EncryptDownLoadClick);
    ProgramSetup = item(RemoteMenu, "ProgramSetup", tr("烧写器配置"), {}, &TQL200SHxForm::ProgramSetupClick);
    CreatEnCrypFile = item(RemoteMenu, "CreatEnCrypFile", tr("生成加密文件"), {}, &TQL200SHxForm::CreatEnCrypFileClick);
    LoadEcfFile = item(RemoteMenu, "LoadEcfFile", tr("加载加密文件"), {}, &TQL200SHxForm::LoadEcfFileClick);

    QMenu* help = bar->addMenu(tr("&Help"));
    help->setObjectName("Help1");
    About1 = item(help, "About1", tr("About"), Qt::Key_F1, &TQL200SHxForm::About1Click);
    // Called last, so that the submenu lands below About: addMenu appends to the end.
    buildLanguageMenu(help);
}

// The language of the texts, kept in the program folder for the next start (the window's texts
// are made once, so a change shows then).
void TQL200SHxForm::buildLanguageMenu(QMenu* help) {
    QMenu* menu = help->addMenu(tr("Language"));
    menu->setObjectName("Language1");
    // An action group is exclusive by default: checking one language unchecks the one marked
    // before.
    auto* group = new QActionGroup(menu);
    const std::pair<Language, QString> choices[] = {{Language::Design, tr("Design texts (default)")},
                                                    {Language::English, tr("English")},
                                                    {Language::Chinese, tr("Simplified Chinese")}};
    for (const auto& [language, caption] : choices) {
        QAction* a = menu->addAction(caption);
        // Built from the language and not from the caption, which is translated.
        a->setObjectName("Language" + LanguageName(language));
        a->setCheckable(true);
        // The mark is set before the connection is made and follows the installed language, so
        // building the menu saves nothing.
        a->setChecked(language == InstalledLanguage());
        group->addAction(a);
        // The copy written as language = language is needed twice over: the choices array is gone
        // by the time an item is chosen, and clang 14 cannot capture a structured binding by its
        // plain name. The signal is triggered and not toggled, because toggled would also come
        // from the item that loses its mark and would save that language as well.
        connect(a, &QAction::triggered, this, [this, language = language] {
            if (SaveLanguage(QString::fromStdString(bench().AppDir), language))
                infoBox(tr("The language is kept in the program folder and shown from the next start.").toStdString());
            else
                errorBox(tr("The language could not be kept in the program folder.").toStdString());
        });
    }
}

void TQL200SHxForm::buildToolbar(QWidget* client) {
    Panel1 = new QFrame(client);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel is placed by fixed coordinates across the full client width, 916 by 41 pixels;
    // only the buttons inside it are arranged by a layout.
    Panel1->setGeometry(0, 0, kClientWidth, kToolbarHeight);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(1);
    // Capturing by reference is fine here, since the maker is called only while buildToolbar runs.
    // Buttons appear from left to right in the order of the calls, because each call appends its
    // button to the row.
    auto button = [&](const QString& name, const QString& caption, const QString& hint,
                      QStyle::StandardPixmap icon, void (TQL200SHxForm::*slot)()) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        // This gives 41 - 6 = 35 pixels, which fits in the 41 - 2 - 2 = 37 that the top and bottom
        // margins leave.
        b->setFixedHeight(kToolbarHeight - 6);
        if (slot) connect(b, &QToolButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    SpdBtnExit = button("SpdBtnExit", tr("退出"), tr("Exit Application"), QStyle::SP_DialogCloseButton,
                        &TQL200SHxForm::SpdBtnExitClick);
    SpdBtnOpen = button("SpdBtnOpen", tr("&加载"), tr("Load Object File"), QStyle::SP_DialogOpenButton,
                        &TQL200SHxForm::SpdBtnOpenClick);
    // Runs the same handler as the project loading item of the File menu.
    SpeedButton1 = button("SpeedButton1", tr("打开工程"), tr("打开工程"), QStyle::SP_DirOpenIcon,
                          &TQL200SHxForm::LoadFormProjectFile1Click);
    SpdBtnSave = button("SpdBtnSave", tr("保存"), tr("Save Main Flash to File"), QStyle::SP_DialogSaveButton,
                        &TQL200SHxForm::SaveFile1Click);
    // A layout gives no room to a hidden widget, so the row closes up with no gap. The same
    // handler can still be reached from the File menu with F2.
    SpdBtnSave->setVisible(false);
    SpdBtnDownLoad = button("SpdBtnDownLoad", tr("下载"), tr("Download all data and setting to programmer's Memory."),
                            QStyle::SP_ArrowDown, &TQL200SHxForm::SpdBtnDownLoadClick);
    AutoSpdBtn = button("AutoSpdBtn", tr("自动"),
                        tr("Do Blank Check, erasing, programming,verification and program Lock Bit."),
                        QStyle::SP_MediaPlay, &TQL200SHxForm::AutoSpdBtnClick);
    // From here to SpdBtnVerify the buttons repeat single steps that the Command menu also offers,
    // through the same handlers.
    SpdBtnBlankChk = button("SpdBtnBlankChk", tr("查空"), tr("Blank check the MCU Flash"),
                            QStyle::SP_FileDialogContentsView, &TQL200SHxForm::SpdBtnBlankChkClick);
    SpdBtnErase = button("SpdBtnErase", tr("擦除"), tr("Erase the Chip and Unlock Dubug Access if Locked."),
                         QStyle::SP_TrashIcon, &TQL200SHxForm::SpdBtnEraseClick);
    SpdBtnProg = button("SpdBtnProg", tr("编程"), tr("Programming the current data to Target MCU"),
                        QStyle::SP_ArrowRight, &TQL200SHxForm::SpdBtnProgClick);
    SpdBtnVerify = button("SpdBtnVerify", tr("校验"), tr("Verify the data by read from MCU chip."),
                          QStyle::SP_DialogApplyButton, &TQL200SHxForm::SpdBtnVerifyClick);
    // No menu item made here leads to this handler; the button is its one entry.
    SpdBtnPrgLock = button("SpdBtnPrgLock", tr("写用户数据"), tr("Programming Proitection"), QStyle::SP_FileIcon,
                           &TQL200SHxForm::SpdBtnPrgLockClick);
    // The stretch takes up the width that is left over and keeps the buttons packed to the left.
    row->addStretch();

    EditFile = new QLineEdit(client);
    EditFile->setObjectName("EditFile");
    EditFile->setReadOnly(true);
    // The line starts right below the toolbar at y = 41 and is 19 high, so it ends at y = 60.
    EditFile->setGeometry(0, kToolbarHeight, kClientWidth, kEditFileHeight);
}

}  // namespace quilor
