// The programmer record file.
#include "core/jobs/records.h"

#include <filesystem>
#include <fstream>

#include "core/bench/bench.h"
#include "core/bench/errors.h"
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
    std::string fields[3];
    size_t at = 0;
    for (std::string& field : fields) {
        const size_t open = line.find('"', at);
        if (open == std::string_view::npos) return std::nullopt;
        const size_t close = line.find('"', open + 1);
        if (close == std::string_view::npos) return std::nullopt;
        field = std::string(line.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    ProgrammerRecord record;
    record.version = static_cast<uint16_t>(IntegerValue(fields[0]));
    record.name = DecodeRecordText(fields[1]);
    record.description = DecodeRecordText(fields[2]);
    return record;
}

bool LoadProgrammerRecords(Bench& bench, std::vector<ProgrammerRecord>& records) {
    records.clear();
    const std::string path = bench.AppDir + kRecordFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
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
        bench.op.errorBox("Cannot open file \"" + path + "\".");
        return false;
    }
    const std::string text(bytes.begin(), bytes.end());
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.empty() || lines[0] != kRecordHeaderLine) {
        bench.op.infoBox("系统记录文件格式错误！");
        return false;
    }
    for (size_t i = 1; i < lines.size() && records.size() < kMaxProgrammerRecords; ++i) {
        std::optional<ProgrammerRecord> record;
        try {
            record = ParseRecordLine(lines[i]);
        } catch (const CoreError& e) {
            bench.op.errorBox(e.what());
            break;
        }
        // A record without a name or a description would pair the texts of different units.
        if (!record || record->name.empty() || record->description.empty()) continue;
        records.push_back(*record);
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
    std::string text = std::string(kRecordHeaderLine) + "\r\n";
    for (const ProgrammerRecord& record : records) text += RecordLine(record) + "\r\n";
    WriteFileReplacing(path, std::vector<uint8_t>(text.begin(), text.end()), true);
}

std::optional<std::string> CheckProgrammerIdentity(const std::string& name, const std::string& description) {
    if (!HasVisibleCharacter(name) || !HasVisibleCharacter(description)) return "请输入有效的编程器编号信息！";
    if (!AllBelow0x80(name) || !AllBelow0x80(description)) return "编程器名称和说明只能使用ASCII字符！";
    if (name.size() > kProgrammerNameMax || description.size() > kProgrammerDescriptionMax)
        return "编程器名称最多16个字符，说明最多48个字符！";
    return std::nullopt;
}

}  // namespace quilor
