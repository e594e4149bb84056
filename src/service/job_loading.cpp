// Jobs loaded through the service: tried on a Bench of their own, then carried out.
#include "service/job_loading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "core/app/batch.h"
#include "core/bench/bench.h"
#include "platform/bench_host.h"
#include "platform/system_services.h"
#include "platform/translations.h"

namespace quilor {

namespace {

// The trial Bench's world: no port, no screen; boxes and prompts are kept and answered as the
// request says, as the relay does for the program's Bench.
class TrialPorts : public SerialPorts {
public:
    bool open(int, const std::string& name, std::string& error) override {
        error = "Port " + name + " is not opened for a trial load.";
        return false;
    }
    void close(int) override {}
    bool isOpen(int) const override { return false; }
    bool send(int, const uint8_t*, size_t) override { return false; }
};

class TrialOperator : public Operator {
public:
    explicit TrialOperator(bool yes) : yes_(yes) {}
    void memoLineAdded(const std::string&) override {}
    void memoCleared() override {}
    void gaugeChanged(int) override {}
    void infoBox(const std::string& text) override { texts.push_back(text); }
    void errorBox(const std::string& text) override { texts.push_back(text); }
    bool askYesAbort(const std::string& text) override { return keep(text); }
    bool askOkAbort(const std::string& text) override { return keep(text); }
    bool askYesNo(const std::string& text) override { return keep(text); }
    void statusPanel(int, const std::string&) override {}
    void infoPanel(const std::string&) override {}
    void viewChanged(View) override {}
    void closeRequested() override {}
    std::vector<std::string> texts;

private:
    bool keep(const std::string& text) {
        texts.push_back(text);
        return yes_;
    }
    bool yes_;
};

JobOutcome Refusal(int status, const QString& code, const QString& message, const std::vector<std::string>& texts = {}) {
    JobOutcome o;
    o.status = status;
    o.code = code;
    o.message = message;
    for (const std::string& t : texts) o.texts << QString::fromStdString(t);
    return o;
}

// Answers name the file as the request did and no folder of this machine.
void NameNoFolder(JobOutcome& outcome, const QString& path, const QString& shown, const QStringList& folders) {
    auto hide = [&](QString& text) {
        if (!path.isEmpty()) text.replace(path, shown);
        for (const QString& folder : folders) text.replace(folder, QString());
    };
    hide(outcome.message);
    for (QString& t : outcome.texts) hide(t);
}

std::vector<std::string> ToStd(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& s : list) out.push_back(s.toStdString());
    return out;
}

}  // namespace

bool ResolveJobPath(const QString& text, const QStringList& folders, QString& path, JobOutcome& outcome) {
    if (text.isEmpty() || text.contains(QChar(0))) {
        outcome = Refusal(400, "bad-field", "A path is empty or holds a NUL character.");
        return false;
    }
    for (const QString& part : QString(text).replace('\\', '/').split('/')) {
        if (part == "..") {
            outcome = Refusal(403, "outside-folders",
                              "The path \"" + text + "\" climbs out of its folder (\"..\"): jobs are loaded from "
                              "the program folder or the job folder only.");
            return false;
        }
    }
    auto inside = [&folders](const QString& p) {
        return std::any_of(folders.begin(), folders.end(), [&p](const QString& f) { return p.startsWith(f); });
    };
    const QString outside = "The path \"" + text + "\" lies outside the program folder and the job folder";
    QString candidate;
    if (QFileInfo(text).isAbsolute()) {
        // Outside the folders the answer is the same whether or not the file is there: it tells
        // nothing of the rest of the machine.
        candidate = QDir::cleanPath(text);
        const QString canonical = QFileInfo(candidate).canonicalFilePath();
        if (!inside(candidate) && (canonical.isEmpty() || !inside(canonical))) {
            outcome = Refusal(403, "outside-folders", outside + ".");
            return false;
        }
    } else {
        for (const QString& folder : folders) {
            if (QFileInfo::exists(folder + text)) {
                candidate = folder + text;
                break;
            }
        }
        if (candidate.isEmpty() && !folders.isEmpty()) candidate = folders.front() + text;
    }
    const QString canonical = QFileInfo(candidate).canonicalFilePath();
    if (canonical.isEmpty()) {
        // The program's own words for a file that is not there, with the path as the request gave it.
        outcome = Refusal(422, "not-loaded", "Cannot open file \"" + text + "\".");
        return false;
    }
    if (inside(canonical)) {
        path = canonical;
        return true;
    }
    outcome = Refusal(403, "outside-folders", outside + " (through a link).");
    return false;
}

