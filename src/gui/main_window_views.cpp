// Main window: the four data grids (virtual table models over the images) with their pop-up
// menus, and the refresh of the views the core names when it changed what they show.
#include <QAction>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

#include "core/images/object_files.h"
#include "gui/grid_model.h"
#include "gui/log_config_dialog.h"
#include "gui/main_window.h"
#include "gui/main_window_parts.h"
#include "gui/programmer_dialogs.h"

namespace quilor {

using namespace window;

// Builds the four data grids and brings the widgets up to date when the core reports a change.
// buildGrid makes a model and a view for one Grid value and stores both under that index, so it
// must have run for a grid before viewChanged refreshes it through models_. viewChanged acts on
// the one view it is given. The load and save handlers take the current page, ask for a file and
// pass both to free functions of the same name.
QTableView* TQL200SHxForm::buildGrid(Grid grid, QColor colour) {
    // Indexed by the Grid value, so the order must be that of the enum; viewChanged relies on the
    // same positions when it uses models_[0] to models_[3].
    static const char* const kNames[] = {"HexViewer", "UsrDataView", "CustDataView", "RdDatView"};
    const auto index = static_cast<size_t>(grid);
    // The form is the model's parent because a view does not take ownership of the model set on
    // it.
    auto* model = new ImageGridModel(bench(), grid, colour, this);
    auto* view = new QTableView;
    view->setObjectName(kNames[index]);
    view->setModel(model);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setDefaultSectionSize(25);
    view->horizontalHeader()->setMinimumSectionSize(10);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Column widths only take effect once the model has supplied the columns, so this must follow
    // setModel. Columns 1 to 16 keep the default: 70 + 16 * 25 + 130 = 600 pixels up to column 17.
    view->setColumnWidth(0, 70);
    view->setColumnWidth(17, 130);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideNone);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* popup = new QMenu(view);
    if (grid == Grid::Read) {
        popup->setObjectName("PopupMenuRead");
        popup->addAction(tr("Save Read out to File"), this, &TQL200SHxForm::SaveReadouttoFile1Click)
            ->setObjectName("SaveReadouttoFile1");
    } else {
        popup->setObjectName("PopupMenuData");
        popup->addAction(tr("Load Data From File"), this, &TQL200SHxForm::LoadDataFromFile1Click)
            ->setObjectName("LoadDataFromFile1");
        popup->addAction(tr("Save Data To File"), this, &TQL200SHxForm::SaveDataToFile1Click)
            ->setObjectName("SaveDataToFile1");
    }
    // A scroll area reports this position in viewport coordinates, so it is the viewport that maps
    // it to the screen; mapping from the view would shift the menu by the header height.
    connect(view, &QWidget::customContextMenuRequested, this,
            [view, popup](const QPoint& at) { popup->popup(view->viewport()->mapToGlobal(at)); });
    models_[index] = model;
    views_[index] = view;
    return view;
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
            // The dialog pointer may be null, in which case there is nothing to redraw.
            if (logCfgForm_) logCfgForm_->redraw();
            break;
        case View::ProgrammerSetup:
            if (prgSetForm_) prgSetForm_->redraw();
            break;
    }
}

// Pop-up menus of the grids.

void TQL200SHxForm::LoadDataFromFile1Click() {
    // Read before the file is asked for, so the page is the one current when the menu entry was
    // chosen. The cast needs the tab order to match ViewPage.
    const auto page = static_cast<ViewPage>(ViewPageCtrl->currentIndex());
    if (const auto choice = askFile(false))
        guarded([&] { quilor::LoadDataFromFile1Click(bench(), page, choice->path.toStdString()); });
}

void TQL200SHxForm::SaveDataToFile1Click() {
    const auto page = static_cast<ViewPage>(ViewPageCtrl->currentIndex());
    if (const auto choice = askFile(true))
        guarded([&] {
            // The namespace is spelled out because the member of the same name hides the free
            // function.
            quilor::SaveDataToFile1Click(bench(), page, choice->path.toStdString(), choice->filterIndex);
        });
}

void TQL200SHxForm::SaveReadouttoFile1Click() {
    SaveReadChipDatatoFile1Click();
}

}  // namespace quilor
