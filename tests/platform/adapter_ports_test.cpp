// --write-port-list on fake /dev and /sys trees: adapters by their USB path in text order, the
// by-id name where an adapter has no by-path one, only FTDI and Silicon Labs adapters, nothing
// written without adapters, the file replaced whole.
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/adapter_ports.h"
#include "platform_test_main.h"

using namespace quilor;
namespace fs = std::filesystem;

namespace {

constexpr const char* kPci = "pci-0000:00:14.0-usb-0:";

// A system tree as udev and the kernel lay it out for USB serial adapters behind a hub:
// /dev/ttyUSBn, /dev/serial/by-path and by-id links to it, and in sysfs the tty's device (the
// adapter's interface) below the USB device that holds idVendor, below the hub and the root hub
// that hold their own.
class FakeSystem {
public:
    FakeSystem() : root(dir.path().toStdString()) {
        const std::string hub = root + "/sys/devices/pci0000:00/0000:00:14.0/usb1";
        fs::create_directories(hub + "/1-1");
        Write(hub + "/idVendor", "1d6b");
        Write(hub + "/1-1/idVendor", "05e3");
        fs::create_directories(root + "/sys/class/tty");
        fs::create_directories(root + "/dev/serial");
    }
    std::string dev() const { return root + "/dev"; }
    std::string sys() const { return root + "/sys"; }
    std::string app() const { return root + "/app"; }

    /// An adapter on hub port `port` ("1.3") with the given vendor id; empty names make no link.
    void add(const std::string& tty, const std::string& port, const std::string& vendor,
             const std::string& byPath, const std::string& byId = {}) {
        const std::string usb = "1-" + port;
        const std::string device = root + "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/" + usb;
        const std::string ttyDir = device + "/" + usb + ":1.0/" + tty + "/tty/" + tty;
        fs::create_directories(ttyDir);
        Write(device + "/idVendor", vendor);
        fs::create_directory_symlink("../../../" + tty, ttyDir + "/device");
        fs::create_directory_symlink(fs::relative(ttyDir, root + "/sys/class/tty"),
                                     root + "/sys/class/tty/" + tty);
        Write(root + "/dev/" + tty, "");
        link("by-path", byPath, tty);
        link("by-id", byId, tty);
    }
    void link(const std::string& kind, const std::string& name, const std::string& tty) {
        if (name.empty()) return;
        fs::create_directories(root + "/dev/serial/" + kind);
        fs::create_symlink("../../" + tty, root + "/dev/serial/" + kind + "/" + name);
    }
    static std::string ByPath(const std::string& port) { return kPci + port + ":1.0-port0"; }

    /// The port lines of the written file, in order.
    std::vector<std::string> portLines() const {
        std::ifstream in(app() + "/ConfigQlg.ini");
        std::vector<std::string> lines;
        bool section = false;
        for (std::string line; std::getline(in, line);) {
            if (line == "[Connection]") section = true;
            if (section && line.rfind("DEV", 0) == 0) lines.push_back(line);
        }
        return lines;
    }
    int run(std::string& shown) const {
        std::ostringstream out;
        const int status = WritePortList(app(), dev(), sys(), out);
        shown = out.str();
        return status;
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path) << text << "\n";
    }

    QTemporaryDir dir;
    std::string root;
};

}  // namespace

// No temporary file of the port list is left in `folder`.
bool noTemporaryFile(const std::string& folder) {
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind("ConfigQlg.ini.", 0) == 0) return false;
    return true;
}

