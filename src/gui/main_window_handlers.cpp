// Main window: the Operator the core talks to, and the handlers of toolbar, buttons and menus.
// Each handler calls the core function of its name; the window only opens dialogs and shows.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

#include "core/app/dispatch.h"
#include "core/bench/errors.h"
#include "core/settings/gather.h"
#include "core/app/startup.h"
#include "core/bench/status_log.h"
#include "core/chips/chip_selection.h"
#include "core/images/fill_data.h"
#include "core/images/object_files.h"
#include "core/images/views.h"
#include "core/jobs/encrypted_download.h"
#include "core/jobs/programmers.h"
#include "core/jobs/projects.h"
#include "core/link/commands.h"
#include "core/link/identify.h"
#include "core/maint/firmware.h"
#include "core/options/option_commands.h"
#include "core/options/option_text.h"
#include "gui/about_dialog.h"
#include "gui/address_dialog.h"
#include "gui/bit_panel_dialog.h"
#include "gui/chip_select_dialog.h"
#include "gui/fill_data_dialog.h"
#include "gui/gauge.h"
#include "gui/grid_model.h"
#include "gui/log_config_dialog.h"
#include "gui/main_window.h"
#include "gui/option_dialog.h"
#include "gui/programmer_dialogs.h"
#include "gui/records_dialog.h"
#include "gui/security_dialog.h"

