// srec_cat as an outside oracle: what our writers produce, srec_cat reads back byte for byte;
// what srec_cat produces (linear and segment Intel HEX, S1/S2/S3), our readers load unchanged.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/bench/text.h"

#include "core/fakes.h"
#include "core/images/object_files.h"
#include "core/images/image_test_util.h"

namespace quilor::test {
namespace {

// 1 MiB plus 512 bytes, so ranges can cross the 1 MiB line and still end inside the image, whose
// last byte is 0x1001FF.
constexpr size_t kMain = 0x100200;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper the test would carry on.
#define REQUIRE_SREC_CAT()                                                                   \
    if (!SrecCatAvailable()) GTEST_SKIP() << "srec_cat (Debian package srecord) is not installed"

// Both ends are inclusive, so the length is last - first + 1: 0..0x14 is 21 bytes.
struct Range {
    int64_t first;
    int64_t last;
};

TEST(SrecCatOracle, ReadsBackWhatOurWritersWrite) {
    REQUIRE_SREC_CAT();
    TempDir dir;
    std::vector<uint8_t> image = PatternBytes(kMain, 21);
    // The ranges cover a length that is no multiple of 16, a crossing of 64 KiB, an odd start with
    // several crossings, a full 1 MiB, and a crossing of 1 MiB up to the last image byte.
    const Range ranges[] = {{0, 0x1F}, {0, 0x14}, {0xFFF0, 0x1000F}, {0x123, 0x2F456}, {0, 0xFFFFF}, {0xFFF00, 0x1001FF}};
    for (const Range& r : ranges) {
        for (bool srecord : {false, true}) {
            const std::string what = (srecord ? "S-record " : "Intel HEX ") + Format("%llx..%llx",
                static_cast<unsigned long long>(r.first), static_cast<unsigned long long>(r.last));
            const auto text = dir.file(srecord ? "out.srec" : "out.hex");
            const auto back = dir.file("back.bin");
            if (srecord)
                WriteSRecordFile(text.string(), Ref(image), r.first, r.last);
            else
                WriteIntelHexFile(text.string(), Ref(image), r.first, r.last);
            // The negative offset moves the data down to address 0. Without it the binary for
            // 0xFFF0..0x1000F would have 0xFFF0 bytes of gap before the first data byte, and the
            // size check would fail.
            ASSERT_TRUE(RunSrecCat(text.string() + (srecord ? " -motorola" : " -intel") +
                                   Format(" -offset -0x%llx", static_cast<unsigned long long>(r.first)) + " -o " +
                                   back.string() + " -binary"))
                << what;
            const std::vector<uint8_t> got = ReadBytes(back);
            // Must come before std::equal, which takes its length from the read-back file alone
            // and would run past the image if that were too long.
            ASSERT_EQ(got.size(), static_cast<size_t>(r.last - r.first + 1)) << what;
            EXPECT_TRUE(std::equal(got.begin(), got.end(), image.begin() + r.first)) << what;
        }
    }
}

TEST(SrecCatOracle, OurReadersLoadWhatSrecCatWrites) {
    REQUIRE_SREC_CAT();
    TempDir dir;
    struct Case {
        const char* format;  // srec_cat output options
        bool srecord;
        // Address of the first data byte. Together with the length it must stay within kMain; the
        // last case, 0xF0000 + 0x10200, reaches it exactly.
        uint32_t at;
        uint32_t length;
    } cases[] = {
        {"-intel", false, 0xFFF0, 0x40},                        // a record across the 64 KiB boundary
        {"-intel", false, 0x1FF00, 0x20000},                    // linear address records
        {"-intel -address-length=3", false, 0x2F000, 0x30000},  // segment address records
        {"-intel", false, 0, 0x100000},                         // a whole 1 MiB image
        {"-motorola -address-length=2", true, 0x100, 0x8000},   // S1
        {"-motorola -address-length=3", true, 0xFFF0, 0x20000}, // S2
        {"-motorola -address-length=4", true, 0xF0000, 0x10200},// S3 up to the image's end
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.format) + Format(" at 0x%x", c.at);
        const std::vector<uint8_t> data = PatternBytes(c.length, c.at + c.length);
        const auto raw = dir.file("raw.bin");
        const auto text = dir.file(c.srecord ? "in.s19" : "in.hex");
        WriteBytes(raw, data);
        ASSERT_TRUE(RunSrecCat(raw.string() + " -binary" + Format(" -offset 0x%x", c.at) + " -o " + text.string() +
                               " " + c.format))
            << what;

        RecordingOperator op;
        // A fresh zero image for each case, on which the count of zeros below relies.
        std::vector<uint8_t> image(kMain, 0);
        uint32_t checksum = 0, highest = 0, lowest = 0;
        if (c.srecord)
            ReadSRecordFile(op, text.string(), Ref(image), checksum, highest, lowest);
        else
            ReadIntelHexFile(op, text.string(), Ref(image), checksum, highest, lowest);
        EXPECT_TRUE(op.okAbortBoxes.empty()) << what;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), image.begin() + c.at)) << what;
        // Counts the zeros below the data: all of them must be left, so a record stored at too low
        // an address is noticed.
        EXPECT_EQ(std::count(image.begin(), image.begin() + c.at, 0), static_cast<long>(c.at)) << what;
        // The sum covers the data bytes alone, not the counts, addresses or checksums of the
        // records.
        EXPECT_EQ(checksum, ByteSum(data, 0, data.size() - 1)) << what;
        EXPECT_EQ(lowest, c.at) << what;
        // The highest address is inclusive: 0x40 bytes at 0xFFF0 end at 0x1002F.
        EXPECT_EQ(highest, c.at + c.length - 1) << what;
    }
}

}  // namespace
}  // namespace quilor::test
