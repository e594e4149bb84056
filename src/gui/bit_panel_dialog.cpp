// Bit-panel option dialog.
#include "gui/bit_panel_dialog.h"

#include <QCoreApplication>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quilor {

namespace {
// Shows and edits option bytes held in a BitPanelModel: a read-protection level, rows of
// write-protection bits and pairs of radio buttons. The model's member description decides how
// many rows and pairs are built. User actions change the model first, and refresh() then copies
// the level and bits back into the widgets, so the model stays the single source of what is shown.
// Radio pairs are the exception: they are set once at opening, and afterwards their clicks only
// write to the model.
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// Each panel carries its own row and bit, so one slot in the form can serve them all. Row 1, bit 7
// is named "PnlP1B7".
TBitPanel::TBitPanel(int row, int bit, QWidget* parent) : QLabel(parent), row_(row), bit_(bit) {
    setObjectName(QString("PnlP%1B%2").arg(row).arg(bit));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setMinimumWidth(52);
    setToolTip(QCoreApplication::translate("core/options", kBitPanelHint));
}

// Reports every button and leaves its meaning to the form. The position is global because the
// popup menu is placed in screen coordinates.
void TBitPanel::mousePressEvent(QMouseEvent* event) {
    emit pressed(row_, bit_, event->button(), event->globalPosition().toPoint());
    event->accept();
}

TBitPanelForm::TBitPanelForm(BitPanelModel model, std::function<void(const QString&)> warn, QWidget* parent)
    : QDialog(parent), model_(std::move(model)), warn_(std::move(warn)) {
    // Read from model_, since the parameter `model` has already been moved from.
    const BitPanelMember& m = model_.member();
    setObjectName(Q(m.windowClass));
    // The design's caption is the chip name and " Option Byte Setting".
    QString caption = Q(model_.caption());
    static const QString kSuffix = QStringLiteral(" Option Byte Setting");
    // Splitting off the chip name lets one translated pattern serve every chip; a caption without
    // the suffix is shown unchanged.
    if (caption.endsWith(kSuffix)) caption = tr("%1 Option Byte Setting").arg(caption.chopped(kSuffix.size()));
    setWindowTitle(caption);

    // Read protection.
    auto* rdp = new QGroupBox(this);
    auto* rdpRow = new QHBoxLayout(rdp);
    auto* rdpLabel = new QLabel(tr("RDP"), rdp);
    ComBoxM0ROP = new QComboBox(rdp);
    ComBoxM0ROP->setObjectName("ComBoxM0ROP");
    // The order of these entries matters: their index is passed to the model as the level, and
    // index 2 triggers the warning.
    for (const char* text : kReadProtectionChoices) ComBoxM0ROP->addItem(QString::fromUtf8(text));
    rdpLabel->setBuddy(ComBoxM0ROP);
    PanelSHxEOPD = new QLabel(rdp);
    PanelSHxEOPD->setObjectName("PanelSHxEOPD");
    PanelSHxEOPD->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelSHxEOPD->setMinimumWidth(48);
    PanelSHxEOPD->setAlignment(Qt::AlignCenter);
    rdpRow->addWidget(rdpLabel);
    rdpRow->addWidget(ComBoxM0ROP);
    rdpRow->addWidget(PanelSHxEOPD);
    rdpRow->addStretch();
    // `activated` fires only for a choice by the user, so setCurrentIndex in refresh() does not
    // re-enter the handler and repeat the warning.
    connect(ComBoxM0ROP, &QComboBox::activated, this, &TBitPanelForm::ComBoxM0ROPChange);

    // Write protection: one row per byte, bit 7 first.
    auto* wrp = new QGroupBox(this);
    auto* grid = new QGridLayout(wrp);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    NBit0Set = PopupMenu1->addAction("0");
    NBit0Set->setObjectName("NBit0Set");
    NBit1Set = PopupMenu1->addAction("1");
    NBit1Set->setObjectName("NBit1Set");
    // The menu actions name no bit: they act on the panel that PanelPressed selected in the model
    // before opening the menu.
    connect(NBit0Set, &QAction::triggered, this, [this] {
        model_.menuSet(false);
        refresh();
    });
    connect(NBit1Set, &QAction::triggered, this, [this] {
        model_.menuSet(true);
        refresh();
    });
    for (int r = 0; r < m.wrpCount; ++r) {
        auto* label = new QLabel(QString("WRP%1").arg(r), wrp);
        grid->addWidget(label, r, 0);
        wrpLabels.push_back(label);
        std::array<TBitPanel*, 8> row{};
        for (int b = 7; b >= 0; --b) {
            auto* panel = new TBitPanel(r, b, wrp);
            connect(panel, &TBitPanel::pressed, this, &TBitPanelForm::PanelPressed);
            // Bit 7 lands in column 1 and bit 0 in column 8, between the row label in column 0 and
            // the byte display in column 9. The array is indexed by bit number instead, as
            // refresh() expects.
            grid->addWidget(panel, r, 8 - b);
            row[static_cast<size_t>(b)] = panel;
        }
        panels.push_back(row);
        auto* display = new QLabel(wrp);
        display->setObjectName(QString("PanelWRP%1").arg(r));
        display->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        display->setMinimumWidth(48);
        display->setAlignment(Qt::AlignCenter);
        grid->addWidget(display, r, 9);
        wrpDisplays.push_back(display);
    }

    // Radio-button pairs.
    auto* radioRow = new QGridLayout;
    for (size_t i = 0; i < m.radios.size(); ++i) {
        const RadioPair& pair = m.radios[i];
        auto* group = new QGroupBox(Q(pair.group), this);
        group->setObjectName(Q("RadioGp" + pair.group));
        auto* column = new QVBoxLayout(group);
        auto* first = new QRadioButton(Q(pair.firstText), group);
        auto* second = new QRadioButton(Q(pair.secondText), group);
        first->setObjectName(Q("RadioBtn" + pair.group + "0"));
        second->setObjectName(Q("RadioBtn" + pair.group + "1"));
        auto* buttons = new QButtonGroup(group);
        buttons->addButton(first);
        buttons->addButton(second);
        column->addWidget(first);
        column->addWidget(second);
        // `clicked` is not emitted by setChecked, so setting the opening state below writes
        // nothing to the model. The index is captured by value because the loop variable is gone
        // by the time of a click.
        connect(first, &QRadioButton::clicked, this, [this, i] { model_.clickRadio(i, true); });
        connect(second, &QRadioButton::clicked, this, [this, i] { model_.clickRadio(i, false); });
        // Two pairs to a row: pair 3 goes to row 1, column 1.
        radioRow->addWidget(group, static_cast<int>(i / 2), static_cast<int>(i % 2));
        radios.push_back({first, second});
    }

    BitBtnOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), this);
    BitBtnOK->setObjectName("BitBtnOK");
    BitBtnOK->setDefault(true);
    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rdp);
    layout->addWidget(wrp);
    layout->addLayout(radioRow);
    layout->addWidget(BitBtnOK, 0, Qt::AlignRight);

    // Opening: the level and every bit as the working copy holds them; each pair as its bits say.
    for (size_t i = 0; i < radios.size(); ++i) radios[i][model_.firstChecked(i) ? 0 : 1]->setChecked(true);
    refresh();
    // The size is fixed only after refresh() has filled the labels, since their texts count
    // towards the size hint.
    setFixedSize(sizeHint());
}

