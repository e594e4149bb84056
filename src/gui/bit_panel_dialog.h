// The bit-panel option dialogs of the ARM-class chips (TSH32F26xOpbFM, TSH33F205xOpbFM,
// TSH30F98xOpbFM): the read-protection level "RDP", one row of eight bit panels per
// write-protection byte with the pop-up menu "0"/"1", the radio-button pairs, and OK. There is no
// Cancel button; closing the window by its frame writes nothing. A left click on a bit panel also
// toggles its bit.
#pragma once

#include <QDialog>
#include <QLabel>

#include <array>
#include <functional>
#include <vector>

#include "core/options/bit_panel.h"

class QAction;
class QComboBox;
class QMenu;
class QPushButton;
class QRadioButton;

namespace quilor {

/// One bit of a write-protection byte: any mouse button selects it for the pop-up menu.
class TBitPanel : public QLabel {
    Q_OBJECT
public:
    TBitPanel(int row, int bit, QWidget* parent);
    int row() const { return row_; }
    int bit() const { return bit_; }

signals:
    void pressed(int row, int bit, Qt::MouseButton button, QPoint globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int row_;
    int bit_;
};

class TBitPanelForm : public QDialog {
    Q_OBJECT
public:
    /// `warn` shows the warning before level 2 read protection is set.
    TBitPanelForm(BitPanelModel model, std::function<void(const QString&)> warn, QWidget* parent = nullptr);

    const BitPanelModel& model() const { return model_; }

    QComboBox* ComBoxM0ROP = nullptr;
    QLabel* PanelSHxEOPD = nullptr;
    std::vector<QLabel*> wrpLabels;                 // "WRP0" .. captions of the rows
    std::vector<QLabel*> wrpDisplays;               // PanelWRP0 ..: the byte as "0x%0.2x"
    std::vector<std::array<TBitPanel*, 8>> panels;  // [row][bit]: PnlP0B0 .. PnlP3B7
    QMenu* PopupMenu1 = nullptr;
    QAction* NBit0Set = nullptr;
    QAction* NBit1Set = nullptr;
    std::vector<std::array<QRadioButton*, 2>> radios;  // per radio group, first and second
    QPushButton* BitBtnOK = nullptr;

private:
    void ComBoxM0ROPChange(int index);
    void PanelPressed(int row, int bit, Qt::MouseButton button, QPoint globalPos);
    void refresh();

    BitPanelModel model_;
    std::function<void(const QString&)> warn_;
};

}  // namespace quilor
