// Reader and writer choice, the binary reader, the main load routine end to end, the EEP load,
// the save commands and the grid pop-up commands.
#include "core/images/object_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/bench/errors.h"
#include "core/fakes.h"
#include "core/images/image_test_util.h"
#include "core/images/views.h"

namespace quilor::test {
namespace {

std::string Info(const std::string& text) { return "> 14:05:09 " + text; }

TEST(ReaderChoice, ByExtension) {
    struct Case {
        const char* path;
        ObjectFormat main;
        ObjectFormat eep;
    } cases[] = {
        {"a.hex", ObjectFormat::IntelHex, ObjectFormat::IntelHex},
        {"A.HEX", ObjectFormat::IntelHex, ObjectFormat::IntelHex},
        {"a.hexa", ObjectFormat::IntelHex, ObjectFormat::IntelHex},  // only three characters count
        {"a.bin", ObjectFormat::Binary, ObjectFormat::Binary},
        {"a.opf", ObjectFormat::Opf, ObjectFormat::Invalid},
        {"a.s19", ObjectFormat::SRecord, ObjectFormat::SRecord},
        {"a.S10", ObjectFormat::SRecord, ObjectFormat::SRecord},
        {"a.S28", ObjectFormat::SRecord, ObjectFormat::SRecord},
        {"a.s37", ObjectFormat::SRecord, ObjectFormat::SRecord},
        {"firmware.srec", ObjectFormat::SRecord, ObjectFormat::SRecord},
        {"a.MOT", ObjectFormat::SRecord, ObjectFormat::SRecord},
        {"a.s280", ObjectFormat::Binary, ObjectFormat::Invalid},  // the whole extension counts here
        {"a.sre", ObjectFormat::Binary, ObjectFormat::Invalid},
        {"a.s1", ObjectFormat::Binary, ObjectFormat::Invalid},
        {"a.s1x", ObjectFormat::Binary, ObjectFormat::Invalid},
        {"a.txt", ObjectFormat::Binary, ObjectFormat::Invalid},
        {"a", ObjectFormat::Binary, ObjectFormat::Binary},
        {"/x.hex/a", ObjectFormat::Binary, ObjectFormat::Binary},  // a dot in a folder name is no extension
        {"C:\\x.hex\\a", ObjectFormat::Binary, ObjectFormat::Binary},
        {"/x/a.b.hex", ObjectFormat::IntelHex, ObjectFormat::IntelHex},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MainReaderForPath(c.path), c.main) << c.path;
        EXPECT_EQ(EepReaderForPath(c.path), c.eep) << c.path;
    }
}

TEST(WriterChoice, ByFilterAndByExtension) {
    EXPECT_EQ(WriterForFilter(1), ObjectFormat::Binary);
    EXPECT_EQ(WriterForFilter(2), ObjectFormat::IntelHex);
    EXPECT_EQ(WriterForFilter(3), ObjectFormat::SRecord);
    EXPECT_EQ(WriterForFilter(0), ObjectFormat::Binary);
    EXPECT_EQ(WriterForFilter(4), ObjectFormat::Binary);
    struct Case {
        const char* path;
        ObjectFormat format;
    } cases[] = {{"o.hex", ObjectFormat::IntelHex}, {"o.HEX", ObjectFormat::IntelHex},
                 {"o.s19", ObjectFormat::SRecord},  {"o.S28", ObjectFormat::SRecord},
                 {"o.s37", ObjectFormat::SRecord},  {"o.srec", ObjectFormat::SRecord},
                 {"o.mot", ObjectFormat::SRecord},  {"o.bin", ObjectFormat::Binary},
                 {"o.hexa", ObjectFormat::Binary},  {"o", ObjectFormat::Binary},
                 {"o.txt", ObjectFormat::Binary}};
    for (const Case& c : cases) EXPECT_EQ(WriterForExtension(c.path), c.format) << c.path;
}

TEST(BinaryReader, ClampsToTheImageAndReportsTheLastOffset) {
    std::vector<uint8_t> eep(4096 + 8, 0xEE);  // 8 guard bytes behind a 4096-byte image
    uint32_t last = 0, checksum = 5;
    ReadBinaryFile(DataFile("long_eep.bin"), ImageRef{eep.data(), 4096}, last, checksum);
    const std::vector<uint8_t> file = ReadBytes(DataFile("long_eep.bin"));
    EXPECT_TRUE(std::equal(eep.begin(), eep.begin() + 4096, file.begin()));
    for (size_t i = 4096; i < eep.size(); ++i) EXPECT_EQ(eep[i], 0xEE);
    EXPECT_EQ(last, 4095u);
    EXPECT_EQ(checksum, 5 + ByteSum(file, 0, 4095));

    uint32_t limit = 511;
    std::vector<uint8_t> customer(4096, 0);
    ReadBinaryFileLimited(DataFile("long_eep.bin"), Ref(customer), limit);
    EXPECT_EQ(limit, 510u);
    EXPECT_EQ(customer[510], file[510]);
    EXPECT_EQ(customer[511], 0);

    // A file that cannot be opened stores nothing, reports nothing and gives the last offset -1.
    last = 7;
    checksum = 0;
    ReadBinaryFile("/nonexistent/x.bin", Ref(customer), last, checksum);
    EXPECT_EQ(last, 0xFFFFFFFFu);
    EXPECT_EQ(checksum, 0u);
}

TEST(LoadCommand, RefusedWithoutAChipAndFilterByChip) {
    BenchFixture f;
    EXPECT_FALSE(SpdBtnOpenCheck(f.b()));
    EXPECT_EQ(f.op.infoBoxes, std::vector<std::string>{"请选择并确认芯片型号！"});
    SelectChip(f.b(), Plain8051Chip());
    EXPECT_TRUE(SpdBtnOpenCheck(f.b()));
    EXPECT_EQ(f.op.infoBoxes.size(), 1u);
    EXPECT_EQ(OpenDialogFilterIndex(f.b()), 5);
    f.b().chip.d.hasPasswordRows = true;
    EXPECT_EQ(OpenDialogFilterIndex(f.b()), 2);
}

// A chip whose customer block is the top of its flash (as SH79F082: 8128 bytes, 64-byte block).
TEST(MainLoad, CustomerBlockAtTheEndOfTheFlash) {
    BenchFixture f;
    ChipDescriptor d = Plain8051Chip();
    d.familyCode = 0x00;
    d.romSize = 8128;
    d.customerBlockSize = 64;
    d.customerTransferSize = 64;
    d.customerBlockAddress = 0x1F80;
    d.layoutFlags = 0x01;
    SelectChip(f.b(), d);
    f.b().img.MainBuffer[0x5000] = 0x99;  // stale data of an earlier load

    std::vector<uint8_t> image(0x2000, 0);
    const std::vector<uint8_t> code = PatternBytes(0x1234, 3);
    std::copy(code.begin(), code.end(), image.begin());
    image[0x1233] = 0x5A;  // the last data byte is not blank
    const uint8_t block[10] = {0x78, 0x56, 0x34, 0x12, 0, 0, 0xA1, 0xB2, 0xC3, 0xD4};
    std::copy(std::begin(block), std::end(block), image.begin() + 0x1F80);
    const std::string path = f.dir.file("prog.hex").string();
    WriteIntelHexFile(path, Ref(image), 0, 0x1FBF);

    LoadMainObjectFile(f.b(), path);
    const Images& img = f.b().img;
    EXPECT_TRUE(f.op.okAbortBoxes.empty());
    EXPECT_TRUE(f.b().ImageLoaded);
    EXPECT_EQ(f.b().ObjectFilePath, path);
    EXPECT_EQ(f.b().ObjectFileName, "prog.hex");
    EXPECT_EQ(f.op.panels[2], path);
    EXPECT_EQ(img.MainBuffer[0x5000], 0x00);
    EXPECT_EQ(img.FileStartAddress, 0u);
    EXPECT_EQ(img.FileEndAddress, 0x1FBFu);
    EXPECT_EQ(img.FileChecksum, ByteSum(image, 0, 0x1FBF));
    // The block as the file holds it, but for the accumulated checksum the program derives into
    // bytes 4..5 (0xF3FB, below), as a save and a download send it.
    const uint8_t shown[10] = {0x78, 0x56, 0x34, 0x12, 0xFB, 0xF3, 0xA1, 0xB2, 0xC3, 0xD4};
    EXPECT_TRUE(std::equal(std::begin(shown), std::end(shown), img.CustomerBuffer.begin()));
    EXPECT_EQ(f.b().settings.CustIDEdit, "0x12345678");
    EXPECT_EQ(f.b().settings.EditOption, "0xD4C3B2A1");
    // The customer block is not data: 0x1234 bytes round up to 0x1300.
    EXPECT_EQ(img.ActualDataSize, 0x1300u);
    EXPECT_EQ(img.DataSizeKiB, 5);
    EXPECT_EQ(img.TargetEndAddress, 0x13FFu);
    EXPECT_EQ(img.ChipChecksum32, ByteSum(image, 0, 0x12FF));
    EXPECT_EQ(GridRowCount(f.b(), Grid::Main), 1 + 0x140 + 4);

    // The checksums are pinned (computed outside the program): the main sums over 0..0x12FF, the
    // all-data totals continued over the 64-byte customer block as shown.
    const auto& m = f.op.memo;
    auto at = [&](const std::string& line) {
        const auto it = std::find(m.begin(), m.end(), line);
        EXPECT_NE(it, m.end()) << "no line \"" << line << "\"";
        return it - m.begin();
    };
    EXPECT_EQ(m.front(), Info("Object File of " + path + " is loaded."));
    EXPECT_LT(at(Info("目标文件首地址 = 0x0000.")), at(Info("目标文件尾地址 = 0x1FBF.")));
    EXPECT_LT(at(Info("目标文件尾地址 = 0x1FBF.")), at("> Actual Chip Data Size is 0x1300(4864)Bytes."));
    EXPECT_LT(at("> Actual Chip Data Size is 0x1300(4864)Bytes."), at(Info("芯片 ACC CheckSum = 0xF3FB")));
    EXPECT_LT(at(Info("芯片 ACC CheckSum = 0xF3FB")), at(Info("芯片 CRC CheckSum = 0x6CB5")));
    EXPECT_LT(at(Info("Chip Option Set is : 0xD4C3B2A1")), at(Info("芯片所有数据CRC16 CheckSum = 0x70FE")));
    EXPECT_EQ(at(Info("芯片所有数据ACC32 CheckSum = 0x0008F9E7")), static_cast<long>(m.size()) - 1);
}

// A chip whose EEP data follows the ROM data in the object file (as SH79F3283: 32 KiB, 2 KiB EEP).
TEST(MainLoad, EepDataAfterTheRom) {
    BenchFixture f;
    ChipDescriptor d = Plain8051Chip();
    d.familyCode = 0x20;
    d.romSize = 32768;
    d.eepSize = 2048;
    d.layoutFlags = 0x08;
    SelectChip(f.b(), d);

    std::vector<uint8_t> file(32768 + 2048, 0);
    const std::vector<uint8_t> code = PatternBytes(0x1000, 5);
    const std::vector<uint8_t> eep = PatternBytes(2048, 6);
    std::copy(code.begin(), code.end(), file.begin());
    std::copy(eep.begin(), eep.end(), file.begin() + 32768);
    file[0x0FFF] = 0x5A;  // the last ROM data byte is not blank
    const std::string path = f.dir.file("prog.bin").string();
    WriteBytes(path, file);

    for (int load = 0; load < 2; ++load) {  // the second load follows the first without a new chip choice
        LoadMainObjectFile(f.b(), path);
        const Images& img = f.b().img;
        EXPECT_TRUE(std::equal(eep.begin(), eep.end(), img.EepBuffer.begin())) << load;
        EXPECT_EQ(img.FileEndAddress, 32768u + 2048 - 1) << load;
        EXPECT_EQ(img.FileChecksum, ByteSum(file, 0, file.size() - 1)) << load;
        EXPECT_EQ(img.ActualDataSize, 0x1000u) << load;
        EXPECT_EQ(img.TargetEndAddress, 0x0FFFu) << load;
        EXPECT_TRUE(f.b().settings.CheckBoxEep) << load;
        EXPECT_EQ(GridRowCount(f.b(), Grid::Eep), 1 + 128) << load;
    }
}

TEST(MainLoad, OnlyAnEndRecordShowsTheStartValues) {
    BenchFixture f;
    SelectChip(f.b(), Plain8051Chip());
    const std::string path = f.dir.file("empty.hex").string();
    WriteText(path, ":00000001FF\r\n");
    LoadMainObjectFile(f.b(), path);
    EXPECT_EQ(f.b().img.FileStartAddress, 0xFFFFFFFFu);
    EXPECT_EQ(f.b().img.FileEndAddress, 0u);
    EXPECT_TRUE(f.op.hasLineContaining("目标文件首地址 = 0xFFFFFFFF."));
}

// ".S28" (like ".s37", ".srec" and ".mot") is read as S-records, not as the bytes of its text.
TEST(MainLoad, S28FileIsReadAsSRecords) {
    BenchFixture f;
    SelectChip(f.b(), Plain8051Chip());
    const std::string path = f.dir.file("prog.S28").string();
    WriteText(path, "S208000100112233444C\r\nS804000000FB\r\n");
    LoadMainObjectFile(f.b(), path);
    EXPECT_EQ(f.b().img.MainBuffer[0], 0x00);
    EXPECT_EQ(f.b().img.MainBuffer[0x100], 0x11);
    EXPECT_EQ(f.b().img.MainBuffer[0x103], 0x44);
    EXPECT_EQ(f.b().img.FileStartAddress, 0x100u);
    EXPECT_EQ(f.b().img.FileEndAddress, 0x103u);
    EXPECT_TRUE(f.op.okAbortBoxes.empty());
}

TEST(MainLoad, TextFileThatCannotBeOpenedEndsTheLoad) {
    BenchFixture f;
    SelectChip(f.b(), Plain8051Chip());
    const std::string path = f.dir.file("missing.hex").string();
    try {
        LoadMainObjectFile(f.b(), path);
        FAIL() << "no error";
    } catch (const CoreError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
    EXPECT_FALSE(f.op.hasLineContaining("目标文件首地址"));
    EXPECT_FALSE(f.op.hasLineContaining("CheckSum"));
}

TEST(EepLoad, OverwritesWithoutClearingAndRefusesUnknownExtensions) {
    BenchFixture f;
    ChipDescriptor d = Plain8051Chip();
    d.eepSize = 512;
    d.eepStartAddress = 0x1234;
    SelectChip(f.b(), d);
    auto& img = f.b().img;
    img.EepBuffer.fill(0x00);
    img.EepBuffer[100] = 0x64;
    img.EepFileChecksum = 1000;
    const std::string hex = f.dir.file("e.hex").string();
    WriteText(hex, ":020000001122CB\r\n:00000001FF\r\n");

    LoadEepFile(f.b(), hex);
    EXPECT_EQ(f.b().chip.d.eepStartAddress, 0u);  // the display base of 8051-class chips
    EXPECT_EQ(img.EepBuffer[0], 0x11);
    EXPECT_EQ(img.EepBuffer[1], 0x22);
    EXPECT_EQ(img.EepBuffer[100], 0x64);
    EXPECT_EQ(img.EepFileChecksum, 1000u + 0x33);
    EXPECT_TRUE(f.b().settings.CheckBoxEep);

    const std::string txt = f.dir.file("e.txt").string();
    WriteText(txt, "xyz");
    f.op.views.clear();
    LoadEepFile(f.b(), txt);
    EXPECT_TRUE(f.op.hasLineContaining("无效的文件格式!"));
    EXPECT_EQ(img.EepBuffer[0], 0x11);
    EXPECT_NE(std::find(f.op.views.begin(), f.op.views.end(), View::EepGrid), f.op.views.end());

    // A binary EEP file longer than the EEP image: the image is filled, nothing beyond it.
    LoadEepFile(f.b(), DataFile("long_eep.bin"));
    const std::vector<uint8_t> file = ReadBytes(DataFile("long_eep.bin"));
    EXPECT_TRUE(std::equal(img.EepBuffer.begin(), img.EepBuffer.end(), file.begin()));
}

TEST(SaveCommands, MemoLineThenTheChosenWriter) {
    BenchFixture f;
    ChipDescriptor d = Plain8051Chip();
    d.eepSize = 0;
    SelectChip(f.b(), d);
    auto& img = f.b().img;
    img.TargetStartAddress = 0x10;
    img.TargetEndAddress = 0x2F;
    for (int i = 0; i < 0x40; ++i) img.MainBuffer[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    img.ReadBuffer[0x10] = 0xAB;

    const std::string bin = f.dir.file("m.bin").string();
    SaveMainImage(f.b(), bin, 1);
    EXPECT_EQ(f.op.memo.back(), Info("Main Buffer has save to File of " + bin + "."));
    const std::vector<uint8_t> saved = ReadBytes(bin);
    ASSERT_EQ(saved.size(), 0x20u);
    EXPECT_EQ(saved[0], 0x10);

    const std::string hex = f.dir.file("m.out").string();
    SaveMainImage(f.b(), hex, 2);
    EXPECT_EQ(ReadText(hex).substr(0, 9), ":10001000");
    SaveMainImage(f.b(), hex, 3);
    EXPECT_EQ(ReadText(hex).substr(0, 8), "S1230010");

    const std::string rd = f.dir.file("r.bin").string();
    SaveReadImage(f.b(), rd, 7);
    EXPECT_EQ(f.op.memo.back(), Info("Read Buffer has save to File of " + rd + "."));
    EXPECT_EQ(ReadBytes(rd).at(0), 0xAB);

    const std::string eep = f.dir.file("e.bin").string();
    SaveEepImage(f.b(), eep, 1);  // a chip without EEP: an empty file
    EXPECT_EQ(f.op.memo.back(), Info("EEP Buffer has save to File of " + eep + "."));
    EXPECT_TRUE(std::filesystem::exists(eep));
    EXPECT_TRUE(ReadBytes(eep).empty());

    const std::string bad = "/nonexistent/dir/m.hex";
    EXPECT_THROW(SaveMainImage(f.b(), bad, 2), CoreError);
    EXPECT_EQ(f.op.memo.back(), Info("Main Buffer has save to File of " + bad + "."));
}

// The pop-up loads the whole block (1024 bytes on ARM-class chips, else 512) and saves it whole,
// in the format of the chosen filter.
TEST(GridPopup, CustomerBlockLoadAndSaveWholeBlocks) {
    for (bool arm : {false, true}) {
        SCOPED_TRACE(arm ? "ARM" : "8051");
        BenchFixture f;
        ChipDescriptor d = Plain8051Chip();
        d.isArm = arm;
        d.customerBlockSize = arm ? 1024 : 256;
        SelectChip(f.b(), d);
        auto& cust = f.b().img.CustomerBuffer;
        cust.fill(0xEE);

        LoadDataFromFile1Click(f.b(), ViewPage::CustomerBlock, DataFile("long_eep.bin"));
        const std::vector<uint8_t> file = ReadBytes(DataFile("long_eep.bin"));
        const size_t block = arm ? 1024 : 512;
        EXPECT_TRUE(std::equal(cust.begin(), cust.begin() + static_cast<long>(block), file.begin()));
        EXPECT_EQ(cust[block], 0xEE);
        EXPECT_NE(std::find(f.op.views.begin(), f.op.views.end(), View::CustomerGrid), f.op.views.end());

        const std::string bin = f.dir.file("c.bin").string();
        SaveDataToFile1Click(f.b(), ViewPage::CustomerBlock, bin, 1);
        const std::vector<uint8_t> saved = ReadBytes(bin);
        ASSERT_EQ(saved.size(), block);
        EXPECT_TRUE(std::equal(saved.begin(), saved.end(), cust.begin()));

        // HEX chosen: Intel HEX records of the whole block, read back to the same bytes.
        const std::string hex = f.dir.file("c.hex").string();
        SaveDataToFile1Click(f.b(), ViewPage::CustomerBlock, hex, 2);
        EXPECT_EQ(ReadText(hex).substr(0, 9), ":10000000");
        std::vector<uint8_t> back(4096, 0);
        uint32_t sum = 0, highest = 0, lowest = 0;
        ReadIntelHexFile(f.op, hex, Ref(back), sum, highest, lowest);
        EXPECT_EQ(highest, block - 1);
        EXPECT_TRUE(std::equal(back.begin(), back.begin() + static_cast<long>(block), cust.begin()));
        EXPECT_TRUE(f.op.okAbortBoxes.empty());
    }
}

// Catches a pop-up that saves HEX and S-records but loads every file as binary: the block it saved
// in each of its formats loads back as the bytes it saved, and nothing beyond the block changes.
TEST(GridPopup, CustomerBlockSavedInEachFormatLoadsBack) {
    const struct {
        const char* name;
        int filter;
    } formats[] = {{"c.bin", 1}, {"c.hex", 2}, {"c.s19", 3}};
    for (bool arm : {false, true}) {
        for (const auto& format : formats) {
            SCOPED_TRACE(std::string(arm ? "ARM " : "8051 ") + format.name);
            BenchFixture f;
            ChipDescriptor d = Plain8051Chip();
            d.isArm = arm;
            d.customerBlockSize = arm ? 1024 : 256;
            SelectChip(f.b(), d);
            auto& cust = f.b().img.CustomerBuffer;
            const size_t block = arm ? 1024 : 512;
            for (size_t i = 0; i < cust.size(); ++i) cust[i] = static_cast<uint8_t>(i * 7 + 3);
            const std::vector<uint8_t> saved(cust.begin(), cust.end());
            const std::string path = f.dir.file(format.name).string();
            SaveDataToFile1Click(f.b(), ViewPage::CustomerBlock, path, format.filter);

            cust.fill(0xEE);
            LoadDataFromFile1Click(f.b(), ViewPage::CustomerBlock, path);
            EXPECT_TRUE(std::equal(cust.begin(), cust.begin() + static_cast<long>(block), saved.begin()));
            EXPECT_EQ(cust[block], 0xEE);
            EXPECT_TRUE(f.op.okAbortBoxes.empty()) << "no line of the saved file is in error";
        }
    }
}

TEST(GridPopup, MainAndEepTabs) {
    BenchFixture f;
    ChipDescriptor d = Plain8051Chip();
    d.eepSize = 256;
    SelectChip(f.b(), d);
    const std::string out = f.dir.file("o.bin").string();

    // "Main Flash" without a loaded image saves the customer block.
    SaveDataToFile1Click(f.b(), ViewPage::MainFlash, out, 1);
    EXPECT_EQ(ReadBytes(out).size(), 512u);
    EXPECT_TRUE(f.op.memo.empty());

    const std::string hex = f.dir.file("p.hex").string();
    WriteText(hex, ":0100000011EE\r\n:00000001FF\r\n");
    LoadDataFromFile1Click(f.b(), ViewPage::MainFlash, hex);  // no chip check on this path
    EXPECT_TRUE(f.b().ImageLoaded);
    EXPECT_EQ(f.b().img.MainBuffer[0], 0x11);

    SaveDataToFile1Click(f.b(), ViewPage::MainFlash, out, 1);
    EXPECT_TRUE(f.op.hasLineContaining("Main Buffer has save to File of"));
    EXPECT_EQ(ReadBytes(out).size(), 0x1000u) << "one byte of data makes a job of 4 KiB";

    LoadDataFromFile1Click(f.b(), ViewPage::EepData, hex);
    EXPECT_EQ(f.b().img.EepBuffer[0], 0x11);
    SaveDataToFile1Click(f.b(), ViewPage::EepData, out, 1);
    EXPECT_EQ(ReadBytes(out).size(), 256u);
}

}  // namespace
}  // namespace quilor::test
