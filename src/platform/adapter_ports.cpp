// Serial devices by their stable names, and the port list written from them.
#include "platform/adapter_ports.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>

#include "core/bench/text.h"
#include "core/link/port_list.h"

namespace quilor {

namespace fs = std::filesystem;

namespace {

// Finds serial devices through the links under the device folder, looks up their USB vendor in
// sysfs and writes the supported ones as the port list. CollectLinks maps kernel names to links,
// ListSerialDeviceLinks merges the two link folders and sorts the result, and WritePortList
// filters, writes and reports. The position in that sorted list becomes the channel number, so the
// order matters from there on. Nothing is kept between calls.
constexpr const char* kPortListFile = "ConfigQlg.ini";
// Used just for the remark in the report: adapters past the tenth are still written to the file.
constexpr size_t kChannelLimit = 10;

// Reads the first word of the file as hex. An unreadable or malformed file gives nullopt, which
// the caller can tell from a vendor of 0.
std::optional<uint16_t> ReadVendorId(const fs::path& file) {
    std::ifstream in(file);
    std::string text;
    // At most four digits are accepted, so the value fits 16 bits and the cast below loses
    // nothing.
    if (!(in >> text) || text.empty() || text.size() > 4) return std::nullopt;
    uint16_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return std::nullopt;
        // For "10c4" the value runs 0x1, 0x10, 0x10c, 0x10c4.
        value = static_cast<uint16_t>(value * 16 + digit);
    }
    return value;
}

// The USB device a tty belongs to is the nearest folder above the tty's device (an interface of
// it, for a USB serial adapter) that holds idVendor.
uint16_t VendorOfTty(const std::string& sysfsRoot, const std::string& tty) {
    std::error_code ec;
    // Both paths are made canonical, because the tty's "device" entry is a link to another part of
    // the tree and the comparison below needs real paths.
    const fs::path root = fs::canonical(sysfsRoot, ec);
    if (ec) return 0;
    fs::path dir = fs::canonical(fs::path(sysfsRoot) / "class/tty" / tty / "device", ec);
    if (ec) return 0;
    // The walk ends below the sysfs root; the check against the parent also stops it at "/", whose
    // parent is itself.
    for (; !dir.empty() && dir != root && dir != dir.parent_path(); dir = dir.parent_path()) {
        // This compares whole path components, so "/sys2" does not count as lying under "/sys".
        const auto [end, _] = std::mismatch(root.begin(), root.end(), dir.begin(), dir.end());
        if (end != root.end()) break;  // left the sysfs tree
        // The first hit is returned at once, because a hub further up has an idVendor of its own.
        if (const auto vendor = ReadVendorId(dir / "idVendor")) return *vendor;
    }
    return 0;
}

// tty -> its link in `folder` first in text order.
void CollectLinks(const fs::path& folder, std::map<std::string, std::string>& byTty) {
    // A missing folder sets ec and the loop does not run. An entry that fails inside the loop is
    // skipped, as increment() sets ec anew.
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_symlink(ec)) continue;
        const fs::path target = fs::read_symlink(it->path(), ec);
        if (ec) continue;
        // A link to "../../ttyUSB0" gives "ttyUSB0".
        const std::string tty = target.filename().string();
        const std::string link = it->path().string();
        // emplace leaves an existing entry alone, so the earlier name is put in by hand. The
        // result does not depend on the order in which the folder is read.
        auto [slot, added] = byTty.emplace(tty, link);
        if (!added && PortNameLess(link, slot->second)) slot->second = link;
    }
}

const char* MakerName(uint16_t vendor) {
    switch (vendor) {
        case kFtdiVendorId:
            return "FTDI";
        case kSiliconLabsVendorId:
            return "Silicon Labs";
        default:
            return "other maker";
    }
}

}  // namespace

// A vendor of 0, meaning unknown, is not supported either, so such a device ends up among those
// reported as not listed. MakerName should know the same vendors.
bool IsSupportedAdapter(uint16_t vendor) {
    return vendor == kFtdiVendorId || vendor == kSiliconLabsVendorId;
}

std::vector<SerialDeviceLink> ListSerialDeviceLinks(const std::string& devRoot,
                                                    const std::string& sysfsRoot) {
    std::map<std::string, std::string> byPath;
    std::map<std::string, std::string> byId;
    CollectLinks(fs::path(devRoot) / "serial/by-path", byPath);
    CollectLinks(fs::path(devRoot) / "serial/by-id", byId);
    std::vector<SerialDeviceLink> links;
    for (const auto& [tty, path] : byPath) links.push_back({path, tty, VendorOfTty(sysfsRoot, tty), true});
    for (const auto& [tty, path] : byId)
        if (!byPath.count(tty)) links.push_back({path, tty, VendorOfTty(sysfsRoot, tty), false});
    // The maps are ordered by kernel name, which can change with plugging order, so the links are
    // sorted by their stable paths.
    std::sort(links.begin(), links.end(), [](const SerialDeviceLink& a, const SerialDeviceLink& b) {
        return PortNameLess(a.path, b.path);
    });
    return links;
}

int WritePortList(const std::string& appDir, const std::string& devRoot, const std::string& sysfsRoot,
                  std::ostream& out) {
    // Both lists grow together: ports[i] is the path of adapters[i], which lets the report number
    // the channels as the file does.
    std::vector<std::string> ports;
    std::vector<SerialDeviceLink> adapters;
    for (const SerialDeviceLink& link : ListSerialDeviceLinks(devRoot, sysfsRoot)) {
        if (IsSupportedAdapter(link.vendor)) {
            adapters.push_back(link);
            ports.push_back(link.path);
        } else {
            out << Format("Not listed: %s (%s, vendor %.4x: not an FTDI or Silicon Labs adapter)\n",
                          link.path.c_str(), link.tty.c_str(), link.vendor);
        }
    }
    const std::string file = (fs::path(appDir) / kPortListFile).string();
    // Returning before the write keeps an existing list when the bench happens to be unplugged.
    if (ports.empty()) {
        out << "No FTDI or Silicon Labs USB serial adapter under " << devRoot << "/serial (by-path, by-id); "
            << file << " is left as it was.\n";
        return 1;
    }
    std::string error;
    const std::string text = PortListFileText(
        ports, "Written by quilor200 --write-port-list: channel N is the adapter on the N-th port below.");
    if (!ReplaceFile(file, text, error)) {
        out << "Cannot write the port list: " << error << "\n";
        return 2;
    }
    out << "Wrote " << file << " with " << ports.size()
        << (ports.size() == 1 ? " adapter:\n" : " adapters:\n");
    // The report starts once the file is written. Index 0 is shown as C1 and DEV1, and C11 is the
    // first to get the remark about the channel limit.
    for (size_t i = 0; i < adapters.size(); ++i) {
        const SerialDeviceLink& a = adapters[i];
        out << Format("  C%-2zu DEV%zu=%s  (%s, %s %.4x%s)%s\n", i + 1, i + 1, a.path.c_str(), a.tty.c_str(),
                      MakerName(a.vendor), a.vendor, a.byPath ? "" : ", no by-path name: named by id",
                      i < kChannelLimit ? "" : "  not used: the program drives 10 channels");
    }
    return 0;
}

}  // namespace quilor
