// Main window: the commands of the toolbar, the buttons and the menus that start work on the
// units or show what the core holds; each calls the core function of its name.
#include "core/app/dispatch.h"
#include "core/app/startup.h"
#include "core/images/object_files.h"
#include "core/jobs/encrypted_download.h"
#include "core/link/commands.h"
#include "core/link/identify.h"
#include "core/maint/firmware.h"
#include "core/settings/gather.h"
#include "gui/main_window.h"

namespace quilor {

// Toolbar.

void TQL200SHxForm::SpdBtnExitClick() {
    // The qualifier matters: inside a member of the same name, an unqualified call would find the
    // member itself, which takes no argument, and would not compile. The other handlers here that
    // share a name with a core function qualify it for the same reason.
    quilor::SpdBtnExitClick(bench());
}

void TQL200SHxForm::loadMainFile(const QString& path) {
    // The path comes from the caller, so no file dialog is involved at this point; toStdString
    // hands it to the core as UTF-8.
    guarded([&] { LoadMainObjectFile(bench(), path.toStdString()); });
}

void TQL200SHxForm::SpdBtnDownLoadClick() {
    quilor::SpdBtnDownLoadClick(bench());
}

void TQL200SHxForm::AutoSpdBtnClick() {
    quilor::AutoSpdBtnClick(bench());
}

void TQL200SHxForm::SpdBtnBlankChkClick() {
    quilor::SpdBtnBlankChkClick(bench());
}

void TQL200SHxForm::SpdBtnEraseClick() {
    quilor::SpdBtnEraseClick(bench());
}

void TQL200SHxForm::SpdBtnProgClick() {
    quilor::SpdBtnProgClick(bench());
}

void TQL200SHxForm::SpdBtnVerifyClick() {
    quilor::SpdBtnVerifyClick(bench());
}

void TQL200SHxForm::SpdBtnPrgLockClick() {
    quilor::SpdBtnPrgLockClick(bench());
}

// Buttons.

void TQL200SHxForm::BitBtnFindDevClick() {
    quilor::BitBtnFindDevClick(bench());
    // These stand after the search because they read the port list and the channel count from the
    // bench. Both compare with what is already shown and return early when nothing differs, so it
    // does no harm that infoPanel calls them too.
    refreshPortList();
    layoutGauges();
}

void TQL200SHxForm::SpeedButton2Click() {
    quilor::SpeedButton2Click(bench());
}

// Menus.

void TQL200SHxForm::ShowCustomerInformation1Click() {
    // The call passes through guarded, as in loadMainFile, while the other click handlers here
    // call the core directly.
    guarded([this] { quilor::ShowCustomerInformation1Click(bench()); });
}

void TQL200SHxForm::ReadChipMemory1Click() {
    quilor::ReadChipMemory1Click(bench());
}

void TQL200SHxForm::ReadEepData1Click() {
    quilor::ReadEepData1Click(bench());
}

void TQL200SHxForm::ReadChipInfoBlk1Click() {
    quilor::ReadChipInfoBlk1Click(bench());
}

void TQL200SHxForm::ReadCustomerBlock1Click() {
    quilor::ReadCustomerBlock1Click(bench());
}

void TQL200SHxForm::ReadOptionBytes1Click() {
    quilor::ReadOptionBytes1Click(bench());
}

void TQL200SHxForm::ReadPasswordRowLines1Click() {
    quilor::ReadPasswordRowLines1Click(bench());
}

void TQL200SHxForm::DoProgrammerReset1Click() {
    quilor::DoProgrammerReset1Click(bench());
}

void TQL200SHxForm::DoFirmwareUpgrade1Click() {
    quilor::DoFirmwareUpgrade1Click(bench());
}

void TQL200SHxForm::EncryptDownLoadClick() {
    quilor::EncryptDownLoadClick(bench());
}

}  // namespace quilor
