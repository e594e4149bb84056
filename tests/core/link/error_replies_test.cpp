// A unit's error reply in every state of the command chains. Whatever step it answers, the error
// ends that channel at once with the message of its result code (a full red bar, the failed
// command kept as the channel's state), nothing more is sent to that unit or started on it, the
// other units finish their chains, and the command as a whole has failed (the front ends end
// with status 1). One row per state and step; a new chain state gets a row here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/batch.h"
#include "core/bench/bench.h"
#include "core/app/dispatch.h"
#include "core/app/sequencing.h"
#include "core/chips/chip_selection.h"
#include "core/fakes.h"
#include "core/link/driver_file.h"
#include "core/link/wire_helpers.h"

namespace quilor {
namespace {

using test::Bytes;

struct ErrorCase {
    const char* what;
    const char* command;    // as --run names it; nullptr: `start` begins the step
    void (*start)(Bench&);  // for a step no command name starts
    uint8_t series;
    const char* chip;
    bool eep;             // "烧写EEP" checked
    bool driver;          // a flash-driver file beside the program
    int state;            // the state of the step that fails (restated)
    int repliesBefore;    // good replies the step gets before the error (blocks already done)
    int packet;           // the command code of the packet the error answers
    uint8_t status;       // the unit's result code
    const char* message;  // its text in the result-code table
};

constexpr uint8_t k16xx = 1;
constexpr uint8_t kSh69p = 6;
constexpr uint8_t kSh3x = 8;

// clang-format off
const ErrorCase kCases[] = {
    {"download start",              "download", nullptr, k16xx, "SH79F161",  false, false,  3, 0, 0x53, 0x36, "芯片类型不正确！"},
    {"flash-driver download",       "download", nullptr, kSh3x, "SH32F205P", false, true,  15, 0, 0x5F, 0x20, "数据包错误！"},
    {"download main, first block",  "download", nullptr, k16xx, "SH79F161",  false, false,  5, 0, 0x55, 0x2C, "Flash Memory错误！"},
    {"download main, second block", "download", nullptr, k16xx, "SH79F161",  false, false,  5, 1, 0x55, 0xA6, "串口接收超时！"},
    {"download EEP",                "download", nullptr, k16xx, "SH79F1611", true,  false,  6, 0, 0x5A, 0x45, "命令执行错误"},
    {"blank check",                 "blank",    nullptr, k16xx, "SH79F161",  false, false, 16, 0, 0x93, 0x40, "命令执行超时"},
    {"blank check, automatic",      "auto",     nullptr, k16xx, "SH79F161",  false, false, 16, 0, 0x93, 0x02, "芯片没有响应！"},
    {"erase",                       "erase",    nullptr, k16xx, "SH79F161",  false, false, 21, 0, 0x93, 0x1F, "Chip has been locked!"},
    {"program, second block",       "program",  nullptr, k16xx, "SH79F161",  false, false, 25, 1, 0x95, 0x2C, "Flash Memory错误！"},
    {"program, automatic",          "auto",     nullptr, k16xx, "SH79F161",  false, false, 25, 0, 0x95, 0x60, "初始化编程接口错误！"},
    {"EEP write",                   "program",  nullptr, k16xx, "SH79F1611", true,  false, 26, 0, 0x99, 0x2D, "写User Data 数据错误！"},
    {"EEP write, automatic",        "auto",     nullptr, k16xx, "SH79F1611", true,  false, 26, 0, 0x99, 0x07, "芯片没有响应！"},
    {"verify, second block",        "verify",   nullptr, k16xx, "SH79F161",  false, false, 32, 1, 0x9B, 0x13, "芯片已被读保护"},
    {"verify, automatic",           "auto",     nullptr, k16xx, "SH79F161",  false, false, 32, 0, 0x9B, 0x34, "芯片校验和不正确！"},
    {"EEP verify",                  "verify",   nullptr, k16xx, "SH79F1611", true,  false, 35, 0, 0x9D, 0x55, "地址空间超出芯片范围！"},
    {"EEP verify, automatic",       "auto",     nullptr, k16xx, "SH79F1611", true,  false, 35, 0, 0x9D, 0x10, "芯片已被写保护"},
    {"user block",                  "write-user", nullptr, k16xx, "SH79F161", false, false, 31, 0, 0x96, 0x4F, "写保护数据位错误！"},
    {"user block, automatic",       "auto",     nullptr, k16xx, "SH79F161",  false, false, 31, 0, 0x96, 0x47, "写序列号数据错误"},
    {"read main, second block",     "read-main", nullptr, k16xx, "SH79F161", false, false, 37, 1, 0x9B, 0x13, "芯片已被读保护"},
    {"read EEP",                    "read-eep", nullptr, k16xx, "SH79F1611", false, false, 38, 0, 0x9D, 0x13, "芯片已被读保护"},
    {"read customer block",         "read-customer", nullptr, k16xx, "SH79F161", false, false, 41, 0, 0x9C, 0x38, "芯片厂家型号不正确！"},
    {"read option bytes",           "read-option", nullptr, k16xx, "SH79F161", false, false, 44, 0, 0x93, 0x25, "不认识的命令！"},
    {"read product block",          "read-product", nullptr, k16xx, "SH79F161", false, false, 53, 0, 0x93, 0x51, "Flash的大小与芯片不匹配"},
    {"read password and row lines", "read-password", nullptr, kSh69p, "SH69P42x", false, false, 57, 0, 0x93, 0xE0, "串口同通讯错误！"},
    {"read address range",          nullptr, ReadAddressMemory, kSh3x, "SH32F205P", false, false, 90, 0, 0x93, 0x55, "地址空间超出芯片范围！"},
    {"encrypted download start",    "download-encrypted", nullptr, k16xx, "SH79F161", false, false, 4, 0, 0x63, 0x45, "命令执行错误"},
    {"encrypted main, second block", "download-encrypted", nullptr, k16xx, "SH79F161", false, false, 8, 1, 0x65, 0x34, "芯片校验和不正确！"},
    {"encrypted EEP",               "download-encrypted", nullptr, k16xx, "SH79F1611", true, false, 10, 0, 0x6A, 0x2C, "Flash Memory错误！"},
    {"programmer name write",       "set-programmer", nullptr, k16xx, "SH79F161", false, false, 85, 0, 0x7D, 0x20, "数据包错误！"},
    {"programmer name query",       "query-programmer", nullptr, k16xx, "SH79F161", false, false, 89, 0, 0x7C, 0x25, "不认识的命令！"},
};
// clang-format on

struct ErrorFixture : test::BenchFixture {
    explicit ErrorFixture(const ErrorCase& c) {
        if (c.driver)
            test::WriteFile(dir.file("TVDRVSH260x.WDR"), test::ScrambleDriver(test::PlainDriver({})));
        ApplyChip(b(), c.series, c.chip);
        test::ConnectChannels(*this, {0, 1, 2}, 3);
        b().settings.CheckBoxEep = c.eep;
        b().ImageLoaded = true;
        b().img.DataSizeKiB = 8;
        for (size_t i = 0; i < 64 * 1024; ++i)
            b().img.MainBuffer[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
        for (size_t i = 0; i < 4096; ++i) b().img.EepBuffer[i] = static_cast<uint8_t>(i * 7 + 5);
        b().ReadLength = 64;
        b().jobs.setup.EditPgNm = "LINE-7";  // what set-programmer writes
        b().jobs.setup.EditPgDs = "bench 7";
    }
    Bench& b() { return *bench; }
    size_t sentOn(int ch) const { return ports.sentOn(ch).size(); }

    // The reply a sound unit gives in the channel's state: the data it reads, or status 0.
    void answerWell(int ch) {
        const auto& ct = b().ct;
        const auto& img = b().img;
        auto data = [&](const uint8_t* from, size_t n) {
            test::Deliver(b(), ch, test::DataReply(Bytes(from, from + n)));
        };
        switch (ct.ChannelState[ch]) {
            case 32:  // verify: the block as programmed
                return data(img.MainBuffer.data() + size_t{ct.BlockDone[ch]} * 1024, 4096);
            case 35:  // EEP verify
                return data(img.EepBuffer.data(), 4096);
            case 37:
            case 38:
                return test::Deliver(b(), ch, test::DataReply(Bytes(4096, 0x11)));
            case 41:
            case 53:
                return test::Deliver(b(), ch, test::DataReply(Bytes(2048 + 256, 0x22)));
            case 44:
                return test::Deliver(b(), ch, test::DataReply(Bytes(64, 0x33)));
            case 57:
                return test::Deliver(b(), ch, test::DataReply(Bytes(34, 0x44)));
            case 90:
                return test::Deliver(b(), ch, test::DataReply(Bytes(64, 0x55)));
            case 89: {  // the name query: its value echoed, a name and a description
                Bytes name(66, 0x41);
                name[0] = static_cast<uint8_t>(b().jobs.setup.queryValue);
                name[1] = static_cast<uint8_t>(b().jobs.setup.queryValue >> 8);
                return test::Deliver(b(), ch, test::DataReply(name));
            }
            default:  // a blank chip, a block or step done
                return test::Deliver(b(), ch, test::StatusReply(0));
        }
    }
    std::string line(int ch, const std::string& text) const {
        return "> 14:05:09 C" + std::to_string(ch + 1) + " " + text;
    }
};

TEST(ErrorReplies, EndTheChannelAtOnceInEveryStateOfTheChains) {
    for (const ErrorCase& c : kCases) {
        SCOPED_TRACE(c.what);
        ErrorFixture f(c);
        Bench& b = f.b();
        if (c.command)
            ASSERT_TRUE(RunNamedCommand(b, c.command));
        else
            c.start(b);
        const std::vector<int> started = BusyChannels(b);
        ASSERT_FALSE(started.empty());
        const int failing = started.size() > 1 ? 1 : 0;

        // Lead the failing channel into the step, through the good replies before the error.
        int given = 0;
        for (int guard = 0; guard < 100; ++guard) {
            ASSERT_TRUE(b.ct.Busy[failing]) << "the chain ended before reaching state " << c.state;
            if (b.ct.ChannelState[failing] == c.state && given == c.repliesBefore) break;
            if (b.ct.ChannelState[failing] == c.state) ++given;
            f.answerWell(failing);
        }
        ASSERT_EQ(b.ct.ChannelState[failing], c.state);
        ASSERT_EQ(test::LastSent(f.ports, failing).command(), c.packet);
        const size_t sentBefore = f.sentOn(failing);

        // The error is the first line the reply adds (a refused package binding adds what to do after it).
        const size_t memoBefore = f.op.memo.size();
        test::Deliver(b, failing, test::StatusReply(c.status));
        ASSERT_GT(f.op.memo.size(), memoBefore);
        EXPECT_EQ(f.op.memo[memoBefore], f.line(failing, c.message));
        EXPECT_EQ(b.ct.Busy[failing], 0);
        EXPECT_EQ(b.ct.ChannelState[failing], c.state) << "the failed command stays";
        EXPECT_EQ(b.gauges[failing].colour, GaugeColour::Red);
        EXPECT_EQ(b.gauges[failing].position, b.gauges[failing].maximum);

        // The other units run their chains to the end.
        for (int ch : started) {
            if (ch == failing) continue;
            for (int guard = 0; guard < 100 && b.ct.Busy[ch]; ++guard) f.answerWell(ch);
            EXPECT_EQ(b.ct.ChannelState[ch], state::StateFinished) << "C" << ch + 1;
            EXPECT_EQ(b.gauges[ch].colour, GaugeColour::Blue) << "C" << ch + 1;
        }
        // Nothing more reaches the failed unit, not even a time-out later.
        for (int tick = 0; tick < 1000; ++tick) Timer1Timer(b);
        EXPECT_EQ(f.sentOn(failing), sentBefore);
        EXPECT_FALSE(f.op.hasLineContaining(f.line(failing, "命令执行操作超时！")));
        EXPECT_EQ(b.ct.ChannelState[failing], c.state);
        if (c.command) {
            EXPECT_FALSE(CommandSucceeded(b, c.command, started)) << "the run ends with status 1";
        }
    }
}

}  // namespace
}  // namespace quilor
