// The main window TQL200SHxForm: toolbar, menus, the chip and production settings, the four data
// grids, the status memo with the ten progress bars, and the status bar. It is the Operator of
// the one Bench (held by a BenchHost with the serial channels and the two timers): the core
// writes memo lines, bars, boxes and view changes through it, and every handler of the window
// calls the core function of the same name. The settings controls are mirrored into
// OperatorSettings on every change, so the core always reads what the operator sees.
#pragma once

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/bench/bench.h"
#include "core/images/views.h"
#include "gui/file_dialogs.h"
#include "platform/bench_host.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;

namespace quilor {

class GaugeBar;
class ImageGridModel;
class TAboutForm;
class TCHipSelectForm;
class TConfigSNForm;
class TFormPSW;
class TLogCfgForm;
class TPrgSetFormX;

/// The kinds of message box the core asks for.
enum class BoxKind { Info, Error, YesAbort, OkAbort, YesNo };

class TQL200SHxForm : public QMainWindow, public Operator {
    Q_OBJECT
public:
    explicit TQL200SHxForm(QWidget* parent = nullptr);
    ~TQL200SHxForm() override;

    BenchHost& host() { return *host_; }
    Bench& bench() { return host_->bench(); }

    /// The window's first showing: sets the program folder, runs the core's start-up with the
    /// command-line arguments and then the window's own steps (pages, gauge layout, captions).
    void FormShow(const QString& appDir, const std::vector<std::string>& args);
    /// Starts Timer1 (10 ms) and Timer2 (1 s).
    void startTimers();
    /// The main load routine for a chosen file (the load commands after their dialog).
    void loadMainFile(const QString& path);
    /// Reads every settings control's value from OperatorSettings (View::Settings).
    void applySettings();

    /// Message boxes go to `boxHook` when it is set (tests answer them). Otherwise, when
    /// `unattended` is set, boxes are printed to standard error and prompts answered by
    /// `answerYes`; else they are shown modally.
    std::function<bool(BoxKind, const QString&)> boxHook;
    void setUnattended(bool unattended, bool answerYes);
    /// Replaces the open and save dialogs of the window and its log dialog.
    void setFileDialogHook(FileDialogHook hook);
    /// The dialog "Option Set" opens for the current chip (option or bit-panel dialog), and the
    /// one "Security Bits" opens (sector or OTP dialog); nothing where the chip has none.
    std::unique_ptr<QDialog> makeOptionDialog();
    std::unique_ptr<QDialog> makeSecurityDialog();

    GaugeBar* gauge(int ch) const { return gauges_[static_cast<size_t>(ch)]; }
    ImageGridModel* gridModel(Grid grid) const { return models_[static_cast<size_t>(grid)]; }
    QTableView* gridView(Grid grid) const { return views_[static_cast<size_t>(grid)]; }
    TCHipSelectForm* chipSelectForm() const { return chipSelectForm_; }
    TLogCfgForm* logCfgForm() const { return logCfgForm_; }
    TConfigSNForm* configSNForm() const { return configSNForm_; }
    TPrgSetFormX* prgSetForm() const { return prgSetForm_; }
    TFormPSW* passwordForm() const { return passwordForm_; }

    // Operator.
    void memoLineAdded(const std::string& line) override;
    void memoCleared() override;
    void gaugeChanged(int ch) override;
    void infoBox(const std::string& text) override;
    void errorBox(const std::string& text) override;
    bool askYesAbort(const std::string& text) override;
    bool askOkAbort(const std::string& text) override;
    bool askYesNo(const std::string& text) override;
    void statusPanel(int panel, const std::string& text) override;
    void infoPanel(const std::string& caption) override;
    void viewChanged(View view) override;
    void closeRequested() override;

