// The channels' progress bars: a bar filled from the left in blue or red, with the percentage
// in its middle, like the design's gauge. The core keeps position, maximum and colour; the
// widget only draws them.
#pragma once

#include <QWidget>

#include "core/bench/interfaces.h"

namespace quilor {

class GaugeBar : public QWidget {
    Q_OBJECT
public:
    explicit GaugeBar(QWidget* parent = nullptr);

    void setState(int position, int maximum, GaugeColour colour);
    int position() const { return position_; }
    int maximum() const { return maximum_; }
    GaugeColour colour() const { return colour_; }
    /// True when the bar stands at its maximum.
    bool isFull() const { return maximum_ > 0 && position_ >= maximum_; }

    QSize sizeHint() const override { return {200, 12}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int position_ = 0;
    int maximum_ = 100;
    GaugeColour colour_ = GaugeColour::Blue;
};

}  // namespace quilor