JobOutcome LoadJob(BenchHost& host, const JobRequest& request, const QStringList& folders,
                   const EnglishTexts& english) {
    Bench& bench = host.bench();
    BatchRequest batch;
    batch.yes = request.yes;
    batch.settings = ToStd(request.settings);
    batch.options = ToStd(request.options);
    batch.security = ToStd(request.security);

    // The file of the request: by path inside the folders, or the body kept in a private folder
    // for as long as the load takes.
    QTemporaryDir uploadDir;
    JobOutcome outcome;
    QString path;
    QString shown;  // the file as answers name it: as the request gave it
    if (request.uploaded) {
        if (!uploadDir.isValid()) return Refusal(500, "internal", "No temporary folder for the uploaded job.");
        path = uploadDir.filePath(request.uploadIsPackage ? "upload.ecf" : "upload.ptv");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(request.upload) != request.upload.size() || !file.flush())
            return Refusal(500, "internal", "Cannot keep the uploaded job: " + file.errorString());
        file.close();
        shown = "(the uploaded file)";
        (request.uploadIsPackage ? batch.package : batch.project) = path.toStdString();
    } else if (!request.project.isEmpty() || !request.package.isEmpty()) {
        shown = request.project.isEmpty() ? request.package : request.project;
        if (!ResolveJobPath(shown, folders, path, outcome)) return outcome;
        (request.project.isEmpty() ? batch.package : batch.project) = path.toStdString();
    } else {
        batch.chip = request.chip.isEmpty() ? (bench.ChipSelected ? bench.ChipName : std::string()) : request.chip.toStdString();
        if (!request.file.isEmpty()) {
            shown = request.file;
            if (!ResolveJobPath(request.file, folders, path, outcome)) return outcome;
            batch.load = path.toStdString();
        }
    }
    // Settings alone are tried on the chip chosen now, and change only the settings of the
    // program's Bench: choosing its chip again would unload its job.
    BatchRequest carried = batch;
    if (request.chip.isEmpty() && request.file.isEmpty() && !request.uploaded && request.project.isEmpty() &&
        request.package.isEmpty())
        carried.chip.clear();

    // The trial: a Bench of its own that finds the same drivers; what it refuses is refused.
    {
        TrialPorts ports;
        TrialOperator op(request.yes);
        SystemClock clock;
        SystemRandom random;
        auto trial = std::make_unique<Bench>(ports, op, clock, random);
        trial->AppDir = bench.AppDir;
        trial->DataDir = bench.DataDir;
        trial->texts = &english;  // what it refuses is answered in English
        std::string message;
        if (!PrepareBatch(*trial, batch, message)) {
            JobOutcome refused = Refusal(422, "not-loaded", QString::fromStdString(message), op.texts);
            NameNoFolder(refused, path, shown, folders);
            return refused;
        }
    }

    // The same request on the program's Bench: boxes and prompts are the request's, not the
    // front end's. The memo says what happens in the operator's language; the answer gives the
    // boxes and the message in English.
    BenchRelay::Answering answering(host.relay(), request.yes);
    NotingTexts noting(bench);
    std::string message;
    const bool loaded = PrepareBatch(bench, carried, message);
    if (!request.settings.isEmpty()) bench.op.viewChanged(View::Settings);  // the window shows them
    outcome = loaded ? JobOutcome{}
                     : Refusal(422, "not-loaded", english.render(QString::fromStdString(message), noting.noted(), bench.texts));
    for (const std::string& t : answering.texts())
        outcome.texts << english.render(QString::fromStdString(t), noting.noted(), bench.texts);
    NameNoFolder(outcome, path, shown, folders);
    return outcome;
}

}  // namespace quilor
