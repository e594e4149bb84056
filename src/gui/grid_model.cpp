// Grid models.
#include "gui/grid_model.h"

#include <QBrush>

#include "core/bench/bench.h"

namespace quilor {

namespace {
// Serves the core's grid texts to a Qt table view and keeps no copy of them. The core's row 0
// becomes the horizontal header, so view row 0 is the core's row 1, and rowCount() is one less
// than the core's count. After the core changes an image, refresh() must be called for the views
// to ask again.
constexpr int kColumns = 18;
}

ImageGridModel::ImageGridModel(const Bench& bench, Grid grid, QColor textColour, QObject* parent)
    : QAbstractTableModel(parent), bench_(bench), grid_(grid), textColour_(textColour) {}

int ImageGridModel::rowCount(const QModelIndex& parent) const {
    // A table's cells have no children, so a valid parent has no rows.
    if (parent.isValid()) return 0;
    return std::max(0, GridRowCount(bench_, grid_) - 1);  // the core's row 0 is the header
}

int ImageGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant ImageGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumns) return {};
    switch (role) {
        case Qt::DisplayRole:
            return QString::fromStdString(GridCellText(bench_, grid_, index.row() + 1, index.column()));
        case Qt::ForegroundRole:
            return QBrush(textColour_);
        case Qt::TextAlignmentRole:
            return index.column() == 0 || index.column() == 17 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                               : QVariant(Qt::AlignCenter);
        default:
            return {};
    }
}

QVariant ImageGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= kColumns) return {};
        return QString::fromStdString(GridCellText(bench_, grid_, 0, section));
    }
    return section + 1;
}

void ImageGridModel::refresh() {
    // Nothing stands between the two calls because the data lives in the bench and has already
    // changed.
    beginResetModel();
    endResetModel();
}

}  // namespace quilor
