// Port list from ConfigQlg.ini or from the adapter scan.
#include "core/link/port_list.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/bench/bench.h"
#include "core/bench/replacing_file.h"
#include "core/bench/text.h"

namespace quilor {

namespace {

constexpr const char* kPortConfigFile = "ConfigQlg.ini";

bool LessAsText(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lx = static_cast<unsigned char>((x >= 'a' && x <= 'z') ? x - 32 : x);
        const auto ly = static_cast<unsigned char>((y >= 'a' && y <= 'z') ? y - 32 : y);
        return lx < ly;
    });
}

// The port named by a DEV line: a POSIX device path after "=" is kept as written; otherwise the
// upper-cased line from its first letter C on ("DEV1=com3" gives "COM3"). Empty when neither,
// and for a path relative to some folder ("DEV1=ports/unit01"), which names no device.
std::string PortNameOfLine(const std::string& line) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos && eq + 1 < line.size() && line[eq + 1] == '/') return line.substr(eq + 1);
    if (eq != std::string::npos && line.find('/', eq + 1) != std::string::npos) return {};
    const std::string upper = UpperAscii(line);
    const size_t c = upper.find('C');
    if (c == std::string::npos) return {};
    return upper.substr(c);
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void AddPortSorted(std::vector<std::string>& list, const std::string& name) {
    list.insert(std::upper_bound(list.begin(), list.end(), name, LessAsText), name);
}

bool PortNameLess(const std::string& a, const std::string& b) { return LessAsText(a, b); }

std::string PortListFileText(const std::vector<std::string>& ports, const std::string& comment) {
    // LF line ends (the reader takes either); the comment keeps "[Connection]" off the first line.
    std::string text = "; " + comment + "\n[Connection]\nTOTDEV=" + std::to_string(ports.size()) + "\n";
    for (size_t i = 0; i < ports.size(); ++i) text += "DEV" + std::to_string(i + 1) + "=" + ports[i] + "\n";
    return text;
}

bool ReplaceFile(const std::string& path, const std::string& text, std::string& error) {
    std::string why;
    if (ReplaceFileContents(path, text.data(), text.size(), FileAccess::Shared, why)) return true;
    error = "cannot replace " + path + ": " + why;
    return false;
}

void ReadPortConfig(Bench& bench, const std::string& path) {
    char buffer[4096];  // a stream buffer on the stack instead of one allocated at every open
    std::ifstream in;
    in.rdbuf()->pubsetbuf(buffer, sizeof buffer);
    in.open(path, std::ios::binary);
    bool inSection = false;
    std::string line;
    while (in && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!inSection) {
            inSection = line == "[Connection]";
            continue;
        }
        const std::string upper = UpperAscii(line);
        if (upper.rfind("TOTDEV", 0) == 0) continue;  // accepted; the port lines decide the count
        if (upper.rfind("DEV", 0) != 0) continue;
        const std::string name = PortNameOfLine(line);
        if (!name.empty()) {
            AddPortSorted(bench.PortList, name);
        } else {
            const size_t eq = line.find('=');
            bench.PortListNotTaken.push_back(Trimmed(eq == std::string::npos ? line : line.substr(eq + 1)));
        }
    }
    const size_t n = bench.PortList.size();
    bench.ChannelCount = static_cast<uint8_t>(std::min<size_t>(n, 255));
    if (n > 0) bench.PortListText = bench.PortList.back();
}

void FillPortList(Bench& bench) {
    bench.PortList.clear();
    bench.PortListNotTaken.clear();
    const std::string path = bench.AppDir + kPortConfigFile;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        ReadPortConfig(bench, path);
    } else {
        if (bench.portScanner)
            for (const std::string& name : bench.portScanner->ScanSerialPorts()) AddPortSorted(bench.PortList, name);
        const size_t n = bench.PortList.size();
        bench.ChannelCount = static_cast<uint8_t>(std::min<size_t>(n, 255));
        bench.PortListText = n == 0 ? TrNoop("core/bench", "无可用的串口") : bench.PortList.back();
    }
    if (bench.ChannelCount > kChannels) bench.ChannelCount = kChannels;
}

}  // namespace quilor
