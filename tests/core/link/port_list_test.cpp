// The port list: the rules of the port list file, the adapter scan used without it, the text
// order that binds ports to channels, and the channel count.
#include "core/link/port_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/app/batch.h"
#include "core/bench/bench.h"
#include "core/fakes.h"

namespace quilor {
namespace {

using test::BenchFixture;
using Names = std::vector<std::string>;

// Checks how the port list is built and how many channels it yields. FillPortList reads
// ConfigQlg.ini from the fixture's folder if it is there and otherwise asks the scanner, then
// sorts the names as text, since the position in the sorted list decides the channel. The fake
// scanner supplies fixed names and counts its calls, which shows which source was used. Later
// tests cover the explanation given for lines that name no port, and writing a list that reads
// back unchanged.
class FakeScanner : public PortScanner {
public:
    explicit FakeScanner(Names names) : names_(std::move(names)) {}
    Names ScanSerialPorts() override {
        ++calls;
        return names_;
    }
    // Public so that tests can tell "not scanned" from "scanned and found nothing".
    int calls = 0;

private:
    Names names_;
};

struct FileCase {
    const char* what;
    const char* content;
    Names ports;
    // Kept apart from the size of the list because the two differ above ten ports: eleven names
    // stay listed but only ten become channels.
    int channelCount;
};

// Written in numeric order, so the expected list also shows the text order: COM10 and COM11 come
// before COM2.
std::string ElevenPorts() {
    std::string s = "[Connection]\n";
    for (int i = 1; i <= 11; ++i) s += "DEV" + std::to_string(i) + "=COM" + std::to_string(i) + "\n";
    return s;
}

TEST(ReadPortConfig, FileRules) {
    // Needs a name of its own: the table keeps only a pointer to this text, which has to stay
    // valid until the loop ends.
    const std::string eleven = ElevenPorts();
    const FileCase cases[] = {
        {"lower case lines are upper-cased, TOTDEV has no effect",
         "[Connection]\r\nTOTDEV=5\r\ndev1=com4\r\nDEV2=COM7\r\n",
         {"COM4", "COM7"},
         2},
        {"lines before the section are ignored", "DEV1=COM1\n[Connection]\nDEV2=COM2\n", {"COM2"}, 1},
        {"the section line matches exactly, case included", "[connection]\nDEV1=COM1\n", {}, 0},
        {"the section line matches exactly, no blanks", " [Connection]\nDEV1=COM1\n", {}, 0},
        {"no section at all", "DEV1=COM1\nDEV2=COM2\n", {}, 0},
        {"TOTDEV alone gives no port", "[Connection]\nTOTDEV=3\n", {}, 0},
        {"another section does not end it", "x\n[Connection]\n[Other]\nDEV1=COM5\n", {"COM5"}, 1},
        {"the port name runs from the first C", "[Connection]\nDEV9 = xCOM3\n", {"COM3"}, 1},
        {"the digits after DEV do not decide the channel",
         "[Connection]\nDEV1=COM9\nDEV2=COM8\n",
         {"COM8", "COM9"},
         2},
        {"a line without a C names no port", "[Connection]\nDEV3=AB\nDEV1=COM1\n", {"COM1"}, 1},
        {"a path relative to a folder names no port, whatever letters it holds",
         "[Connection]\nDEV1=cfg/ports/unit01\nDEV2=COM2\n",
         {"COM2"},
         1},
        {"POSIX device paths are kept as written",
         "[Connection]\nDEV1=/dev/ttyUSB0\nDEV2=/dev/pts/3\n",
         {"/dev/pts/3", "/dev/ttyUSB0"},
         2},
        {"sorted as text", "[Connection]\nDEV1=COM2\nDEV2=COM10\nDEV3=COM3\n", {"COM10", "COM2", "COM3"}, 3},
        {"eleven ports: ten channels",
         eleven.c_str(),
         {"COM1", "COM10", "COM11", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8", "COM9"},
         10},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        BenchFixture f;
        // COM99 is in none of the expected lists, so falling back to the scanner would be visible
        // even where the file yields no port.
        FakeScanner scanner({"COM99"});
        // The bench keeps only a pointer, so the scanner has to stay alive through the call to
        // FillPortList.
        f.b().portScanner = &scanner;
        // Binary mode keeps the line ends as given, so the case with "\r\n" really tests carriage
        // returns on every platform.
        std::ofstream(f.dir.file("ConfigQlg.ini"), std::ios::binary) << c.content;
        FillPortList(f.b());
        EXPECT_EQ(f.b().PortList, c.ports);
        EXPECT_EQ(f.b().ChannelCount, c.channelCount);
        EXPECT_EQ(scanner.calls, 0) << "with the file present the adapters are not scanned";
        // Calling back() on an empty vector is undefined, so the displayed text is compared only
        // when there is a last port.
        if (!c.ports.empty()) {
            EXPECT_EQ(f.b().PortListText, c.ports.back());
        }
    }
}

TEST(FillPortList, ScansTheAdaptersWithoutAFile) {
    BenchFixture f;
    FakeScanner scanner({"COM3", "COM10", "COM2"});
    f.b().portScanner = &scanner;
    FillPortList(f.b());
    EXPECT_EQ(scanner.calls, 1);
    // Comparison goes character by character: '1' is below '2', so COM10 leads and becomes channel
    // 1.
    EXPECT_EQ(f.b().PortList, (Names{"COM10", "COM2", "COM3"}));
    EXPECT_EQ(f.b().ChannelCount, 3);
    // The displayed text is the last name in sorted order, as in the file tests.
    EXPECT_EQ(f.b().PortListText, "COM3");
}

TEST(FillPortList, NoAdapterNoPort) {
    BenchFixture f;
    FakeScanner scanner({});
    f.b().portScanner = &scanner;
    // A leftover entry, to show that a scan without results empties the list and does not keep the
    // old port.
    f.b().PortList = {"COM1"};
    FillPortList(f.b());
    EXPECT_TRUE(f.b().PortList.empty());
    // The count stays 0 here; it is SearchDevices that raises it to 1.
    EXPECT_EQ(f.b().ChannelCount, 0);
    EXPECT_EQ(f.b().PortListText, "无可用的串口");

    BenchFixture none;  // no scanner at all
    FillPortList(none.b());
    EXPECT_EQ(none.b().ChannelCount, 0);
}

TEST(FillPortList, ElevenScannedPortsGiveTenChannels) {
    BenchFixture f;
    Names names;
    for (int i = 1; i <= 11; ++i) names.push_back("COM" + std::to_string(i));
    FakeScanner scanner(names);
    f.b().portScanner = &scanner;
    FillPortList(f.b());
    // The list is not cut to ten; only the channel count is limited.
    EXPECT_EQ(f.b().PortList.size(), 11u);
    EXPECT_EQ(f.b().ChannelCount, 10);
}

TEST(FillPortList, RefillReplacesTheList) {
    BenchFixture f;
    std::ofstream(f.dir.file("ConfigQlg.ini")) << "[Connection]\nDEV1=COM1\nDEV2=COM2\n";
    FillPortList(f.b());
    // The second call must start from an empty list; appending would give four entries and shift
    // the channels.
    FillPortList(f.b());
    EXPECT_EQ(f.b().PortList, (Names{"COM1", "COM2"}));
}

// Catches a port list whose lines name no device (a relative path, as a simulator given a relative
// folder once wrote) said to name none: the search's explanation quotes each such line's value,
// with or without other ports beside them.
TEST(PortListFile, LinesThatNameNoPortAreQuotedWhenUnitsAreMissing) {
    // The text in said follows the file name directly, so it also fixes the verb: "lists" if the
    // file yields no port, "also lists" if a usable one stands beside the bad line. The blank
    // before the second path in the first case is not quoted.
    struct Case {
        const char* what;
        const char* content;
        Names ports;
        const char* said;  // in the first line of the explanation
    };
    const Case cases[] = {
        {"only relative paths", "[Connection]\nDEV1=ports/unit01\nDEV2= ports/unit02\n", {},
         "lists \"ports/unit01\", \"ports/unit02\", which is not found"},
        {"a relative path beside a device", "[Connection]\nDEV1=/dev/ttyUSB0\nDEV2=cfg/unit02\n", {"/dev/ttyUSB0"},
         "also lists \"cfg/unit02\", which is not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BenchFixture f;
        std::ofstream(f.dir.file("ConfigQlg.ini")) << c.content;
        FillPortList(f.b());
        EXPECT_EQ(f.b().PortList, c.ports);
        const std::vector<std::string> why = WhyUnitsAreMissing(f.b());
        // Stops the test here if there is no explanation, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(why.empty());
        EXPECT_NE(why.front().find(std::string("ConfigQlg.ini ") + c.said), std::string::npos) << why.front();
        EXPECT_EQ(why.front().find("names none"), std::string::npos) << why.front();
    }
}

// The file --write-port-list writes is read back with every path as written and in the order
// written, so that channel N is the N-th line shown; a rewrite replaces the earlier file whole.
TEST(PortListFile, WrittenListReadsBackInItsOrder) {
    BenchFixture f;
    // Already in sorted order: "by-id" comes before "by-path", and 1.1 before 1.2. The paths also
    // hold a lower-case c in "pci", which must not be upper-cased or taken as the start of a COM
    // name.
    const Names ports = {
        "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A5-if00-port0",
        "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1.1:1.0-port0",
        "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1.2:1.0-port0",
    };
    // An earlier list with other ports; had any of it survived the rewrite, its names would appear
    // in the result below.
    std::ofstream(f.dir.file("ConfigQlg.ini")) << "[Connection]\nDEV1=/dev/ttyUSB9\nDEV2=/dev/ttyUSB8\n";
    std::string error;
    ASSERT_TRUE(ReplaceFile(f.dir.file("ConfigQlg.ini"), PortListFileText(ports, "comment"), error)) << error;
    FillPortList(f.b());
    EXPECT_EQ(f.b().PortList, ports);
    EXPECT_EQ(f.b().ChannelCount, 3);
    // Reading sorts the names, so the written order survives only if each path is strictly below
    // the next. A path added to this test out of order would come back on another channel.
    for (size_t i = 1; i < ports.size(); ++i) EXPECT_TRUE(PortNameLess(ports[i - 1], ports[i]));
}

}  // namespace
}  // namespace quilor
