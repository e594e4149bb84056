// The four data grids as table models over the core's images: 18 columns, the core's row 0 as
// the header, every cell text computed by the core when the view asks for it, so that a 1 MiB
// image is 65,536 virtual rows and opens at once.
#pragma once

#include <QAbstractTableModel>
#include <QColor>

#include "core/images/views.h"

namespace quilor {

struct Bench;

class ImageGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ImageGridModel(const Bench& bench, Grid grid, QColor textColour, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    Grid grid() const { return grid_; }
    /// The core changed what the grid shows: rows and texts are read again.
    void refresh();

private:
    const Bench& bench_;
    Grid grid_;
    QColor textColour_;
};

}  // namespace quilor
