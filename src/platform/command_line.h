// The program's command line.
#pragma once

#include <QString>
#include <QStringList>

#include "core/app/batch.h"
#include "platform/record_server.h"

namespace quilor {

struct ProgramOptions {
    bool headless = false;
    QString appDir;
    QString run;              // search, monitor, blank, erase, program, verify, auto, download,
                              // write-user, read-main, read-eep, read-customer, read-product,
                              // read-option, read-password, reset
    int waitSeconds = 5;      // how long the search may take
    QString chip;
    QString load;
    QString save;
    QString saveRead;
    QString screenshot;
    QString page;             // data page the window shows for the picture: chip, main, eep, customer, read;
                              // option, security: the picture is of that dialog
    bool yes = false;         // answer Yes/OK to the prompts instead of Abort
    QStringList sets;         // KEY=VALUE
    QStringList optionValues;    // --option NAME=CODE
    QStringList securityValues;  // --security KEY=VALUE
    bool showOptions = false;    // --show-options
    QString project;          // project to load instead of --chip and --load
    QString package;          // encrypted package to load instead of them
    QString saveProject;
    QString savePackage;
    QString programmer;       // --programmer NAME
    QString description;      // --description TEXT
    QString passwordFile;     // the package password is read from this file, never from the line
    bool keepCount = false;
    bool force = false;       // --force: --run upgrade on the console also upgrades up-to-date units
    QString dialog;           // dialog the picture shows: setup, password
    bool writePortList = false;  // --write-port-list
    QString station;          // --station NAME: the bench's name in the result records
    ServerSettings recordsServer;  // --records-server CONNINFO
    QString exportRecords;    // --export-records FILE.csv
    QString since;            // --since DATE (with --export-records)
    QStringList positional;   // project file and "OFF" of the unattended download
    QString lang;             // --lang design|en|zh as given (the language is chosen before parsing)
    QString serve;            // --serve [ADDR:]PORT: the HTTP service; empty: no socket at all
    QString serveTokenFile;   // --serve-token-file FILE: the bearer token (needed off loopback)
    QString serveJobDir;      // --serve-job-dir DIR: jobs the service may load, besides the program folder
};

/// Parses the arguments; on an error prints it and sets `exitCode` (2), on --help/--version 0.
/// Returns false when the program should end.
bool ParseProgramOptions(const QStringList& arguments, ProgramOptions& options, int& exitCode);

/// The value of `option` (given as "--name VALUE" or "--name=VALUE", the last one counting) read
/// before the full parse, as the parser reads it; empty when it is not given before "--".
QString EarlyOptionValue(const QStringList& arguments, const QString& option);

/// Deletes ResDW.Txt in the program folder the arguments name (--app-dir, else this run's folder)
/// before anything else of the command line is looked at: a run that ends early, whatever its
/// command line, never leaves a caller polling the file the previous run's "Download Success".
void RemoveDownloadResult(const QStringList& arguments);

/// The commands --run accepts.
QStringList RunCommands();

/// The chip, settings and files of the command line, for PrepareBatch. The package password is
/// read from --password-file here; false with `message` when it cannot be read.
bool ToBatchRequest(const ProgramOptions& options, BatchRequest& request, std::string& message);

}  // namespace quilor
