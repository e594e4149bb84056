// The program's command line.
#pragma once

#include <QString>
#include <QStringList>

#include "core/app/batch.h"

namespace quilor {

struct ProgramOptions {
    bool headless = false;
    QString appDir;
    QString run;              // search, blank, erase, program, verify, auto, download, write-user,
                              // read-main, read-eep, read-customer, read-product, read-option,
                              // read-password, reset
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
    bool writePortList = false;  // --write-port-list
    QStringList positional;   // project file and "OFF" of the unattended download
};

/// Parses the arguments; on an error prints it and sets `exitCode` (2), on --help/--version 0.
/// Returns false when the program should end.
bool ParseProgramOptions(const QStringList& arguments, ProgramOptions& options, int& exitCode);

/// The commands --run accepts.
QStringList RunCommands();

/// The chip, settings and files of the command line, for PrepareBatch.
BatchRequest ToBatchRequest(const ProgramOptions& options);

}  // namespace quilor
