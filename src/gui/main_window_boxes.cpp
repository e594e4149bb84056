// Main window: the message boxes the core asks for (shown, answered by the tests' hook, or printed
// when unattended), the file dialogs (or their hook), and the guard that shows a core error.
#include <QApplication>
#include <QMessageBox>

#include <cstdio>

#include "core/bench/errors.h"
#include "core/images/object_files.h"
#include "gui/log_config_dialog.h"
#include "gui/main_window.h"
#include "gui/main_window_parts.h"
#include "platform/translations.h"

namespace quilor {

using namespace window;

// Brings every message or question from the core to showBox, which tries three routes in a fixed
// order: boxHook, a line on standard error when unattended, then a modal QMessageBox. File
// requests have two routes, the hook or the real dialog. The guarded wrapper runs a core call and
// reports a CoreError through errorBox, so it takes the same routes.
void TQL200SHxForm::infoBox(const std::string& text) {
    showBox(BoxKind::Info, text);
}

void TQL200SHxForm::errorBox(const std::string& text) {
    showBox(BoxKind::Error, text);
}

bool TQL200SHxForm::askYesAbort(const std::string& text) {
    return showBox(BoxKind::YesAbort, text);
}

bool TQL200SHxForm::askOkAbort(const std::string& text) {
    return showBox(BoxKind::OkAbort, text);
}

bool TQL200SHxForm::askYesNo(const std::string& text) {
    return showBox(BoxKind::YesNo, text);
}

void TQL200SHxForm::setUnattended(bool unattended, bool answerYes) {
    unattended_ = unattended;
    answerYes_ = answerYes;
}

// The hook is copied for the window first and only then moved into the log dialog, which must
// already exist.
void TQL200SHxForm::setFileDialogHook(FileDialogHook hook) {
    fileDialogHook_ = hook;
    logCfgForm_->fileDialogHook = std::move(hook);
}

bool TQL200SHxForm::showBox(BoxKind kind, const std::string& text) {
    const QString message = TranslateCoreError(Q(text));
    // The hook comes before the unattended check and receives the translated text.
    if (boxHook) return boxHook(kind, message);
    if (unattended_) {
        // Indexed by the BoxKind value, so the tags must stay in the order of the enum.
        static const char* const kTags[] = {"message", "error", "prompt", "prompt", "prompt"};
        const bool prompt = kind == BoxKind::YesAbort || kind == BoxKind::OkAbort || kind == BoxKind::YesNo;
        // A YesNo prompt refused prints "-> No" and the other two print "-> Abort"; an accepted
        // prompt prints "-> Yes", even for OkAbort.
        const char* no = kind == BoxKind::YesNo ? " -> No" : " -> Abort";
        std::fprintf(stderr, "[%s] %s%s\n", kTags[static_cast<int>(kind)], qPrintable(message),
                     prompt ? (answerYes_ ? " -> Yes" : no) : "");
        return answerYes_;
    }
    // A box raised while a dialog is running must belong to that dialog, not to the window it
    // blocks.
    QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    switch (kind) {
        case BoxKind::Info:
            QMessageBox::information(parent, kApplicationTitle, message, QMessageBox::Ok);
            return true;
        case BoxKind::Error:
            QMessageBox::critical(parent, kApplicationTitle, message, QMessageBox::Ok);
            return true;
        case BoxKind::YesAbort:
            // Any result other than the accepting button counts as a refusal.
            return QMessageBox::critical(parent, kApplicationTitle, message,
                                         QMessageBox::Yes | QMessageBox::Abort,
                                         QMessageBox::Yes) == QMessageBox::Yes;
        case BoxKind::OkAbort:
            return QMessageBox::critical(parent, kApplicationTitle, message,
                                         QMessageBox::Ok | QMessageBox::Abort,
                                         QMessageBox::Ok) == QMessageBox::Ok;
        case BoxKind::YesNo:
            // Here the default button is No, so pressing Enter refuses, unlike in the two Abort
            // prompts.
            return QMessageBox::information(parent, kApplicationTitle, message, QMessageBox::Yes | QMessageBox::No,
                                            QMessageBox::No) == QMessageBox::Yes;
    }
    return false;
}

// Only CoreError is caught; other exceptions pass on to the caller.
void TQL200SHxForm::guarded(const std::function<void()>& call) {
    try {
        call();
    } catch (const CoreError& e) {
        errorBox(e.what());
    }
}

std::optional<FileChoice> TQL200SHxForm::askFile(bool save) {
    FileRequest request;
    request.save = save;
    request.caption = save ? tr("Save") : tr("Open");
    request.filter = save ? kSaveDialogFilter : kOpenDialogFilter;
    request.filterIndex = save ? saveFilterIndex_ : openFilterIndex_;
    auto choice = askFile(request);
    // The conditional picks the member to assign. If the open filter stands at 5 and the operator
    // picks 2, openFilterIndex_ becomes 2 and saveFilterIndex_ is untouched; a cancelled dialog
    // changes neither.
    if (choice) (save ? saveFilterIndex_ : openFilterIndex_) = choice->filterIndex;
    return choice;
}

std::optional<FileChoice> TQL200SHxForm::askFile(const FileRequest& request) {
    return fileDialogHook_ ? fileDialogHook_(request) : AskForFile(this, request);
}

}  // namespace quilor
