// File dialogs.
#include "gui/file_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace quilor {

namespace {

// The type names of the file dialogs' filters (see object_files.h, projects.h and the log
// settings), looked up in the chosen language where the dialog is made; the patterns stay.
[[maybe_unused]] constexpr const char* kTypeNames[] = {
    QT_TRANSLATE_NOOP("file dialog", "All Files (*.*)"),
    QT_TRANSLATE_NOOP("file dialog", "All Binary Files (*.Bin,*.opf)"),
    QT_TRANSLATE_NOOP("file dialog", "All Intel Hex Files (*.Hex)"),
    QT_TRANSLATE_NOOP("file dialog", "All Motorola Hex Files(*.S19,*.Sxx)"),
    QT_TRANSLATE_NOOP("file dialog", "All Hex/Binary Files (*.Hex,*.S1*,*.Bin,*.opf)"),
    QT_TRANSLATE_NOOP("file dialog", "All Binary Files(*.BIN)"),
    QT_TRANSLATE_NOOP("file dialog", "All Hexdecial Files(*.HEX)"),
    QT_TRANSLATE_NOOP("file dialog", "All Motorola Hex Files(*.S19,*.S28,*.S37)"),
    QT_TRANSLATE_NOOP("file dialog", "Vevezere Project File(*.ptv)"),
    QT_TRANSLATE_NOOP("file dialog", "Vevezere Project Files(*.ptv)"),
    QT_TRANSLATE_NOOP("file dialog", "All FIles(*.*)"),
    QT_TRANSLATE_NOOP("file dialog", "Tarvex ECF File(*.ecf)"),
    QT_TRANSLATE_NOOP("file dialog", "Tarvex Encrypted Files(*.ecf)"),
    QT_TRANSLATE_NOOP("file dialog", "All Files(*.*)"),
    QT_TRANSLATE_NOOP("file dialog", "All Log Files(*.Log,*.Txt)"),
};

}  // namespace

// Splits the text at each bar and takes the parts two by two. For example, "Hex|*.Hex;*.BIN" gives
// the single filter "Hex (*.Hex *.hex *.HEX *.BIN *.bin)".
QStringList QtNameFilters(const QString& designFilter) {
    const QStringList parts = designFilter.split('|');
    QStringList filters;
    // The bound needs a whole pair, so a last text without patterns is dropped and an empty filter
    // gives an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            // A pattern already in one case yields equal variants, which are added once.
            for (const QString& variant : {p, p.toLower(), p.toUpper()})
                if (!patterns.contains(variant)) patterns << variant;
        }
        // The design's text keeps its own parenthesis; the patterns Qt reads come last.
        const QString name = QCoreApplication::translate("file dialog", parts[i].toUtf8().constData());
        filters << name + " (" + patterns.join(' ') + ")";
    }
    return filters;
}

std::optional<FileChoice> AskForFile(QWidget* parent, const FileRequest& request) {
    QFileDialog dialog(parent, request.caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening requires one that does.
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = QtNameFilters(request.filter);
    dialog.setNameFilters(filters);
    // The request counts from 1 and the list from 0. An index outside the list selects nothing
    // here, so the dialog keeps its own default filter.
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    FileChoice choice;
    choice.path = dialog.selectedFiles().first();
    // indexOf() counts from 0 and gives -1 when the text is not found. The third filter thus
    // becomes 2 + 1 = 3, and an unknown one becomes 0, which the next line replaces with the
    // requested position.
    choice.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (choice.filterIndex < 1) choice.filterIndex = request.filterIndex;
    return choice;
}

}  // namespace quilor
