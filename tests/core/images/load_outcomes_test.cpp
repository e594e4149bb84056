// What a load leaves behind when it does not go as planned: line errors answered OK or Abort,
// files that cannot be opened, and a second load without choosing the chip again.
#include <gtest/gtest.h>

#include "core/bench/bench.h"
#include "core/bench/errors.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/fakes.h"
#include "core/images/image_test_util.h"
#include "core/images/object_files.h"
#include "core/images/views.h"

namespace quilor::test {
namespace {

// Three data records of four bytes, the second with a wrong checksum.
constexpr const char* kBadSecondLine =
    ":0400000001020304F2\r\n:04000400050607080E\r\n:0400080009101112B8\r\n:00000001FF\r\n";

TEST(LoadOutcome, LineErrorsAnsweredOkOrAbort) {
    for (bool answerOk : {true, false}) {
        SCOPED_TRACE(answerOk ? "OK" : "Abort");
        BenchFixture f;
        SelectChip(f.b(), Plain8051Chip());
        f.op.answerOk = answerOk;
        const std::string path = f.dir.file("bad.hex").string();
        WriteText(path, kBadSecondLine);
        const ReadOutcome r = LoadMainObjectFile(f.b(), path);
        EXPECT_EQ(r.errorLines, 1);
        EXPECT_EQ(r.aborted, !answerOk);
        EXPECT_EQ(r.abortLine, answerOk ? 0 : 2);
        EXPECT_EQ(f.b().img.MainBuffer[8], answerOk ? 0x09 : 0x00)
            << "the third record is read after OK only";
    }
    BenchFixture f;
    SelectChip(f.b(), Plain8051Chip());
    const std::string good = f.dir.file("good.s19").string();
    WriteText(good, "S107000001020304EE\r\nS9030000FC\r\n");
    const ReadOutcome r = LoadMainObjectFile(f.b(), good);
    EXPECT_EQ(r.errorLines, 0);
    EXPECT_FALSE(r.aborted);
}

// Binary, HEX and OPF alike: a file that cannot be opened is said so, and the images, ImageLoaded,
// the file name and the checksums stay as the last load left them.
TEST(LoadOutcome, MainFileThatCannotBeOpenedChangesNothing) {
    BenchFixture f;
    SelectChip(f.b(), Plain8051Chip());
    const std::string first = f.dir.file("first.bin").string();
    WriteBytes(first, {0x11, 0x22, 0x33});
    LoadMainObjectFile(f.b(), first);
    const uint32_t checksum = f.b().img.FileChecksum;
    for (const std::string name : {"missing.bin", "missing.hex", "missing.opf", "missing", ""}) {
        SCOPED_TRACE(name);
        const std::string path = f.dir.file(name).string();  // "" names the folder itself
        f.op.memo.clear();
        try {
            LoadMainObjectFile(f.b(), path);
            ADD_FAILURE() << "no error";
        } catch (const CoreError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot open file \"" + path + "\".");
        }
        EXPECT_TRUE(f.op.memo.empty()) << f.op.memo.front();
        EXPECT_TRUE(f.b().ImageLoaded);
        EXPECT_EQ(f.b().ObjectFilePath, first);
        EXPECT_EQ(f.b().img.MainBuffer[1], 0x22);
        EXPECT_EQ(f.b().img.FileEndAddress, 2u);
        EXPECT_EQ(f.b().img.FileChecksum, checksum);
    }

    BenchFixture fresh;
    SelectChip(fresh.b(), Plain8051Chip());
    EXPECT_THROW(LoadMainObjectFile(fresh.b(), fresh.dir.file("none.bin").string()), CoreError);
    EXPECT_FALSE(fresh.b().ImageLoaded) << "nothing was loaded";
}

TEST(LoadOutcome, EepAndCustomerFilesThatCannotBeOpenedChangeNothing) {
    BenchFixture f;
    ChipDescriptor d = Plain8051Chip();
    d.eepSize = 256;
    SelectChip(f.b(), d);
    f.b().img.EepBuffer.fill(0x5A);
    f.b().img.CustomerBuffer.fill(0xC5);
    f.b().settings.CheckBoxEep = false;
    f.b().img.EepFileChecksum = 77;

    const std::string eep = f.dir.file("none.bin").string();
    EXPECT_THROW(LoadEepFile(f.b(), eep), CoreError);
    EXPECT_THROW(LoadDataFromFile1Click(f.b(), ViewPage::EepData, f.dir.file("none.hex").string()),
                 CoreError);
    EXPECT_THROW(LoadDataFromFile1Click(f.b(), ViewPage::CustomerBlock, eep), CoreError);
    EXPECT_FALSE(f.b().settings.CheckBoxEep);
    EXPECT_EQ(f.b().img.EepFileChecksum, 77u);
    EXPECT_EQ(std::count(f.b().img.EepBuffer.begin(), f.b().img.EepBuffer.end(), 0x5A), 4096);
    EXPECT_EQ(std::count(f.b().img.CustomerBuffer.begin(), f.b().img.CustomerBuffer.end(), 0xC5), 4096);
    EXPECT_TRUE(f.op.views.empty());

    // An unknown extension is still only a memo line: nothing is opened.
    LoadEepFile(f.b(), f.dir.file("none.txt").string());
    EXPECT_TRUE(f.op.hasLineContaining("无效的文件格式!"));
}

// SH79F168: a 64-byte customer block at the top of its 32 KiB flash. The first load leaves
// TargetEndAddress at the rounded data end (0x0FFF); the second load must still take the block
// from 0x7FC0..0x7FFF.
TEST(LoadOutcome, SecondLoadTakesTheCustomerBlockFromTheTopOfTheFlash) {
    BenchFixture f;
    const auto series = FindSeriesOfChip("SH79F168");
    ASSERT_TRUE(series.has_value());
    ApplyChip(f.b(), *series, "SH79F168");
    ASSERT_TRUE(f.b().chip.d.customerAtEndOfFlash());
    ASSERT_EQ(f.b().chip.d.romSize, 32768u);

    auto image = [&](uint8_t id) {
        std::vector<uint8_t> main(32768, 0x00);
        main[0] = 0x02;
        for (int i = 0; i < 4; ++i) main[0x7FC0 + static_cast<size_t>(i)] = static_cast<uint8_t>(id + i);
        main[0x7FFF] = id;
        return main;
    };
    const std::string one = f.dir.file("one.bin").string();
    const std::string two = f.dir.file("two.bin").string();
    WriteBytes(one, image(0xA1));
    WriteBytes(two, image(0xB1));

    LoadMainObjectFile(f.b(), one);
    EXPECT_EQ(f.b().settings.CustIDEdit, "0xA4A3A2A1");
    EXPECT_EQ(f.b().img.TargetEndAddress, 0x0FFFu);

    LoadMainObjectFile(f.b(), two);
    const auto& c = f.b().img.CustomerBuffer;
    EXPECT_EQ(f.b().settings.CustIDEdit, "0xB4B3B2B1");
    EXPECT_EQ(c[0], 0xB1);
    EXPECT_EQ(c[63], 0xB1);
}

}  // namespace
}  // namespace quilor::test
