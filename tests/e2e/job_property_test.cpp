// Jobs the program's own writer made, one value changed and the container's sum repaired, sent to
// a simulated unit by the unattended download: either the program refuses the file (status 2, and
// nothing reaches the unit), or it reports success and the unit holds exactly the job the load
// showed: its main data, EEP data and customer block give the checksums the program printed for
// the file. The unit itself refuses a control block whose chip values match no chip it knows,
// and such a finding fails the test. The checksums and the dump layout are restated here.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <functional>
#include <iterator>
#include <tuple>

#include "core/jobs/container_codec.h"
#include "harness.h"

namespace quilor::e2e {
namespace {

using test::Container;
using test::FileBytes;

struct ChipCase {
    const char* name;
    uint16_t customerTransferSize;  // the customer bytes the "all data" sums cover
    size_t fileBytes;               // of the object file; EEP data follows a 32 KiB ROM in it
    bool arm;
};
void PrintTo(const ChipCase& c, std::ostream* os) { *os << c.name; }

const ChipCase kChips[] = {
    {"SH79F3283", 256, 0x8000 + 0x800, false},  // 8051-class with EEP data and a secure code
    {"SH77P1651", 128, 0x1800, false},          // OTP
    {"SH32F205P", 1024, 0x1800, true},          // ARM-class: option block, flash driver, blank EEP
};

uint16_t Crc16(uint16_t v, const uint8_t* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const bool low = (v & 1) != 0;
        v = static_cast<uint16_t>((v >> 1) ^ p[i] ^ (low ? 0x4A12 : 0));
    }
    return v;
}
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

void SetName(Container& k, const std::string& name) {
    for (size_t i = 0; i < 20; ++i) k.head[24 + i] = i < name.size() ? static_cast<uint8_t>(name[i]) ^ 0xF9 : 0;
}
void Put32At(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

struct Change {
    const char* name;
    std::function<void(Container&)> apply;
};

// Values of every kind: fixed by the catalogue, derived by the program, and the operator's own.
const Change kChanges[] = {
    {"HeaderChipClass", [](Container& k) { k.head[168] = 0xFE; }},
    {"HeaderFamily", [](Container& k) { k.head[169] ^= 0x01; }},
    {"HeaderCustomerTransferSize", [](Container& k) { test::Put16(&k.head[264], 0xFFFE); }},
    {"HeaderEepStart", [](Container& k) { test::Put32(k.head, 284, 0x100000); }},
    {"ChipNameOfAnotherChip", [](Container& k) { SetName(k, "SH68F83"); }},
    {"StoredEepStart", [](Container& k) { Put32At(k.ControlBlock() + 24, 0x100000); }},
    {"StoredModeChipBit", [](Container& k) { k.ControlBlock()[11] ^= 0x10; }},
    {"StoredSecureCodeFlag", [](Container& k) { k.ControlBlock()[28] ^= 0x01; }},
    {"CustomerSum", [](Container& k) { k.jobHeader[1024 + 4] ^= 0x01; }},
    {"CustomerSecureCode", [](Container& k) { k.jobHeader[1024 + 27] ^= 0x5A; }},
    {"MainDataByte", [](Container& k) { k.main[0x10] ^= 0x01; }},
    // The operator's values: the job goes, with them.
    {"StoredCountLimit", [](Container& k) { Put32At(k.ControlBlock() + 96, 1234); }},
    {"StoredTckSpeed", [](Container& k) { k.ControlBlock()[54] = 20; }},
    {"CustomerId", [](Container& k) { k.jobHeader[1024 + 1] ^= 0x24; }},
    {"ObjectFileName", [](Container& k) { k.head[44] ^= 0x01; }},
};

// A chip and a half of the changes (each test stays short, also in a sanitizer build).
using JobPropertyCase = std::tuple<ChipCase, int>;

class JobProperty : public ::testing::TestWithParam<JobPropertyCase> {
protected:
    void SetUp() override {
        if (!PtysAvailable()) GTEST_SKIP() << "pseudo-terminals cannot be opened on this machine";
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(MakeDrivers(dir.path()));
    }
    QString file(const QString& name) const { return dir.path() + "/" + name; }

    std::vector<uint8_t> Dump(SimProcess& sim) {
        const QString path = file(QString("unit-%1.job").arg(++dumps_));
        sim.control(QString("dump 1 %1").arg(path));
        QDeadlineTimer deadline(5000);
        while (!QFile::exists(path) && !deadline.hasExpired()) QThread::msleep(20);
        return ReadAll(path);
    }

    QTemporaryDir dir;
    int dumps_ = 0;
};

// The last "0x...." of a printed line that contains `label`.
bool PrintedValue(const RunResult& r, const QString& label, uint32_t& value) {
    static const QRegularExpression hex("0x([0-9A-F]+)");
    for (auto it = r.lines.crbegin(); it != r.lines.crend(); ++it) {
        if (!it->contains(label)) continue;
        const QRegularExpressionMatch m = hex.match(*it, it->indexOf(label));
        if (!m.hasMatch()) return false;
        value = m.captured(1).toUInt(nullptr, 16);
        return true;
    }
    return false;
}

// Catches a job that reaches a unit other than the load showed it (sums of other data, values a
// unit would program by but no chip has), and a load that refuses a job yet sends part of it.
TEST_P(JobProperty, ARefusedJobReachesNoUnitAndAnAcceptedOneIsHeldAsShown) {
    const ChipCase& chip = std::get<0>(GetParam());
    const int half = std::get<1>(GetParam());
    SimProcess sim;
    ASSERT_TRUE(sim.start(1, dir.path()));
    WriteIntelHex(file("code.hex"), 0, Pattern(chip.fileBytes, 7));
    // A customer ID and a new secure code: bytes the program derives into the customer block.
    const QStringList save = {"--chip", chip.name, "--load", file("code.hex"), "--set", "CustIDEdit=0x12345678",
                              "--set", "EditNewC1=A5", "--save-project", file("job.ptv")};
    const RunResult saved = RunProgram(dir.path(), save);
    ASSERT_EQ(saved.exitCode, 0) << saved.dump();
    const Container original = Container::Split(ReadAll(file("job.ptv")), false);

    int refused = 0, accepted = 0;
    const size_t count = std::size(kChanges);
    for (size_t i = half == 0 ? 0 : count / 2; i < (half == 0 ? count / 2 : count); ++i) {
        const Change& change = kChanges[i];
        SCOPED_TRACE(change.name);
        Container k = original;
        change.apply(k);
        const FileBytes bytes = k.Join();
        ASSERT_NE(bytes, original.Join()) << "the change changes the file";
        QFile out(file("changed.ptv"));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        out.close();

        const std::vector<uint8_t> before = Dump(sim);
        const RunResult r = RunProgram(dir.path(), {file("changed.ptv"), "OFF"});
        ASSERT_TRUE(r.finished) << r.dump();
        if (r.exitCode == 2) {
            ++refused;
            EXPECT_FALSE(r.has("Start Data Download")) << r.dump();
            EXPECT_EQ(Dump(sim), before) << "a refused job changed what the unit holds";
            continue;
        }
        ASSERT_EQ(r.exitCode, 0) << r.dump();
        ++accepted;
        uint32_t chipCrc = 0, allCrc = 0;
        ASSERT_TRUE(PrintedValue(r, "芯片 CRC CheckSum = ", chipCrc)) << r.dump();
        ASSERT_TRUE(PrintedValue(r, "芯片所有数据CRC16 CheckSum = ", allCrc)) << r.dump();

        // The unit's job (the simulator's dump): 8 bytes, the control block (128), the names
        // (64), the image sums (10), the option block excerpt (108), the customer block (1024),
        // the main data received, then the EEP data when it was sent.
        const std::vector<uint8_t> held = Dump(sim);
        ASSERT_GT(held.size(), 8u + 128 + 64 + 10 + 108 + 1024) << "the unit holds a job";
        // Bytes 6 and 7 of the dump say whether the EEP data (4096 bytes) and the driver head
        // (2048) follow the main data.
        const uint8_t* cb = held.data() + 8;
        const uint8_t* option = cb + 128 + 64 + 10;
        const uint8_t* customer = option + 108;
        const size_t mainAt = 8u + 128 + 64 + 10 + 108 + 1024;
        const size_t eepAt = held.size() - (held[7] ? 2048 : 0) - (held[6] ? 4096 : 0);
        const size_t actual = Le32(cb + 48);
        const uint16_t eepSize = static_cast<uint16_t>(cb[22] | (cb[23] << 8));
        ASSERT_LE(mainAt + actual, eepAt) << "the unit holds the used main data";
        const uint16_t mainCrc = Crc16(0, held.data() + mainAt, actual);
        EXPECT_EQ(mainCrc, chipCrc) << "the unit's main data is not the data the load showed";
        uint16_t all = mainCrc;
        if (eepSize > 0) {
            // A job that does not write the EEPROM sends no EEP data: its EEP image is blank.
            const std::vector<uint8_t> blank(eepSize, 0);
            EXPECT_EQ(held[6] != 0, (cb[28] & 0x04) != 0) << "EEP data sent exactly when the job writes it";
            all = Crc16(all, held[6] ? held.data() + eepAt : blank.data(), eepSize);
        }
        all = Crc16(all, customer, chip.customerTransferSize);
        if (chip.arm) {
            std::vector<uint8_t> block(1024, 0);
            std::copy_n(option, 108, block.begin());
            all = Crc16(all, block.data(), block.size());
        }
        EXPECT_EQ(all, allCrc) << "the unit's EEP, customer or option data is not what the load showed";
    }
    EXPECT_GT(refused + accepted, 0);
}

INSTANTIATE_TEST_SUITE_P(Chips, JobProperty, ::testing::Combine(::testing::ValuesIn(kChips), ::testing::Values(0, 1)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    (std::get<1>(info.param) == 0 ? "first" : "second") + "Half";
                         });

}  // namespace
}  // namespace quilor::e2e
