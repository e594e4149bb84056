// Loading a job through the service: a project or package by path (inside the program folder or
// the job folder), or the file itself as the request's body, or a chip with an object file, each
// with settings, option and security values by the keys of --set, --option and --security. The
// request is tried first on a Bench of its own; only a request that loads there is carried out on
// the program's Bench (the same checks, through PrepareBatch), so a refused load changes nothing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quilor {

class BenchHost;
class EnglishTexts;

struct JobRequest {
    QString project;   // a path, or empty
    QString package;
    QString chip;      // empty: the chip chosen now (for a file or settings alone)
    QString file;      // object file (path)
    QStringList settings;  // "KEY=VALUE" as --set
    QStringList options;   // "NAME=CODE" as --option
    QStringList security;  // "KEY=VALUE" as --security
    bool yes = false;  // the answer to prompts (a line error: OK; RDP=2); else Abort
    bool uploaded = false;     // the project or package is `upload` itself
    bool uploadIsPackage = false;
    QByteArray upload;
};

/// How a load ended: status 200, or the 4xx of a refusal with its code word and the program's
/// message; `texts` are the boxes and prompts the load met (answered as the request said). All in
/// English.
struct JobOutcome {
    int status = 200;
    QString code;
    QString message;
    QStringList texts;
};

/// The file a request names: `text` resolved in the job folder (first) and the program folder,
/// or as an absolute path; it must lie inside one of them once every link is followed. False
/// with `outcome` (403 outside the folders, whether or not the file is there, or with "..";
/// 422 a file inside them that cannot be opened). Messages name the path as `text` gives it.
bool ResolveJobPath(const QString& text, const QStringList& folders, QString& path, JobOutcome& outcome);

/// Loads the job (see above). `folders` are canonical and end with '/'. The outcome's texts are
/// `english`'s, whatever the operator's language: the trial Bench looks its texts up there, and
/// what the program's Bench showed is rendered in English.
JobOutcome LoadJob(BenchHost& host, const JobRequest& request, const QStringList& folders,
                   const EnglishTexts& english);

}  // namespace quilor