// The warning only informs: it returns no answer, and the level is set afterwards regardless.
void TBitPanelForm::ComBoxM0ROPChange(int index) {
    if (index == 2 && warn_) warn_(QCoreApplication::translate("core/options", kLevel2Warning));
    model_.chooseReadProtection(index);
    refresh();
}

void TBitPanelForm::PanelPressed(int row, int bit, Qt::MouseButton button, QPoint globalPos) {
    // Selecting comes before the button test because the right-button menu relies on it. A left
    // click toggles the bit at once; other buttons only move the selection.
    model_.selectPanel(row, bit);
    if (button == Qt::LeftButton) {
        model_.setBit(row, bit, !model_.bit(row, bit));
        refresh();
    } else if (button == Qt::RightButton) {
        // popup() returns without waiting for a choice, which is why the menu actions call
        // refresh() themselves.
        PopupMenu1->popup(globalPos);
    }
}

// Rereads the level and every bit instead of just the one changed, so callers need not know what
// else a model change affected. It needs all rows built, so the constructor calls it last.
void TBitPanelForm::refresh() {
    ComBoxM0ROP->setCurrentIndex(model_.readProtection());
    PanelSHxEOPD->setText(Q(model_.readProtectionText()));
    for (size_t r = 0; r < panels.size(); ++r) {
        wrpDisplays[r]->setText(Q(model_.wrpText(static_cast<int>(r))));
        for (int b = 0; b < 8; ++b)
            panels[r][static_cast<size_t>(b)]->setText(Q(model_.panelText(static_cast<int>(r), b)));
    }
}

}  // namespace quilor
