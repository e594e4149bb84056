// Main window: the status memo with its pop-up menu, the unit line above the bars, the ten
// progress bars laid out for the channel count, and the status panels.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include "core/app/startup.h"
#include "core/bench/status_log.h"
#include "gui/gauge.h"
#include "gui/main_window.h"
#include "gui/main_window_parts.h"

namespace quilor {

using namespace window;

void TQL200SHxForm::buildMemoColumn(QWidget* page) {
    InfoMemo = new QPlainTextEdit(page);
    InfoMemo->setObjectName("InfoMemo");
    InfoMemo->setReadOnly(true);
    // No undo history: it would keep every line the view lets go (and every line added) in memory.
    InfoMemo->setUndoRedoEnabled(false);
    InfoMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette memoPalette = InfoMemo->palette();
    memoPalette.setColor(QPalette::Text, Qt::blue);
    InfoMemo->setPalette(memoPalette);
    InfoMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* PopupMenu2 = new QMenu(InfoMemo);
    PopupMenu2->setObjectName("PopupMenu2");
    PopupMenu2->addAction(tr("Clear Information"), this, &TQL200SHxForm::ClearInformation1Click)
        ->setObjectName("ClearInformation1");
    PopupMenu2->addSeparator();
    PopupMenu2->addAction(tr("Select All"), this, &TQL200SHxForm::SelectAll1Click)->setObjectName("SelectAll1");
    PopupMenu2->addAction(tr("Copy to Clipboards"), this, &TQL200SHxForm::CopytoClic1Click)
        ->setObjectName("CopytoClic1");
    connect(InfoMemo, &QWidget::customContextMenuRequested, this,
            [this, PopupMenu2](const QPoint& at) { PopupMenu2->popup(InfoMemo->mapToGlobal(at)); });

    InfoPanel = Label(Q(bench().Tr("core/bench", bench().InfoPanelCaption)), page, "InfoPanel");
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
}

void TQL200SHxForm::memoLineAdded(const std::string& line) {
    InfoMemo->appendPlainText(Q(line));
    const int notice = memoLetGo_ > 0 ? 1 : 0;
    if (InfoMemo->document()->blockCount() - notice > static_cast<int>(kMemoKeptLines)) trimMemoView();
}

// The oldest line goes as each new one comes, and the notice's count changes in the same edit: a
// few blocks at the top change, where letting a thousand go at once relaid out the whole view
// (stalls of a quarter of a second on this machine).
void TQL200SHxForm::trimMemoView() {
    QTextDocument* doc = InfoMemo->document();
    const int first = memoLetGo_ > 0 ? 1 : 0;  // the notice stands on the first line
    const int drop = doc->blockCount() - first - static_cast<int>(kMemoKeptLines);
    if (drop <= 0) return;
    QTextCursor lines(doc->findBlockByNumber(first));
    lines.beginEditBlock();
    lines.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, drop);
    lines.removeSelectedText();
    memoLetGo_ += drop;
    const std::string& file = bench().sessionLog.path;
    QString notice = QString("...... %1 earlier line(s) are no longer shown here").arg(memoLetGo_);
    notice += file.empty() ? QString(". ......") : "; the session log \"" + Q(file) + "\" holds every line. ......";
    QTextCursor head(doc->firstBlock());
    if (first) {
        head.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        head.insertText(notice);
    } else {
        head.insertText(notice);
        head.insertBlock();
    }
    lines.endEditBlock();
}

void TQL200SHxForm::memoCleared() {
    InfoMemo->clear();
    memoLetGo_ = 0;
}

void TQL200SHxForm::gaugeChanged(int ch) {
    if (ch < 0 || ch >= kChannels) return;
    const Gauge& g = bench().gauges[static_cast<size_t>(ch)];
    gauges_[static_cast<size_t>(ch)]->setState(g.position, g.maximum, g.colour);
}

void TQL200SHxForm::statusPanel(int panel, const std::string& text) {
    if (panel >= 0 && panel < 3) StatusPanels[static_cast<size_t>(panel)]->setText(Q(text));
}

void TQL200SHxForm::infoPanel(const std::string& caption) {
    InfoPanel->setText(Q(bench().Tr("core/bench", caption)));
    // A search has begun or a unit answered: the port list and the channel count may be new.
    refreshPortList();
    layoutGauges();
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

// Pop-up menu of the memo.

void TQL200SHxForm::ClearInformation1Click() {
    ClearInformation(bench());
}

void TQL200SHxForm::SelectAll1Click() {
    InfoMemo->selectAll();
}

void TQL200SHxForm::CopytoClic1Click() {
    InfoMemo->copy();
}

}  // namespace quilor
