// One job from the load on: the checksums a load prints, the customer block it shows and the
// secure-code flag are those of what a save writes and what a download sends, for an object file
// and for the project saved from it. The customer-block layout is restated here.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/jobs/job_fixture.h"
#include "core/jobs/projects.h"
#include "core/link/commands.h"

namespace quilor {
namespace {

using test::JobFixture;

struct Shown {
    uint16_t allCrc = 0;
    uint32_t allAcc = 0;
    std::array<uint8_t, 1024> customer{};
    bool secureCodeFlag = false;

    explicit Shown(const Bench& b) : allCrc(b.img.AllDataCrc16), allAcc(b.img.AllDataAcc32) {
        std::copy_n(b.img.CustomerBuffer.begin(), customer.size(), customer.begin());
        secureCodeFlag = (b.chip.d.operationFlags & 0x01) != 0;
    }
};

struct ChipCase {
    const char* chip;
    bool secureCode;  // the chip takes a secure code into its customer block (offset 27)
    bool sumAt4;      // customer bytes 4..5 hold the accumulated checksum
    bool idTyped;     // the customer ID is the one typed (not the file's, read with the block)
};

// Catches a load that prints sums over customer bytes the save and the download then rewrite, or
// a job saved with a secure-code write its load did not show.
TEST(ShownJob, ALoadShowsTheSumsOfWhatIsSavedAndSent) {
    const ChipCase cases[] = {
        {"SH79F1611", true, true, true},
        {"SH79F082", true, true, false},  // customer block at the end of the flash, read from the file
        {"SH32F205P", true, true, true},
        {"SH77P1651", false, false, false},  // its customer block is the top of the ROM, too
        {"SH69P23x", false, false, false},
    };
    for (const ChipCase& c : cases) {
        SCOPED_TRACE(c.chip);
        JobFixture a;
        a.Choose(c.chip);
        a.b().settings.CustIDEdit = "0x12345678";
        a.b().settings.EditNewC[0] = "A5";
        a.b().settings.EditOpNum = "0x0102";
        a.LoadBinary(test::PatternBytes(0x1000, 3));
        const Shown loaded(a.b());
        if (c.sumAt4) EXPECT_EQ(loaded.customer[4] | (loaded.customer[5] << 8), a.b().img.ChipAcc16);
        if (c.idTyped) EXPECT_EQ(loaded.customer[0], 0x78);
        if (c.secureCode) {
            EXPECT_EQ(loaded.customer[27], 0xA5);
            EXPECT_TRUE(loaded.secureCodeFlag);
        }

        // What the save and a download send: the customer block of the job header.
        SaveProjectFile(a.b(), a.path("job.ptv"));
        std::array<uint8_t, 2048> header{};
        BuildDownloadHeader(a.b(), header.data());
        EXPECT_TRUE(std::equal(loaded.customer.begin(), loaded.customer.end(), header.begin() + 1024))
            << "the unit gets other customer bytes than the load showed";
        EXPECT_EQ((a.b().chip.d.operationFlags & 0x01) != 0, loaded.secureCodeFlag);

        JobFixture b;
        ASSERT_TRUE(LoadJobFile(b.b(), a.path("job.ptv"), false)) << b.op.memo.back();
        const Shown reloaded(b.b());
        EXPECT_EQ(reloaded.allCrc, loaded.allCrc) << "the project prints other all-data sums than its object file";
        EXPECT_EQ(reloaded.allAcc, loaded.allAcc);
        EXPECT_EQ(reloaded.customer, loaded.customer);
        EXPECT_EQ(reloaded.secureCodeFlag, loaded.secureCodeFlag);

        // Saved again from the project: the same job.
        SaveProjectFile(b.b(), b.path("again.ptv"));
        JobFixture c2;
        ASSERT_TRUE(LoadJobFile(c2.b(), b.path("again.ptv"), false)) << c2.op.memo.back();
        EXPECT_EQ(Shown(c2.b()).allCrc, loaded.allCrc);
    }
}

// Catches a project load that keeps the operator's earlier secure code where the page that shows
// it is hidden: the next save or download would write that code into the job.
TEST(ShownJob, AProjectBringsItsOwnSecureCodeWhereThePageIsHidden) {
    JobFixture a;
    a.Choose("SH32F205P");  // the secure-code page is hidden for the ARM-class chips
    a.LoadBinary(test::PatternBytes(0x1000, 3));
    SaveProjectFile(a.b(), a.path("job.ptv"));

    JobFixture b;
    b.b().settings.EditNewC = {"11", "22", "33", "44", "55", "66"};
    ASSERT_TRUE(LoadJobFile(b.b(), a.path("job.ptv"), false)) << b.op.memo.back();
    const Shown loaded(b.b());
    SaveProjectFile(b.b(), b.path("again.ptv"));
    std::array<uint8_t, 2048> header{};
    BuildDownloadHeader(b.b(), header.data());
    EXPECT_TRUE(std::equal(loaded.customer.begin(), loaded.customer.end(), header.begin() + 1024));
    EXPECT_EQ(header[1024 + 27], 0x00);
    EXPECT_FALSE(b.b().chip.d.operationFlags & 0x01);
}

}  // namespace
}  // namespace quilor
