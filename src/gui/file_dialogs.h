// Open and save dialogs with the design's filters ("Text|*.a;*.b|..."), their filter positions
// counted from 1 as the design counts them.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace quilor {

/// A file chosen in a dialog and the position of the filter in force when it closed.
struct FileChoice {
    QString path;
    int filterIndex = 1;
};

/// What a dialog is asked to show.
struct FileRequest {
    bool save = false;
    QString caption;
    QString filter;       // the design's form: "Text|patterns|Text|patterns"
    int filterIndex = 1;  // 1-based
    QString defaultSuffix;
};

/// Turns the design's filter into Qt's name filters, one per pair. Each pattern is offered in
/// its own, lower and upper case, since the patterns were written for case-blind file systems.
QStringList QtNameFilters(const QString& designFilter);

/// Shows a modal file dialog; nothing when it is cancelled.
std::optional<FileChoice> AskForFile(QWidget* parent, const FileRequest& request);

/// Replaces the dialog (tests answer it without a window).
using FileDialogHook = std::function<std::optional<FileChoice>(const FileRequest&)>;

}  // namespace quilor
