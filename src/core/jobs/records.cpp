// The programmer record file.
#include "core/jobs/records.h"

#include <filesystem>
#include <fstream>

#include "core/bench/bench.h"
#include "core/bench/errors.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/jobs/file_io.h"

namespace quilor {

namespace {

constexpr size_t kMaxRecordFileSize = 1u << 20;

bool HasVisibleCharacter(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ') return true;
    return false;
}

bool AllBelow0x80(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool HasControlCharacter(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool OnlyBlanks(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t') return false;
    return true;
}

// Keeps a record file that was not read whole beside it before it is written anew: the first
// free name of "….Rcd.bad", "….Rcd.bad2", …
std::string KeepUnreadFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string kept = path + ".bad";
    for (int n = 2; fs::exists(kept, ec) && n < 1000; ++n) kept = path + ".bad" + std::to_string(n);
    if (!fs::exists(kept, ec) && fs::copy_file(path, kept, ec) && !ec) return kept;
    throw CoreError("Cannot keep the record file \"" + path + "\" as \"" + kept + "\".");
}

void WriteHeaderOnly(const std::string& path) {
    const std::string text = std::string(kRecordHeaderLine) + "\r\n";
    WriteFileReplacing(path, std::vector<uint8_t>(text.begin(), text.end()), true);
}

}  // namespace

std::string EncodeRecordText(std::string_view text) {
    std::string out;
    for (char c : text) out.push_back(static_cast<char>(static_cast<uint8_t>(c) ^ kRecordKey));
    return out;
}

std::string DecodeRecordText(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto b = static_cast<uint8_t>(c);
        out.push_back(static_cast<char>(b >= 0x80 ? b ^ kRecordKey : b));
    }
    return out;
}

std::string RecordLine(const ProgrammerRecord& record) {
    return Format("\"%d\"  ", static_cast<int>(record.version)) + "\"" + EncodeRecordText(record.name) + "\"  \"" +
           EncodeRecordText(record.description) + "\".";
}

std::optional<ProgrammerRecord> ParseRecordLine(std::string_view line) {
    // Three quoted fields with only blanks around them and the closing full stop after them:
    // anything else on the line would be lost when the file is written again from the list.
    std::string fields[3];
    size_t at = 0;
    for (std::string& field : fields) {
        const size_t open = line.find('"', at);
        if (open == std::string_view::npos || !OnlyBlanks(line.substr(at, open - at))) return std::nullopt;
        const size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos) return std::nullopt;
        field = std::string(line.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    std::string_view rest = line.substr(at);
    if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
    if (!OnlyBlanks(rest)) return std::nullopt;
    // The version as the writer writes it: plain decimal digits, within 16 bits.
    const std::string& digits = fields[0];
    if (digits.empty() || digits.size() > 5) return std::nullopt;
    uint32_t version = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        version = version * 10 + static_cast<uint32_t>(c - '0');
    }
    if (version > 0xFFFF) return std::nullopt;
    ProgrammerRecord record;
    record.version = static_cast<uint16_t>(version);
    record.name = DecodeRecordText(fields[1]);
    record.description = DecodeRecordText(fields[2]);
    // A record the set-up could not have made (empty, too long) could not be matched by a unit.
    if (CheckProgrammerIdentity(record.name, record.description)) return std::nullopt;
    return record;
}

bool LoadProgrammerRecords(Bench& bench, std::vector<ProgrammerRecord>& records) {
    records.clear();
    const std::string path = bench.AppDir + kRecordFileName;
    bench.jobs.RecordFileReadWhole = false;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        bench.jobs.RecordFileReadWhole = true;
        try {
            WriteHeaderOnly(path);
        } catch (const CoreError& e) {
            bench.op.errorBox(e.what());
        }
        bench.jobs.ProgrammerName.clear();
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, kMaxRecordFileSize)) {
        bench.op.errorBox(bench.Tr("core/jobs", "Cannot open file \"") + path + "\".");
        return false;
    }
    const bool cut = bytes.size() > kMaxRecordFileSize;
    if (cut) bytes.resize(kMaxRecordFileSize);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // an editor's byte-order mark
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.empty() || lines[0] != kRecordHeaderLine) {
        bench.op.infoBox(bench.Tr("core/jobs", "系统记录文件格式错误！"));
        return false;
    }
    // A line that is not a record (a version that is no 16-bit number, a name or description
    // that is empty or too long, other text on the line) is left out of the list but stays in
    // the file, which is then not rewritten unless the list changes.
    size_t unread = 0, firstUnread = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (OnlyBlanks(lines[i])) continue;
        std::optional<ProgrammerRecord> record;
        if (records.size() < kMaxProgrammerRecords) record = ParseRecordLine(lines[i]);
        if (!record || (cut && i + 1 == lines.size())) {
            if (unread++ == 0) firstUnread = i + 1;
            continue;
        }
        records.push_back(*record);
    }
    bench.jobs.RecordFileReadWhole = unread == 0 && !cut;
    if (unread > 0) {
        const std::string message = Format(
            bench.Tr("core/jobs", "The record file \"%s\" holds %d line(s) it cannot take as records (the first is line %d): it is not "
            "rewritten unless the list changes, and then it is kept beside it as \"%s.bad\"."),
            path.c_str(), static_cast<int>(unread), static_cast<int>(firstUnread), kRecordFileName);
        AddInfoLine(bench, message);
        bench.op.errorBox(message);
    } else if (cut) {
        const std::string message = Format(
            bench.Tr("core/jobs", "The record file \"%s\" is longer than %d bytes and was read only in part: it is not rewritten "
            "unless the list changes, and then it is kept beside it as \"%s.bad\"."),
            path.c_str(), static_cast<int>(kMaxRecordFileSize), kRecordFileName);
        AddInfoLine(bench, message);
        bench.op.errorBox(message);
    }
    bench.jobs.ProgrammerName = records.empty() ? std::string() : records.front().name;
    return true;
}

