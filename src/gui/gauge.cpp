// Progress bar drawing.
#include "gui/gauge.h"

#include <QPainter>

#include <algorithm>

namespace quilor {

// Paints a progress bar whose percentage changes colour where the fill passes beneath it.
// setState() stores the values and asks for a repaint when one of them differs; paintEvent() works
// out the rest from them.
GaugeBar::GaugeBar(QWidget* parent) : QWidget(parent) {}

void GaugeBar::setState(int position, int maximum, GaugeColour colour) {
    if (position == position_ && maximum == maximum_ && colour == colour_) return;
    position_ = position;
    maximum_ = maximum;
    colour_ = colour;
    update();
}

void GaugeBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), Qt::white);
    const int span = frame.width() - 1;
    // A maximum of 0 or less counts as empty, which avoids the division.
    const double fraction = maximum_ > 0 ? std::clamp(double(position_) / maximum_, 0.0, 1.0) : 0.0;
    // Rounds to the nearest pixel: at width 200 the span is 198, so 25 of 100 fills 49.5 + 0.5 =
    // 50 pixels.
    const int filled = static_cast<int>(span * fraction + 0.5);
    const QColor fill = colour_ == GaugeColour::Red ? QColor(Qt::red) : QColor(Qt::blue);
    if (filled > 0) p.fillRect(QRect(frame.left() + 1, frame.top() + 1, filled, frame.height() - 1), fill);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(frame);

    // The percentage, drawn in the bar's colour over white and in white over the fill.
    const QString text = QString::number(static_cast<int>(fraction * 100)) + "%";
    QFont f = font();
    f.setPixelSize(std::max(8, height() - 3));
    p.setFont(f);
    p.setPen(fill);
    p.drawText(rect(), Qt::AlignCenter, text);
    // The same text is drawn again in white, clipped to the filled part.
    p.setClipRect(QRect(frame.left() + 1, 0, filled, height()));
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, text);
}

}  // namespace quilor
