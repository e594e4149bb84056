// The programmer record file "QuilorSHxEpt.Rcd" beside the program (with its backup
// "QuilorSHxEpt.bak"): one line per known programmer unit with the next package version, the
// unit's name and its description, the texts lightly encoded with a fixed record key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bench/job_state.h"

namespace quilor {

struct Bench;

inline constexpr char kRecordFileName[] = "QuilorSHxEpt.Rcd";
inline constexpr char kRecordBackupName[] = "QuilorSHxEpt.bak";
inline constexpr char kRecordHeaderLine[] = "[RO200DAzAZO]";
/// Characters of a name or description are stored xor this key (top bit set, so an encoded
/// character never reads as a quote or a line end).
inline constexpr uint8_t kRecordKey = 0xB5;

/// Encodes a name or description for the record file; DecodeRecordText undoes it and takes
/// characters below 0x80 as they are (hand-written lines).
std::string EncodeRecordText(std::string_view text);
std::string DecodeRecordText(std::string_view text);
/// One record line without its line end: "\"%d\"  " + quoted name + "  " + quoted description + ".".
std::string RecordLine(const ProgrammerRecord& record);
/// Reads one record line: the version, the name and the description, each between double quotes,
/// with only blanks around them and a full stop after them. Nothing for a line that is not such a
/// record: a version that is not plain decimal digits within 16 bits, a name or description that
/// CheckProgrammerIdentity refuses, or other text on the line.
std::optional<ProgrammerRecord> ParseRecordLine(std::string_view line);

/// Reads the record file of AppDir into `records` (at most 1024); a UTF-8 byte-order mark before
/// the header line is skipped. A missing file is created with its header line only (read-only)
/// and gives false, as does a file without the header line ("系统记录文件格式错误！"). Lines that
/// are not records (and records beyond 1024) are left out and named in the memo and an error box;
/// the file then counts as not read whole (JobState::RecordFileReadWhole). True when the file was
/// read.
bool LoadProgrammerRecords(Bench& bench, std::vector<ProgrammerRecord>& records);
/// Rewrites the record file from `records`, first copying the old file to the backup when no
/// backup exists yet; a file the last reading did not take whole is first kept beside it as
/// "QuilorSHxEpt.Rcd.bad" (or .bad2, …), with a memo line. Throws CoreError when a file cannot be
/// written or kept (the record file is then unchanged).
void SaveProgrammerRecords(Bench& bench, const std::vector<ProgrammerRecord>& records);

/// The refusal of a name and description the units and the record file cannot take, or nothing:
/// empty or blank-only texts ("请输入有效的编程器编号信息！"), texts longer than 16 and 48
/// characters, and characters of 0x80 and above (which the record file cannot keep).
std::optional<std::string> CheckProgrammerIdentity(const std::string& name, const std::string& description);

}  // namespace quilor
