// Main window: the commands that open a dialog first (file dialogs of the file menu and of the
// packages, chip selection, option and security dialogs, fill-data wizard, log configuration,
// result records, address, programmer set-up, about) and hand its outcome to the core.
#include <QGuiApplication>
#include <QScreen>

#include "core/app/dispatch.h"
#include "core/chips/chip_selection.h"
#include "core/images/fill_data.h"
#include "core/images/object_files.h"
#include "core/jobs/programmers.h"
#include "core/jobs/projects.h"
#include "core/options/option_commands.h"
#include "core/options/option_text.h"
#include "gui/about_dialog.h"
#include "gui/address_dialog.h"
#include "gui/bit_panel_dialog.h"
#include "gui/chip_select_dialog.h"
#include "gui/fill_data_dialog.h"
#include "gui/log_config_dialog.h"
#include "gui/main_window.h"
#include "gui/main_window_parts.h"
#include "gui/option_dialog.h"
#include "gui/programmer_dialogs.h"
#include "gui/records_dialog.h"
#include "gui/security_dialog.h"

namespace quilor {

using namespace window;

namespace {
// Runs the window commands that need a dialog before the core can act. The usual path is a core
// check that may stop the command, then the dialog, then a core call with its outcome; a cancelled
// file dialog ends the command. Project and package commands share the request built here, and
// their core calls run inside guarded so that a CoreError ends in a box. Option and security
// dialogs are made for the current chip and work on models that go back to the core after exec.
FileRequest JobFileRequest(bool save, bool package) {
    FileRequest request;
    request.save = save;
    // QT_TRANSLATE_NOOP only marks the literal for the translation tools; the tr call below looks
    // it up when the request is built.
    const char* caption = save ? (package ? QT_TRANSLATE_NOOP("quilor::TQL200SHxForm", "Save") : kSaveProjectTitle)
                               : QT_TRANSLATE_NOOP("quilor::TQL200SHxForm", "Open");
    request.caption = TQL200SHxForm::tr(caption);
    request.filter = package ? (save ? kSavePackageFilter : kOpenPackageFilter)
                             : (save ? kSaveProjectFilter : kOpenProjectFilter);
    request.defaultSuffix = package ? kPackageExtension : kProjectExtension;
    return request;
}
}  // namespace

// Files.

void TQL200SHxForm::SpdBtnOpenClick() {
    if (!SpdBtnOpenCheck(bench())) return;
    // The bench's index replaces the remembered one, and it must be set before askFile, which
    // reads it from the member.
    openFilterIndex_ = OpenDialogFilterIndex(bench());
    if (const auto choice = askFile(false)) loadMainFile(choice->path);
}

void TQL200SHxForm::SaveFile1Click() {
    if (!ImageLoadedCheck(bench())) return;
    // The chosen filter position goes to the core with the path. The save commands that use
    // askFile(true) share one remembered position.
    if (const auto choice = askFile(true))
        guarded([&] { SaveMainImage(bench(), choice->path.toStdString(), choice->filterIndex); });
}

void TQL200SHxForm::SaveReadChipDatatoFile1Click() {
    if (const auto choice = askFile(true))
        guarded([&] { SaveReadImage(bench(), choice->path.toStdString(), choice->filterIndex); });
}

void TQL200SHxForm::LoadEEPData1Click() {
    if (!ImageLoadedCheck(bench())) return;
    // Starts from the same openFilterIndex_ as the main open command, so the last filter used
    // there is offered here.
    if (const auto choice = askFile(false))
        guarded([&] { LoadEepFile(bench(), choice->path.toStdString()); });
}

void TQL200SHxForm::SaveEEPDatatoFile1Click() {
    if (!ImageLoadedCheck(bench())) return;
    if (const auto choice = askFile(true))
        guarded([&] { SaveEepImage(bench(), choice->path.toStdString(), choice->filterIndex); });
}

void TQL200SHxForm::SaveasProjectFile1Click() {
    if (!SaveProjectCheck(bench())) return;
    if (const auto choice = askFile(JobFileRequest(true, false)))
        guarded([&] { SaveProjectFile(bench(), choice->path.toStdString()); });
}

void TQL200SHxForm::LoadFormProjectFile1Click() {
    loadJob(false);
}

// The flag serves twice: it selects the package or project filter in the dialog and tells
// LoadJobFile which of the two to read.
void TQL200SHxForm::loadJob(bool encrypted) {
    if (const auto choice = askFile(JobFileRequest(false, encrypted)))
        guarded([&] { LoadJobFile(bench(), choice->path.toStdString(), encrypted); });
}

void TQL200SHxForm::CreatEnCrypFileClick() {
    if (!CreatePackageCheck(bench())) return;
    // The password is asked before the file name; if ask() returns false, no file dialog opens and
    // no package is made.
    if (!passwordForm_->ask()) return;
    if (const auto choice = askFile(JobFileRequest(true, true)))
        guarded([&] { CreatePackageFile(bench(), choice->path.toStdString()); });
}

void TQL200SHxForm::LoadEcfFileClick() {
    loadJob(true);
}

// Dialogs.

void TQL200SHxForm::DevButtonClick() {
    if (!chipSelectForm_->choose()) return;
    // The result is dereferenced only after choose() has returned true. The reference stays usable
    // because the dialog and its model outlive this call.
    const ChipChoice& choice = *chipSelectForm_->model().result();
    ApplyChip(bench(), choice.seriesIndex, choice.name);
}

// The kind is settled before an editor is opened, and the opened result is dereferenced relying on
// it. The caller owns the dialog; null means the chip has none.
std::unique_ptr<QDialog> TQL200SHxForm::makeOptionDialog() {
    switch (OptionDialogFor(bench())) {
        case OptionDialogKind::OptionWord:
            return std::make_unique<TOptionSetForm>(*OpenOptionEditor(bench()), this);
        case OptionDialogKind::BitPanel:
            // Messages from the panel go through showBox, so they follow the hook and the
            // unattended mode too.
            return std::make_unique<TBitPanelForm>(
                *OpenBitPanel(bench()), [this](const QString& text) { showBox(BoxKind::Info, text.toStdString()); },
                this);
        case OptionDialogKind::None:
            break;
    }
    return nullptr;
}

// Same pattern as makeOptionDialog: the caller owns the result, and null means there is no
// security dialog for this chip.
std::unique_ptr<QDialog> TQL200SHxForm::makeSecurityDialog() {
    switch (SecurityDialogFor(bench())) {
        case SecurityDialogKind::Sectors:
            return std::make_unique<TSecurityForm>(OpenSectorSecurity(bench()), this);
        case SecurityDialogKind::Otp:
            return std::make_unique<TOtpSecuSetForm>(OpenOtpSecurity(bench()), this);
        case SecurityDialogKind::None:
            break;
    }
    return nullptr;
}

void TQL200SHxForm::BitBtnOptionClick() {
    if (!OptionChipCheck(bench())) return;
    // The pointer owns the dialog although it also has a Qt parent; deleting it first takes it off
    // the parent's list, so it is not deleted twice.
    if (const std::unique_ptr<QDialog> dialog = makeOptionDialog()) {
        const bool ok = dialog->exec() == QDialog::Accepted;
        // The cast finds out which dialog was made. An option editor's model is handed over only
        // on acceptance, while the bit panel's close is reported either way, with ok telling how.
        if (auto* options = qobject_cast<TOptionSetForm*>(dialog.get())) {
            if (ok) OptionEditorOk(bench(), options->model());
        } else if (auto* panels = qobject_cast<TBitPanelForm*>(dialog.get())) {
            BitPanelClosed(bench(), panels->model(), ok);
        }
    }
    // Runs after a cancel, and also when the chip has no dialog; only a failed OptionChipCheck
    // skips it.
    BitBtnOptionClickDone(bench());
}

void TQL200SHxForm::SpdBtnSecurityClick() {
    if (!OptionChipCheck(bench())) return;
    if (const std::unique_ptr<QDialog> dialog = makeSecurityDialog()) {
        const bool ok = dialog->exec() == QDialog::Accepted;
        if (auto* sectors = qobject_cast<TSecurityForm*>(dialog.get())) {
            // Both security models reach the core only when the dialog was accepted.
            if (ok) SectorSecurityOk(bench(), sectors->model());
        } else if (auto* otp = qobject_cast<TOtpSecuSetForm*>(dialog.get())) {
            if (ok) OtpSecurityOk(bench(), otp->model());
        }
    }
    // As with the options, this closing step does not depend on the dialog's outcome.
    SpdBtnSecurityClickDone(bench());
}

void TQL200SHxForm::Button1Click() {
    configSNForm_->showModal();
    // The dialog's result is not consulted, so this step follows however it was closed.
    Button1ClickAfterDialog(bench());
}

void TQL200SHxForm::LogSettings1Click() {
    logCfgForm_->showModal();
}

QDialog* TQL200SHxForm::makeRecordsDialog() {
    RecordStore& store = host_->records();
    // An empty file name means no records are kept, and null tells the caller so.
    if (store.file().isEmpty()) return nullptr;
    return new quilor::RecordsDialog(store.file(), sessionStart_, this);
}

void TQL200SHxForm::ResultRecords1Click() {
    // Taking ownership deletes the dialog when the command ends; otherwise each use would leave
    // another child on the window until it closes.
    std::unique_ptr<QDialog> dialog(makeRecordsDialog());
    if (!dialog) {
        infoBox(tr("Result records are not kept in this run.").toStdString());
        return;
    }
    dialog->exec();
}

void TQL200SHxForm::ReadAddressmemory1Click() {
    {
        // The inner block destroys the dialog before the read begins.
        TSetAddressForm dialog(
            bench(), [this](const std::string& text) { errorBox(text); }, this);
        dialog.exec();
    }
    // However the dialog was closed, the read starts.
    ReadAddressMemory(bench());
}

void TQL200SHxForm::ProgramSetupClick() {
    // The qualifier is needed: inside the class the bare name finds this member, which takes no
    // argument, instead of the core function.
    if (quilor::ProgramSetupClick(bench())) prgSetForm_->showModal();
}

void TQL200SHxForm::About1Click() {
    // Centred on the screen, not on the window; without a primary screen the position is left
    // alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        aboutForm_->move(screen->availableGeometry().center() - aboutForm_->rect().center());
    aboutForm_->exec();
}

}  // namespace quilor