namespace quilor {

namespace {
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
constexpr const char* kApplicationTitle = "Quilor200SHX Flash Programmer for SHxx Chips";
}  // namespace

// Start-up and shut-down.

void TQL200SHxForm::FormShow(const QString& appDir, const std::vector<std::string>& args) {
    sessionStart_ = QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");
    setWindowTitle(kApplicationTitle);
    host_->setAppDir(appDir);
    host_->startUp(args);
    ViewPageCtrl->setCurrentIndex(static_cast<int>(ViewPage::ChipSetting));
    PageControl1->setCurrentIndex(1);  // "烧写器参数设置"
    layoutGauges();
    refreshPortList();
    setWindowTitle("Quilor200SH Flash Programmer for SHxx Chips");
    applySettings();
}

void TQL200SHxForm::startTimers() {
    host_->startTimers();
}

void TQL200SHxForm::closeEvent(QCloseEvent* event) {
    shutDown();
    event->accept();
}

void TQL200SHxForm::shutDown() {
    if (shutDown_ || !host_) return;
    shutDown_ = true;
    host_->shutDown();  // timers stopped, ports closed, closing log written once
}

// Operator.

void TQL200SHxForm::memoLineAdded(const std::string& line) {
    InfoMemo->appendPlainText(Q(line));
}

void TQL200SHxForm::memoCleared() {
    InfoMemo->clear();
}

void TQL200SHxForm::gaugeChanged(int ch) {
    if (ch < 0 || ch >= kChannels) return;
    const Gauge& g = bench().gauges[static_cast<size_t>(ch)];
    gauges_[static_cast<size_t>(ch)]->setState(g.position, g.maximum, g.colour);
}

void TQL200SHxForm::infoBox(const std::string& text) {
    showBox(BoxKind::Info, text);
}
void TQL200SHxForm::errorBox(const std::string& text) {
    showBox(BoxKind::Error, text);
}
bool TQL200SHxForm::askYesAbort(const std::string& text) {
    return showBox(BoxKind::YesAbort, text);
}
bool TQL200SHxForm::askOkAbort(const std::string& text) {
    return showBox(BoxKind::OkAbort, text);
}
bool TQL200SHxForm::askYesNo(const std::string& text) {
    return showBox(BoxKind::YesNo, text);
}

void TQL200SHxForm::statusPanel(int panel, const std::string& text) {
    if (panel >= 0 && panel < 3) StatusPanels[static_cast<size_t>(panel)]->setText(Q(text));
}

void TQL200SHxForm::infoPanel(const std::string& caption) {
    InfoPanel->setText(Q(caption));
    // A search has begun or a unit answered: the port list and the channel count may be new.
    refreshPortList();
    layoutGauges();
}

void TQL200SHxForm::viewChanged(View view) {
    switch (view) {
        case View::MainGrid:
            models_[0]->refresh();
            break;
        case View::EepGrid:
            models_[1]->refresh();
            break;
        case View::CustomerGrid:
            models_[2]->refresh();
            break;
        case View::ReadGrid:
            models_[3]->refresh();
            if (bench().img.readTabVisible)
                ViewPageCtrl->setTabVisible(static_cast<int>(ViewPage::ReadData), true);
            break;
        case View::Settings:
            applySettings();
            break;
        case View::ChipView:
            applyChipView();
            break;
        case View::EditFile:
            EditFile->setText(Q(bench().ObjectFilePath));
            break;
        case View::DataPage:
            ViewPageCtrl->setCurrentIndex(static_cast<int>(ViewPage::ChipSetting));
            break;
        case View::LogConfig:
            if (logCfgForm_) logCfgForm_->redraw();
            break;
        case View::ProgrammerSetup:
            if (prgSetForm_) prgSetForm_->redraw();
            break;
    }
}

void TQL200SHxForm::closeRequested() {
    // Closed from the event loop, after the core call that asked for it has returned.
    QTimer::singleShot(0, this, &QWidget::close);
}

void TQL200SHxForm::setUnattended(bool unattended, bool answerYes) {
    unattended_ = unattended;
    answerYes_ = answerYes;
}

void TQL200SHxForm::setFileDialogHook(FileDialogHook hook) {
    fileDialogHook_ = hook;
    logCfgForm_->fileDialogHook = std::move(hook);
}

bool TQL200SHxForm::showBox(BoxKind kind, const std::string& text) {
    const QString message = Q(text);
    if (boxHook) return boxHook(kind, message);
    if (unattended_) {
        static const char* const kTags[] = {"message", "error", "prompt", "prompt", "prompt"};
        const bool prompt = kind == BoxKind::YesAbort || kind == BoxKind::OkAbort || kind == BoxKind::YesNo;
        const char* no = kind == BoxKind::YesNo ? " -> No" : " -> Abort";
        std::fprintf(stderr, "[%s] %s%s\n", kTags[static_cast<int>(kind)], text.c_str(),
                     prompt ? (answerYes_ ? " -> Yes" : no) : "");
        return answerYes_;
    }
    QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    switch (kind) {
        case BoxKind::Info:
            QMessageBox::information(parent, kApplicationTitle, message, QMessageBox::Ok);
            return true;
        case BoxKind::Error:
            QMessageBox::critical(parent, kApplicationTitle, message, QMessageBox::Ok);
            return true;
        case BoxKind::YesAbort:
            return QMessageBox::critical(parent, kApplicationTitle, message,
                                         QMessageBox::Yes | QMessageBox::Abort,
                                         QMessageBox::Yes) == QMessageBox::Yes;
        case BoxKind::OkAbort:
            return QMessageBox::critical(parent, kApplicationTitle, message,
                                         QMessageBox::Ok | QMessageBox::Abort,
                                         QMessageBox::Ok) == QMessageBox::Ok;
        case BoxKind::YesNo:
            return QMessageBox::information(parent, kApplicationTitle, message, QMessageBox::Yes | QMessageBox::No,
                                            QMessageBox::No) == QMessageBox::Yes;
    }
    return false;
}

void TQL200SHxForm::guarded(const std::function<void()>& call) {
    try {
        call();
    } catch (const CoreError& e) {
        errorBox(e.what());
    }
}

std::optional<FileChoice> TQL200SHxForm::askFile(bool save) {
    FileRequest request;
    request.save = save;
    request.caption = save ? "Save" : "Open";
    request.filter = save ? kSaveDialogFilter : kOpenDialogFilter;
    request.filterIndex = save ? saveFilterIndex_ : openFilterIndex_;
    auto choice = askFile(request);
    if (choice) (save ? saveFilterIndex_ : openFilterIndex_) = choice->filterIndex;
    return choice;
}

std::optional<FileChoice> TQL200SHxForm::askFile(const FileRequest& request) {
    return fileDialogHook_ ? fileDialogHook_(request) : AskForFile(this, request);
}

namespace {
FileRequest JobFileRequest(bool save, bool package) {
    FileRequest request;
    request.save = save;
    request.caption = save ? (package ? "Save" : kSaveProjectTitle) : "Open";
    request.filter = package ? (save ? kSavePackageFilter : kOpenPackageFilter)
                             : (save ? kSaveProjectFilter : kOpenProjectFilter);
    request.defaultSuffix = package ? kPackageExtension : kProjectExtension;
    return request;
}
}  // namespace

void TQL200SHxForm::loadJob(bool encrypted) {
    if (const auto choice = askFile(JobFileRequest(false, encrypted)))
        guarded([&] { LoadJobFile(bench(), choice->path.toStdString(), encrypted); });
}

// Toolbar.

void TQL200SHxForm::SpdBtnExitClick() {
    quilor::SpdBtnExitClick(bench());
}

void TQL200SHxForm::SpdBtnOpenClick() {
    if (!SpdBtnOpenCheck(bench())) return;
    openFilterIndex_ = OpenDialogFilterIndex(bench());
    if (const auto choice = askFile(false)) loadMainFile(choice->path);
}

void TQL200SHxForm::loadMainFile(const QString& path) {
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

// Buttons of the "Chip Setting" page.

void TQL200SHxForm::DevButtonClick() {
    if (!chipSelectForm_->choose()) return;
    const ChipChoice& choice = *chipSelectForm_->model().result();
    ApplyChip(bench(), choice.seriesIndex, choice.name);
}

std::unique_ptr<QDialog> TQL200SHxForm::makeOptionDialog() {
    switch (OptionDialogFor(bench())) {
        case OptionDialogKind::OptionWord:
            return std::make_unique<TOptionSetForm>(*OpenOptionEditor(bench()), this);
        case OptionDialogKind::BitPanel:
            return std::make_unique<TBitPanelForm>(
                *OpenBitPanel(bench()), [this](const QString& text) { showBox(BoxKind::Info, text.toStdString()); },
                this);
        case OptionDialogKind::None:
            break;
    }
    return nullptr;
}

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
    if (const std::unique_ptr<QDialog> dialog = makeOptionDialog()) {
        const bool ok = dialog->exec() == QDialog::Accepted;
        if (auto* options = qobject_cast<TOptionSetForm*>(dialog.get())) {
            if (ok) OptionEditorOk(bench(), options->model());
        } else if (auto* panels = qobject_cast<TBitPanelForm*>(dialog.get())) {
            BitPanelClosed(bench(), panels->model(), ok);
        }
    }
    BitBtnOptionClickDone(bench());
}

void TQL200SHxForm::SpdBtnSecurityClick() {
    if (!OptionChipCheck(bench())) return;
    if (const std::unique_ptr<QDialog> dialog = makeSecurityDialog()) {
        const bool ok = dialog->exec() == QDialog::Accepted;
        if (auto* sectors = qobject_cast<TSecurityForm*>(dialog.get())) {
            if (ok) SectorSecurityOk(bench(), sectors->model());
        } else if (auto* otp = qobject_cast<TOtpSecuSetForm*>(dialog.get())) {
            if (ok) OtpSecurityOk(bench(), otp->model());
        }
    }
    SpdBtnSecurityClickDone(bench());
}

void TQL200SHxForm::BitBtnFindDevClick() {
    quilor::BitBtnFindDevClick(bench());
    refreshPortList();
    layoutGauges();
}

void TQL200SHxForm::Button1Click() {
    configSNForm_->showModal();
    Button1ClickAfterDialog(bench());
}

void TQL200SHxForm::SpeedButton2Click() {
    quilor::SpeedButton2Click(bench());
}

// File menu.

void TQL200SHxForm::SaveFile1Click() {
    if (!ImageLoadedCheck(bench())) return;
    if (const auto choice = askFile(true))
        guarded([&] { SaveMainImage(bench(), choice->path.toStdString(), choice->filterIndex); });
}

void TQL200SHxForm::SaveReadChipDatatoFile1Click() {
    if (const auto choice = askFile(true))
        guarded([&] { SaveReadImage(bench(), choice->path.toStdString(), choice->filterIndex); });
}

void TQL200SHxForm::LoadEEPData1Click() {
    if (!ImageLoadedCheck(bench())) return;
    if (const auto choice = askFile(false))
        guarded([&] { LoadEepFile(bench(), choice->path.toStdString()); });
}

void TQL200SHxForm::SaveEEPDatatoFile1Click() {
    if (!ImageLoadedCheck(bench())) return;
    if (const auto choice = askFile(true))
        guarded([&] { SaveEepImage(bench(), choice->path.toStdString(), choice->filterIndex); });
}

void TQL200SHxForm::ShowCustomerInformation1Click() {
    guarded([this] { quilor::ShowCustomerInformation1Click(bench()); });
}

void TQL200SHxForm::SaveasProjectFile1Click() {
    if (!SaveProjectCheck(bench())) return;
    if (const auto choice = askFile(JobFileRequest(true, false)))
        guarded([&] { SaveProjectFile(bench(), choice->path.toStdString()); });
}

void TQL200SHxForm::LoadFormProjectFile1Click() {
    loadJob(false);
}

void TQL200SHxForm::LogSettings1Click() {
    logCfgForm_->showModal();
}

QDialog* TQL200SHxForm::makeRecordsDialog() {
    RecordStore& store = host_->records();
    if (store.file().isEmpty()) return nullptr;
    return new quilor::RecordsDialog(store.file(), sessionStart_, this);
}

void TQL200SHxForm::ResultRecords1Click() {
    std::unique_ptr<QDialog> dialog(makeRecordsDialog());
    if (!dialog) {
        infoBox("Result records are not kept in this run.");
        return;
    }
    dialog->exec();
}

// Command menu.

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

void TQL200SHxForm::ReadAddressmemory1Click() {
    {
        TSetAddressForm dialog(
            bench(), [this](const std::string& text) { errorBox(text); }, this);
        dialog.exec();
    }
    // However the dialog was closed, the read starts.
    ReadAddressMemory(bench());
}

void TQL200SHxForm::DoProgrammerReset1Click() {
    quilor::DoProgrammerReset1Click(bench());
}

void TQL200SHxForm::DoFirmwareUpgrade1Click() {
    quilor::DoFirmwareUpgrade1Click(bench());
}

// "远程加密".

void TQL200SHxForm::EncryptDownLoadClick() {
    quilor::EncryptDownLoadClick(bench());
}

void TQL200SHxForm::ProgramSetupClick() {
    if (quilor::ProgramSetupClick(bench())) prgSetForm_->showModal();
}

void TQL200SHxForm::CreatEnCrypFileClick() {
    if (!CreatePackageCheck(bench())) return;
    if (!passwordForm_->ask()) return;
    if (const auto choice = askFile(JobFileRequest(true, true)))
        guarded([&] { CreatePackageFile(bench(), choice->path.toStdString()); });
}

void TQL200SHxForm::LoadEcfFileClick() {
    loadJob(true);
}

void TQL200SHxForm::About1Click() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        aboutForm_->move(screen->availableGeometry().center() - aboutForm_->rect().center());
    aboutForm_->exec();
}

// Pop-up menus.

void TQL200SHxForm::ClearInformation1Click() {
    ClearInformation(bench());
}
void TQL200SHxForm::SelectAll1Click() {
    InfoMemo->selectAll();
}
void TQL200SHxForm::CopytoClic1Click() {
    InfoMemo->copy();
}

void TQL200SHxForm::LoadDataFromFile1Click() {
    const auto page = static_cast<ViewPage>(ViewPageCtrl->currentIndex());
    if (const auto choice = askFile(false))
        guarded([&] { quilor::LoadDataFromFile1Click(bench(), page, choice->path.toStdString()); });
}

void TQL200SHxForm::SaveDataToFile1Click() {
    const auto page = static_cast<ViewPage>(ViewPageCtrl->currentIndex());
    if (const auto choice = askFile(true))
        guarded([&] {
            quilor::SaveDataToFile1Click(bench(), page, choice->path.toStdString(), choice->filterIndex);
        });
}

void TQL200SHxForm::SaveReadouttoFile1Click() {
    SaveReadChipDatatoFile1Click();
}

}  // namespace quilor
