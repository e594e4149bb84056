// What the Bench keeps about whole jobs: the package identity bound to a programmer unit, the job
// header a project or package stored, the programmer records and the two dialogs that edit them,
// and how the unattended download of the command line went.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quilor {

inline constexpr size_t kJobHeaderBytes = 2048;
inline constexpr size_t kMaxProgrammerRecords = 1024;
inline constexpr size_t kProgrammerNameMax = 16;
inline constexpr size_t kProgrammerDescriptionMax = 48;
inline constexpr size_t kPackagePasswordMax = 16;

/// One known programmer unit of the record file.
struct ProgrammerRecord {
    uint16_t version = 0;  // next package version for this unit
    std::string name;
    std::string description;
};

/// The programmer set-up dialog ("编程器配置 "): the record lists, the two edit fields, the memo.
struct ProgrammerSetupState {
    bool open = false;
    std::vector<ProgrammerRecord> records;
    int selected = -1;            // ComBoxPrg / ComBoxDesp item, -1 when none
    std::string VerEditEptX = "0";
    std::string EditPgNm;         // "名称或编号(最多16个字符数字）"
    std::string EditPgDs;         // "备注与说明（最多48个字符数字）"
    std::vector<std::string> MemoPG;
    // The name and description being written to the units, added to the records once every
    // unit found has taken them.
    std::string pendingName;
    std::string pendingDescription;
    uint16_t queryValue = 0;  // the value of the last name query, echoed by the units
    /// A record was added or removed since the dialog opened.
    bool changed = false;
};

/// The password dialog ("Password Dialog") shown before a package is created.
struct PasswordDialogState {
    std::vector<ProgrammerRecord> records;
    int selected = -1;            // ComBoxPrgS / ComBoxDespS item
    std::string VerEditEptS = "0";
    bool CheckBoxVer = false;     // "只更新程序数据不清除计数"
    int focus = 1;                // the password field with the focus: 1 or 2
};

/// How the unattended download of the command line went (what a console run reports).
enum class AutoJobOutcome : uint8_t {
    None,         // no project on the command line, or not all units found yet
    FileMissing,  // "File of %s is not found!"
    LoadFailed,   // the project did not load; nothing was sent
    Started,      // the download was started on every channel
    ResultNotWritten,  // every unit has the job, but ResDW.Txt could not be written
};

/// The programmer name and description a unit holds, as far as this run has seen them (a name
/// query answered, or a name write taken); unknown until then and after a new search.
struct UnitProgrammer {
    bool known = false;
    std::string name;
    std::string description;
};

struct JobState {
    /// The current job belongs to an encrypted package: every job header carries the identity.
    bool EncryptedJob = false;
    std::string ProgrammerName;
    std::string ProgrammerDescription;
    std::string PackagePassword;
    uint16_t PackageVersion = 0;
    /// Key of the encrypted data pieces; 0 for plain downloads.
    uint16_t DownloadKey = 0;
    /// The job header a project or package carried (its control block and customer bytes).
    std::array<uint8_t, kJobHeaderBytes> StoredJobHeader{};
    /// The container flag byte of the last project or package loaded.
    uint8_t ContainerFlags = 0;
    /// The last reading of the programmer record file took every line as a record (or found no
    /// file): only such a file is rewritten from the list without keeping the old one.
    bool RecordFileReadWhole = true;

    ProgrammerSetupState setup;
    PasswordDialogState password;
    std::array<UnitProgrammer, 10> unitProgrammers{};  // one per channel
    AutoJobOutcome autoJob = AutoJobOutcome::None;
};

}  // namespace quilor
