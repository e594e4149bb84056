// Main window: the window put together (toolbar and menus, the data pages, the memo and the bars,
// the status bar, the dialogs that live for the whole run), its start-up and its shut-down. Each
// part is in the file of its concern:
//   main_window_menus.cpp      menus and toolbar
//   main_window_settings.cpp   the "Chip Setting" page, its settings controls mirrored into
//                              OperatorSettings, and what chip selection shows of it
//   main_window_views.cpp      the four data grids and the refresh of the views the core names
//   main_window_memo.cpp       the memo, the unit line, the ten bars and the status panels
//   main_window_boxes.cpp      message boxes and file dialogs
//   main_window_dialogs.cpp    the file commands and the dialogs the window opens
//   main_window_handlers.cpp   the commands that start work on the units
#include "gui/main_window.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include "core/images/object_files.h"
#include "gui/about_dialog.h"
#include "gui/chip_select_dialog.h"
#include "gui/fill_data_dialog.h"
#include "gui/log_config_dialog.h"
#include "gui/main_window_parts.h"
#include "gui/programmer_dialogs.h"

namespace quilor {

using namespace window;

TQL200SHxForm::TQL200SHxForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("QL200SHxForm");
    setWindowTitle(tr("Quilor200SH"));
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
    aboutForm_->LabelTil->setText(tr("Quilor200SHX Flash MCU 编程器"));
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

void TQL200SHxForm::buildPages(QWidget* client) {
    ViewPageCtrl = new QTabWidget(client);
    ViewPageCtrl->setObjectName("ViewPageCtrl");
    ViewPageCtrl->setDocumentMode(true);
    const int top = kToolbarHeight + kEditFileHeight;
    ViewPageCtrl->setGeometry(0, top, kClientWidth, client->height() - top);

    ViewPageCtrl->addTab(buildChipSettingPage(), tr("Chip Setting"));
    ViewPageCtrl->widget(0)->setObjectName("TabSheetChipSet");
    ViewPageCtrl->addTab(buildGrid(Grid::Main, QColor(0, 0, 128)), tr("Main Flash"));
    ViewPageCtrl->addTab(buildGrid(Grid::Eep, QColor(0, 128, 0)), tr("EEP Data"));
    ViewPageCtrl->addTab(buildGrid(Grid::Customer, QColor(0, 128, 0)), tr("Customer Block"));
    ViewPageCtrl->addTab(buildGrid(Grid::Read, QColor(0, 0, 128)), tr("Read Data"));
}

void TQL200SHxForm::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar1");
    bar->setFixedHeight(kStatusBarHeight);
    bar->setSizeGripEnabled(false);
    const int widths[3] = {160, 160, 500};
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(Q(bench().Tr("core/bench", bench().StatusPanels[static_cast<size_t>(i)])), bar);
        panel->setObjectName(QString("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel);
        StatusPanels[static_cast<size_t>(i)] = panel;
    }
}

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
    setWindowTitle(tr("Quilor200SH Flash Programmer for SHxx Chips"));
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

void TQL200SHxForm::closeRequested() {
    // Closed from the event loop, after the core call that asked for it has returned.
    QTimer::singleShot(0, this, &QWidget::close);
}

}  // namespace quilor