    // Controls, named as the design names them.
    QFrame* Panel1 = nullptr;
    QToolButton* SpdBtnExit = nullptr;
    QToolButton* SpdBtnOpen = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpdBtnDownLoad = nullptr;
    QToolButton* AutoSpdBtn = nullptr;
    QToolButton* SpdBtnBlankChk = nullptr;
    QToolButton* SpdBtnErase = nullptr;
    QToolButton* SpdBtnProg = nullptr;
    QToolButton* SpdBtnVerify = nullptr;
    QToolButton* SpdBtnPrgLock = nullptr;
    QToolButton* SpdBtnSave = nullptr;
    QLineEdit* EditFile = nullptr;
    QTabWidget* ViewPageCtrl = nullptr;
    QLineEdit* MCUNameEdit = nullptr;
    QPushButton* DevButton = nullptr;
    QLabel* LabelInfo = nullptr;
    QLabel* LabelOPB = nullptr;
    QLineEdit* EditOption = nullptr;
    QPushButton* BitBtnOption = nullptr;
    QPushButton* SpdBtnSecurity = nullptr;
    QGroupBox* RadioGpVolt = nullptr;
    QButtonGroup* voltItems = nullptr;
    QComboBox* ComBoxPIF = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QCheckBox* CheckBoxSN = nullptr;
    QLineEdit* SNEdit = nullptr;
    QLineEdit* GainEdit = nullptr;
    QCheckBox* ChkBoxSNDP = nullptr;
    QLineEdit* CustIDEdit = nullptr;
    QLabel* LabelCodCH = nullptr;
    QLineEdit* EditCodCH = nullptr;
    QLabel* LabelOpNum = nullptr;
    QLineEdit* EditOpNum = nullptr;
    QLabel* LabelOTPC = nullptr;
    QComboBox* ComBoxOTPC = nullptr;
    QPushButton* Button1 = nullptr;
    QCheckBox* ChkBoxSpd = nullptr;
    QCheckBox* ChkBoxRun = nullptr;
    QCheckBox* ChkBoxPow = nullptr;
    QCheckBox* ChkBoxRstHI = nullptr;
    QCheckBox* ChkBoxErsCP = nullptr;
    QCheckBox* ChkBoxErsCuB = nullptr;
    QCheckBox* CheckBoxEep = nullptr;
    QCheckBox* ChkBoxUsdB = nullptr;
    QCheckBox* ChkBoxReEnt = nullptr;
    QCheckBox* ChkBoxAutoDet = nullptr;
    QComboBox* ComoBoxPTM = nullptr;
    QSpinBox* SpinEditNum = nullptr;
    QSpinBox* SpinEditIn = nullptr;
    QSpinBox* SpinEditOut = nullptr;
    QSpinBox* SpinEditPow = nullptr;
    QSpinBox* SpinEditTCK = nullptr;
    std::array<QLineEdit*, 6> EditOldC{};
    std::array<QLineEdit*, 6> EditNewC{};
    QPushButton* SpeedButton2 = nullptr;
    QComboBox* ComboBoxCOM = nullptr;
    QPushButton* BitBtnFindDev = nullptr;
    QLabel* InfoPanel = nullptr;
    QPlainTextEdit* InfoMemo = nullptr;
    std::array<QLabel*, 3> StatusPanels{};

