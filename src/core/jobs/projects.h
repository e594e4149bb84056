// The project and package commands of the main window and the command line: saving a project,
// creating a package, loading either, and the unattended download of the project named on the
// command line.
#pragma once

#include <string>

#include "core/bench/texts.h"

namespace quilor {

struct Bench;

/// File dialogs of the project and package commands (the design's filters and default types).
inline constexpr const char* kSaveProjectFilter = "Vevezere Project File(*.ptv)|*.ptv|All FIles(*.*)|*.*";
inline constexpr const char* kSaveProjectTitle = TrNoop("quilor::TQL200SHxForm", "Save to Quilor200xx Project File");
inline constexpr const char* kOpenProjectFilter = "Vevezere Project Files(*.ptv)|*.ptv|All FIles(*.*)|*.*";
inline constexpr const char* kSavePackageFilter = "Tarvex ECF File(*.ecf)|*.ecf|All Files(*.*)|*.*";
inline constexpr const char* kOpenPackageFilter = "Tarvex Encrypted Files(*.ecf)|*.ecf|All Files(*.*)|*.*";
inline constexpr const char* kProjectExtension = "ptv";
inline constexpr const char* kPackageExtension = "ecf";

/// "Save as Project File" before its dialog: false after the refusal "未选择芯片型号！" or
/// "未加载目标文件！".
bool SaveProjectCheck(Bench& bench);
/// Saves the current job as a project: the package identity is dropped, the settings gathered and
/// the container written. Throws CoreError (a text that is no number, a file that cannot be
/// written); the file is then left as it was.
void SaveProjectFile(Bench& bench, const std::string& path);

/// "生成加密文件" before the password dialog: false after the refusal "请选择并确认芯片型号！",
/// "请加载目标文件！" or "请设置最大烧写数量！".
bool CreatePackageCheck(Bench& bench);
/// Saves the current job as a package bound to the identity the password dialog set. Throws
/// CoreError like SaveProjectFile.
void CreatePackageFile(Bench& bench, const std::string& path);

/// Loads a project (`encrypted` false) or a package: a file that does not exist does nothing; a
/// damaged one leaves the program as it was. Returns true when the job is loaded and its images
/// match their stored checksums. Throws CoreError when the file cannot be read.
bool LoadJobFile(Bench& bench, const std::string& path, bool encrypted);

/// The unattended download, once every configured unit has answered: loads the project of the
/// command line and starts the download on every channel. A project that is missing or does not
/// load sends nothing.
void RunUnattendedDownload(Bench& bench);

}  // namespace quilor