void SaveProgrammerRecords(Bench& bench, const std::vector<ProgrammerRecord>& records) {
    const std::string path = bench.AppDir + kRecordFileName;
    const std::string backup = bench.AppDir + kRecordBackupName;
    std::error_code ec;
    // The backup keeps the first record file this folder had; it is never replaced.
    if (!std::filesystem::exists(backup, ec) && std::filesystem::exists(path, ec)) {
        std::vector<uint8_t> old;
        if (ReadWholeFile(path, old, kMaxRecordFileSize)) WriteFileReplacing(backup, old, true);
    }
    // A file that was not read whole holds lines the list does not: it is kept beside the new one.
    if (!bench.jobs.RecordFileReadWhole && std::filesystem::exists(path, ec)) {
        const std::string kept = KeepUnreadFile(path);
        AddInfoLine(bench, Format(bench.Tr("core/jobs", "The record file \"%s\" was not read whole: it is kept as \"%s\", "
                                                        "and the file is written anew from the list."),
                                  path.c_str(), kept.c_str()));
    }
    std::string text = std::string(kRecordHeaderLine) + "\r\n";
    for (const ProgrammerRecord& record : records) text += RecordLine(record) + "\r\n";
    WriteFileReplacing(path, std::vector<uint8_t>(text.begin(), text.end()), true);
    bench.jobs.RecordFileReadWhole = true;
}

std::optional<std::string> CheckProgrammerIdentity(const std::string& name, const std::string& description) {
    if (!HasVisibleCharacter(name) || !HasVisibleCharacter(description)) return TrNoop("core/jobs", "请输入有效的编程器编号信息！");
    if (!AllBelow0x80(name) || !AllBelow0x80(description)) return TrNoop("core/jobs", "编程器名称和说明只能使用ASCII字符！");
    // What the set-up dialog's fields cannot hold: a NUL would end the text a unit holds early.
    if (HasControlCharacter(name) || HasControlCharacter(description))
        return TrNoop("core/jobs", "编程器名称和说明不能含有控制字符！");
    if (name.size() > kProgrammerNameMax || description.size() > kProgrammerDescriptionMax)
        return TrNoop("core/jobs", "编程器名称最多16个字符，说明最多48个字符！");
    return std::nullopt;
}

}  // namespace quilor