    // Menu items.
    QAction* LoadFile = nullptr;
    QAction* SaveFile1 = nullptr;
    QAction* SaveReadChipDatatoFile1 = nullptr;
    QAction* LoadEEPData1 = nullptr;
    QAction* SaveEEPDatatoFile1 = nullptr;
    QAction* ShowCustomerInformation1 = nullptr;
    QAction* SaveasProjectFile1 = nullptr;
    QAction* LoadFormProjectFile1 = nullptr;
    QAction* LogSettings1 = nullptr;
    QAction* ResultRecords1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Download1 = nullptr;
    QAction* BlankCheck1 = nullptr;
    QAction* EraseChip1 = nullptr;
    QAction* Programming1 = nullptr;
    QAction* VeriufyDownload1 = nullptr;
    QAction* AutoProgram1 = nullptr;
    QAction* ReadChipInfoBlk1 = nullptr;
    QAction* ReadCustomerBlock1 = nullptr;
    QAction* ReadOptionBytes1 = nullptr;
    QAction* ReadPasswordRowLines1 = nullptr;
    QAction* ReadChipMemory1 = nullptr;
    QAction* ReadEepData1 = nullptr;
    QAction* ReadAddressmemory1 = nullptr;
    QAction* DoProgrammerReset1 = nullptr;
    QAction* DoFirmwareUpgrade1 = nullptr;
    QMenu* RemoteMenu = nullptr;  // "远程加密", hidden
    QAction* EncryptDownLoad = nullptr;
    QAction* ProgramSetup = nullptr;
    QAction* CreatEnCrypFile = nullptr;
    QAction* LoadEcfFile = nullptr;
    QAction* About1 = nullptr;

public slots:
    // Toolbar and buttons.
    void SpdBtnExitClick();
    void SpdBtnOpenClick();
    void SpdBtnDownLoadClick();
    void AutoSpdBtnClick();
    void SpdBtnBlankChkClick();
    void SpdBtnEraseClick();
    void SpdBtnProgClick();
    void SpdBtnVerifyClick();
    void SpdBtnPrgLockClick();
    void DevButtonClick();
    void BitBtnOptionClick();
    void SpdBtnSecurityClick();
    void BitBtnFindDevClick();
    void Button1Click();
    void SpeedButton2Click();
    // Menus.
    void SaveFile1Click();
    void SaveReadChipDatatoFile1Click();
    void LoadEEPData1Click();
    void SaveEEPDatatoFile1Click();
    void ShowCustomerInformation1Click();
    void SaveasProjectFile1Click();
    void LoadFormProjectFile1Click();
    void LogSettings1Click();
    /// "Result Records...": the yield view over the bench's records file.
    void ResultRecords1Click();
    /// The yield view, made (not shown) for the records file; nullptr when records are not kept.
    QDialog* makeRecordsDialog();
    void ReadChipMemory1Click();
    void ReadEepData1Click();
    void ReadChipInfoBlk1Click();
    void ReadCustomerBlock1Click();
    void ReadOptionBytes1Click();
    void ReadPasswordRowLines1Click();
    void ReadAddressmemory1Click();
    void DoProgrammerReset1Click();
    void DoFirmwareUpgrade1Click();
    // "远程加密".
    void EncryptDownLoadClick();
    void ProgramSetupClick();
    void CreatEnCrypFileClick();
    void LoadEcfFileClick();
    void About1Click();
    // Pop-up menus.
    void ClearInformation1Click();
    void SelectAll1Click();
    void CopytoClic1Click();
    void LoadDataFromFile1Click();
    void SaveDataToFile1Click();
    void SaveReadouttoFile1Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildLanguageMenu(QMenu* help);
    void buildToolbar(QWidget* client);
    void buildPages(QWidget* client);
    QWidget* buildChipSettingPage();
    QWidget* buildIdPage();
    QWidget* buildProgrammerPage();
    QWidget* buildSecureCodePage();
    /// The right column of the "Chip Setting" page: the memo, the unit line and the ten bars.
    void buildMemoColumn(QWidget* page);
    QTableView* buildGrid(Grid grid, QColor colour);
    void buildStatusBar();

    // Settings mirroring.
    void bindCheck(QCheckBox* box, bool OperatorSettings::*field, void (*handler)(Bench&) = nullptr);
    void bindSpin(QSpinBox* spin, int OperatorSettings::*field);
    void bindText(QLineEdit* edit, std::string OperatorSettings::*field);
    void bindCombo(QComboBox* combo, int OperatorSettings::*field);
    void applyInterfaceBox();
    void applyChipView();
    void applyLimits();

    void reflowCheckBoxes();
    /// Lets the memo's oldest lines go once it holds more than it keeps, and says so on its first
    /// line, naming the file that holds them.
    void trimMemoView();
    void layoutGauges();
    void refreshPortList();
    bool showBox(BoxKind kind, const std::string& text);
    std::optional<FileChoice> askFile(bool save);
    std::optional<FileChoice> askFile(const FileRequest& request);
    /// Loads a project or package chosen in its open dialog.
    void loadJob(bool encrypted);
    /// Runs a core call; a CoreError it throws is shown in an error box.
    void guarded(const std::function<void()>& call);
    void shutDown();

    std::unique_ptr<BenchHost> host_;
    QString sessionStart_;  // the stored-time text of the window's start, for the yield view
    std::array<GaugeBar*, kChannels> gauges_{};
    std::array<ImageGridModel*, 4> models_{};
    std::array<QTableView*, 4> views_{};
    TAboutForm* aboutForm_ = nullptr;
    TCHipSelectForm* chipSelectForm_ = nullptr;
    TLogCfgForm* logCfgForm_ = nullptr;
    TConfigSNForm* configSNForm_ = nullptr;
    TPrgSetFormX* prgSetForm_ = nullptr;
    TFormPSW* passwordForm_ = nullptr;
    std::vector<std::function<void()>> appliers_;
    QGridLayout* checkBoxGrid_ = nullptr;
    std::vector<QCheckBox*> checkBoxes_;
    bool applying_ = false;
    bool unattended_ = false;
    bool answerYes_ = false;
    FileDialogHook fileDialogHook_;
    int openFilterIndex_ = 5;  // OpenDialog1 keeps its filter position between uses
    int saveFilterIndex_ = 1;
    int shownChannelCount_ = -1;
    long long memoLetGo_ = 0;  // lines the memo view let go since it was last cleared
    std::vector<std::string> shownPorts_;
    std::string shownPortText_;
    bool shutDown_ = false;
};

}  // namespace quilor