class AdapterPortsTest : public QObject {
    Q_OBJECT

private slots:
    // The kernel numbered the adapters in the order they came up; the list follows the hub
    // sockets. A Prolific adapter is shown but not listed; an adapter with two by-path links
    // (udev's usb- and usbv2- forms) is listed once.
    void adaptersAreListedByTheirUsbPathInTextOrder() {
        FakeSystem sys;
        fs::create_directories(sys.app());
        sys.add("ttyUSB0", "1.3", "0403", FakeSystem::ByPath("1.3"));
        sys.add("ttyUSB1", "1.2", "10c4", FakeSystem::ByPath("1.2"));
        sys.add("ttyUSB2", "1.1", "0403", FakeSystem::ByPath("1.1"));
        sys.add("ttyUSB3", "1.4", "067b", FakeSystem::ByPath("1.4"));
        sys.link("by-path", "pci-0000:00:14.0-usbv2-0:1.3:1.0-port0", "ttyUSB0");
        std::string shown;
        QCOMPARE(sys.run(shown), 0);
        const std::string byPath = sys.dev() + "/serial/by-path/";
        const std::vector<std::string> expected = {
            "DEV1=" + byPath + FakeSystem::ByPath("1.1"),
            "DEV2=" + byPath + FakeSystem::ByPath("1.2"),
            "DEV3=" + byPath + FakeSystem::ByPath("1.3"),
        };
        QCOMPARE(sys.portLines(), expected);
        const QString text = QString::fromStdString(shown);
        QVERIFY2(text.contains("with 3 adapters"), qPrintable(text));
        QVERIFY2(text.contains(QString::fromStdString("C1  " + expected[0] + "  (ttyUSB2, FTDI 0403)")),
                 qPrintable(text));
        QVERIFY2(text.contains("(ttyUSB1, Silicon Labs 10C4)"), qPrintable(text));
        QVERIFY2(text.contains(QString::fromStdString("Not listed: " + byPath + FakeSystem::ByPath("1.4"))),
                 qPrintable(text));
        QVERIFY(noTemporaryFile(sys.app()));
    }

    // An adapter without a by-path name keeps its by-id name; the others keep their USB path.
    void anAdapterWithoutUsbPathIsNamedById() {
        FakeSystem sys;
        fs::create_directories(sys.app());
        const std::string id = "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
        sys.add("ttyUSB0", "1.2", "0403", FakeSystem::ByPath("1.2"),
                "usb-FTDI_FT232R_USB_UART_A1-if00-port0");
        sys.add("ttyUSB1", "1.1", "0403", "", id);
        std::string shown;
        QCOMPARE(sys.run(shown), 0);
        const std::vector<std::string> expected = {
            "DEV1=" + sys.dev() + "/serial/by-id/" + id,
            "DEV2=" + sys.dev() + "/serial/by-path/" + FakeSystem::ByPath("1.2"),
        };
        QCOMPARE(sys.portLines(), expected);
        QVERIFY2(QString::fromStdString(shown).contains("named by id"), shown.c_str());
    }

    // Without a supported adapter nothing is written: a port list that names no port would
    // leave the program with no channel at all.
    void withoutAdaptersTheFileIsLeftAsItWas() {
        FakeSystem sys;
        fs::create_directories(sys.app());
        FakeSystem::Write(sys.app() + "/ConfigQlg.ini", "[Connection]\nDEV1=/dev/ttyUSB7");
        std::string shown;
        QCOMPARE(sys.run(shown), 1);  // no /dev/serial/by-path at all
        sys.add("ttyACM0", "1.1", "2341", FakeSystem::ByPath("1.1"));
        QCOMPARE(sys.run(shown), 1);
        QCOMPARE(sys.portLines(), std::vector<std::string>{"DEV1=/dev/ttyUSB7"});
        QVERIFY2(QString::fromStdString(shown).contains("No FTDI or Silicon Labs"), shown.c_str());
    }

    // The file is replaced whole or not at all.
    void aFileThatCannotBeReplacedIsReported() {
        FakeSystem sys;
        fs::create_directories(sys.app() + "/ConfigQlg.ini");  // a folder in the way
        sys.add("ttyUSB0", "1.1", "0403", FakeSystem::ByPath("1.1"));
        std::string shown;
        QCOMPARE(sys.run(shown), 2);
        QVERIFY2(QString::fromStdString(shown).contains("Cannot write the port list"), shown.c_str());
        QVERIFY(fs::is_directory(sys.app() + "/ConfigQlg.ini"));
        QVERIFY(noTemporaryFile(sys.app()));
    }
};

QUILOR_PLATFORM_TEST_MAIN(AdapterPortsTest)
#include "adapter_ports_test.moc"
