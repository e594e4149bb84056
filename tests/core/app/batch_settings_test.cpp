// The command line's --set KEY=VALUE: each key reaches the field of the control it names, good
// values are taken as the control would hold them, and a value the control cannot hold (or the
// command could not use) is refused before anything runs, with the setting left as it was.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/app/batch.h"
#include "core/bench/bench.h"
#include "core/fakes.h"

namespace quilor {
namespace {

// Each control's field as text (check boxes 0/1, items by index), restated name by name.
std::string Field(const OperatorSettings& s, const std::string& key) {
    using F = std::function<std::string(const OperatorSettings&)>;
    // Turns check states, item indexes and spin values into decimal text, so one string column of
    // the table can hold the expected value of each kind of control. A ticked box reads "1".
    auto n = [](int v) { return std::to_string(v); };
    // Built once, on the first call, and kept for later ones. The entries capture n by copy
    // because the map outlives the call that made it; a reference capture would point at a dead
    // local. Keys are the control names, which count from 1 where the arrays count from 0:
    // EditOldC1 reads EditOldC[0] and EditNewC6 reads EditNewC[5].
    static const std::map<std::string, F> kFields = {
        {"RadioGpVolt", [=](const OperatorSettings& x) { return n(x.RadioGpVolt); }},
        {"ComBoxPIF", [=](const OperatorSettings& x) { return n(x.ComBoxPIF); }},
        {"ChkBoxSpd", [=](const OperatorSettings& x) { return n(x.ChkBoxSpd); }},
        {"ChkBoxRun", [=](const OperatorSettings& x) { return n(x.ChkBoxRun); }},
        {"ChkBoxPow", [=](const OperatorSettings& x) { return n(x.ChkBoxPow); }},
        {"ChkBoxRstHI", [=](const OperatorSettings& x) { return n(x.ChkBoxRstHI); }},
        {"ChkBoxErsCP", [=](const OperatorSettings& x) { return n(x.ChkBoxErsCP); }},
        {"ChkBoxErsCuB", [=](const OperatorSettings& x) { return n(x.ChkBoxErsCuB); }},
        {"CheckBoxEep", [=](const OperatorSettings& x) { return n(x.CheckBoxEep); }},
        {"ChkBoxUsdB", [=](const OperatorSettings& x) { return n(x.ChkBoxUsdB); }},
        {"ChkBoxReEnt", [=](const OperatorSettings& x) { return n(x.ChkBoxReEnt); }},
        {"ComoBoxPTM", [=](const OperatorSettings& x) { return n(x.ComoBoxPTM); }},
        {"ComBoxOTPC", [=](const OperatorSettings& x) { return n(x.ComBoxOTPC); }},
        {"SpinEditNum", [=](const OperatorSettings& x) { return n(x.SpinEditNum); }},
        {"CheckBoxSN", [=](const OperatorSettings& x) { return n(x.CheckBoxSN); }},
        {"SNEdit", [](const OperatorSettings& x) { return x.SNEdit; }},
        {"GainEdit", [](const OperatorSettings& x) { return x.GainEdit; }},
        {"ChkBoxSNDP", [=](const OperatorSettings& x) { return n(x.ChkBoxSNDP); }},
        {"CustIDEdit", [](const OperatorSettings& x) { return x.CustIDEdit; }},
        {"EditOpNum", [](const OperatorSettings& x) { return x.EditOpNum; }},
        {"ChkBoxAutoDet", [=](const OperatorSettings& x) { return n(x.ChkBoxAutoDet); }},
        {"SpinEditIn", [=](const OperatorSettings& x) { return n(x.SpinEditIn); }},
        {"SpinEditOut", [=](const OperatorSettings& x) { return n(x.SpinEditOut); }},
        {"SpinEditPow", [=](const OperatorSettings& x) { return n(x.SpinEditPow); }},
        {"SpinEditTCK", [=](const OperatorSettings& x) { return n(x.SpinEditTCK); }},
        {"EditOption", [](const OperatorSettings& x) { return x.EditOption; }},
        {"EditOldC1", [](const OperatorSettings& x) { return x.EditOldC[0]; }},
        {"EditNewC6", [](const OperatorSettings& x) { return x.EditNewC[5]; }},
    };
    const auto it = kFields.find(key);
    // An unlisted key gives "?" instead of throwing. The test rejects "?" before it goes on, since
    // a refused row with a mistyped key would otherwise compare "?" with "?" and pass.
    return it == kFields.end() ? "?" : it->second(s);
}

// One row is one setting tried on a new bench, so rows do not depend on their order and can be
// added anywhere.
struct SetCase {
    // Chosen before the setting is tried, because the verdict can depend on it: SpinEditPow=100 is
    // refused on SH79F161, while SH77P1651 takes 2000.
    const char* chip;
    // Passed on unparsed, so a row can also carry text that is no pair at all. A refusal must
    // quote it exactly as written here.
    const char* text;     // KEY=VALUE
    // Kept apart from the text because some rows name no real field. "=5" and "SpinEditSpeed=5"
    // watch SpinEditTCK instead, to show that the rejected value did not land there.
    const char* key;      // the field it must reach
    // Compared as text, so it records how the field stores the value: the spin edit turns 0x100
    // into "256", while SNEdit keeps "0x12345678" as typed.
    const char* value;    // the field afterwards; nullptr: refused, the field unchanged
    // Must be set wherever value is nullptr, since it is then handed to a string search. Accepted
    // rows leave it nullptr and it is not read.
    const char* reason;   // part of the refusal
};

// clang-format off
const SetCase kCases[] = {
    // Item lists: the item's text in any case, or its index.
    {"SH79F161", "RadioGpVolt=3.3V", "RadioGpVolt", "0", nullptr},
    {"SH79F161", "RadioGpVolt=0", "RadioGpVolt", "0", nullptr},
    {"SH79F161", "RadioGpVolt=12V", "RadioGpVolt", nullptr, "is not one of the items"},
    {"SH79F161", "ComBoxPIF=swe", "ComBoxPIF", "1", nullptr},
    {"SH79F161", "ComBoxPIF=SWD", "ComBoxPIF", nullptr, "is not one of the items"},
    {"SH79F161", "ComoBoxPTM=30us", "ComoBoxPTM", "4", nullptr},
    {"SH79F161", "ComoBoxPTM=5", "ComoBoxPTM", "5", nullptr},
    {"SH79F161", "ComoBoxPTM=6", "ComoBoxPTM", nullptr, "is not one of the items"},
    {"SH77P1651", "ComBoxOTPC=1 1 : 4KB/3 Blocks", "ComBoxOTPC", "3", nullptr},
    // Check boxes: 1/0, true/false, on/off, yes/no.
    {"SH79F161", "ChkBoxSpd=1", "ChkBoxSpd", "1", nullptr},
    {"SH79F161", "ChkBoxRun=on", "ChkBoxRun", "1", nullptr},
    {"SH79F161", "ChkBoxPow=TRUE", "ChkBoxPow", "1", nullptr},
    {"SH79F161", "ChkBoxRstHI=yes", "ChkBoxRstHI", "1", nullptr},
    {"SH32F205P", "ChkBoxErsCP=1", "ChkBoxErsCP", "1", nullptr},
    {"SH32F205P", "ChkBoxErsCuB=1", "ChkBoxErsCuB", "1", nullptr},
    {"SH79F1611", "CheckBoxEep=1", "CheckBoxEep", "1", nullptr},
    {"SH79F161", "ChkBoxUsdB=1", "ChkBoxUsdB", "1", nullptr},
    {"SH79F161", "ChkBoxReEnt=1", "ChkBoxReEnt", "1", nullptr},
    {"SH79F161", "ChkBoxSNDP=1", "ChkBoxSNDP", "1", nullptr},
    {"SH79F161", "CheckBoxSN=1", "CheckBoxSN", "1", nullptr},
    {"SH79F161", "ChkBoxAutoDet=1", "ChkBoxAutoDet", "1", nullptr},
    {"SH79F161", "ChkBoxRun=maybe", "ChkBoxRun", nullptr, "is not a check state"},
    {"SH79F161", "ChkBoxRun=", "ChkBoxRun", nullptr, "is not a check state"},
    // Spin edits: numbers (decimal or hexadecimal) inside the control's range.
    {"SH79F161", "SpinEditNum=999999999", "SpinEditNum", "999999999", nullptr},
    {"SH79F161", "SpinEditNum=0x100", "SpinEditNum", "256", nullptr},
    {"SH79F161", "SpinEditNum=1000000000", "SpinEditNum", nullptr, "is outside 0..999999999"},
    {"SH79F161", "SpinEditNum=-1", "SpinEditNum", nullptr, "is outside 0..999999999"},
    {"SH79F161", "SpinEditIn=300", "SpinEditIn", "300", nullptr},
    {"SH79F161", "SpinEditIn=299", "SpinEditIn", nullptr, "is outside 300..1500"},
    {"SH79F161", "SpinEditOut=2000", "SpinEditOut", "2000", nullptr},
    {"SH79F161", "SpinEditOut=2001", "SpinEditOut", nullptr, "is outside 300..2000"},
    {"SH79F161", "SpinEditTCK=250", "SpinEditTCK", "250", nullptr},
    {"SH79F161", "SpinEditTCK=0", "SpinEditTCK", nullptr, "is outside 1..250"},
    {"SH79F161", "SpinEditTCK=fast", "SpinEditTCK", nullptr, "'fast' is not a valid integer value"},
    // The power-on delay's range is the chip class's: 1..50 for 8051-class chips, 10..2000 for
    // OTP and ARM-class chips.
    {"SH79F161", "SpinEditPow=50", "SpinEditPow", "50", nullptr},
    {"SH79F161", "SpinEditPow=100", "SpinEditPow", nullptr, "is outside 1..50 for the chosen chip"},
    {"SH77P1651", "SpinEditPow=2000", "SpinEditPow", "2000", nullptr},
    {"SH32F205P", "SpinEditPow=5", "SpinEditPow", nullptr, "is outside 10..2000 for the chosen chip"},
    // Texts read as numbers: numbers that fit the field.
    {"SH79F161", "SNEdit=0x12345678", "SNEdit", "0x12345678", nullptr},
    {"SH79F161", "SNEdit=0xZZ", "SNEdit", nullptr, "'0xZZ' is not a valid integer value"},
    {"SH79F161", "SNEdit=0x123456789", "SNEdit", nullptr, "is longer than 10 characters"},
    {"SH79F161", "GainEdit=$10", "GainEdit", "$10", nullptr},
    {"SH79F161", "GainEdit=0x100", "GainEdit", nullptr, "is longer than 4 characters"},
    {"SH79F161", "CustIDEdit=4660", "CustIDEdit", "4660", nullptr},
    {"SH79F161", "CustIDEdit=customer", "CustIDEdit", nullptr, "is not a valid integer value"},
    {"SH77P1651", "EditOpNum=0x1234", "EditOpNum", "0x1234", nullptr},
    {"SH77P1651", "EditOpNum=12h", "EditOpNum", nullptr, "is not a valid integer value"},
    // Secure-code bytes: at most two hexadecimal digits.
    {"SH79F161", "EditOldC1=ab", "EditOldC1", "ab", nullptr},
    {"SH79F161", "EditNewC6=0F", "EditNewC6", "0F", nullptr},
    {"SH79F161", "EditNewC6=ABC", "EditNewC6", nullptr, "is not a secure-code byte"},
    {"SH79F161", "EditNewC6=G1", "EditNewC6", nullptr, "is not a secure-code byte"},
    // Other texts as given.
    {"SH79F161", "EditOption=0x44332211", "EditOption", "0x44332211", nullptr},
    // Not a setting at all.
    {"SH79F161", "SpinEditSpeed=5", "SpinEditTCK", nullptr, "unknown setting 'SpinEditSpeed'"},
    {"SH79F161", "=5", "SpinEditTCK", nullptr, "expected KEY=VALUE"},
    {"SH79F161", "SpinEditTCK", "SpinEditTCK", nullptr, "expected KEY=VALUE"},
};
// clang-format on

TEST(CommandLineSettings, KeysGoodValuesAndRefusedValues) {
    for (const SetCase& c : kCases) {
        SCOPED_TRACE(c.text);
        // A new bench for each row, so a value accepted by one row cannot become the starting
        // value of the next.
        test::BenchFixture f;
        // The chip goes in a request of its own, without settings. Whatever the chip choice does
        // to the field has then happened before the starting value is read, and any later change
        // comes from the setting alone.
        BatchRequest chip;
        chip.chip = c.chip;
        std::string message;
        // Without the chip the row proves nothing, so this is an ASSERT. It leaves the whole test,
        // so the rows after a failing one do not run.
        ASSERT_TRUE(PrepareBatch(f.b(), chip, message)) << message;
        const std::string before = Field(f.b().settings, c.key);
        ASSERT_NE(before, "?");
        // An accepted row whose target equals the starting value would pass even if nothing were
        // written. RadioGpVolt=3.3V expects "0", for example, so the field must start as something
        // else. The left side is a std::string, so the contents are compared and not the pointers.
        if (c.value) ASSERT_NE(before, c.value) << "the row must change the field";

        // Names no chip, so the setting is judged against the one the first call left on the
        // bench.
        BatchRequest request;
        request.settings = {c.text};
        const bool accepted = PrepareBatch(f.b(), request, message);
        if (c.value) {
            EXPECT_TRUE(accepted) << message;
            EXPECT_EQ(Field(f.b().settings, c.key), c.value);
        } else {
            EXPECT_FALSE(accepted);
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            // For the text "=5" the message has to begin with: Bad setting "=5": and a space.
            EXPECT_EQ(message.rfind("Bad setting \"" + std::string(c.text) + "\": ", 0), 0u) << message;
            // The reason is only a fragment, found anywhere in the message, so the wording around
            // it may change without touching the table.
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            // The return value alone would not show a setting that was written first and refused
            // afterwards; comparing with the starting value does.
            EXPECT_EQ(Field(f.b().settings, c.key), before);
        }
    }
}

// The boxes that enable other controls do so from the command line as their clicks would.
TEST(CommandLineSettings, BoxesEnableTheirControls) {
    test::BenchFixture f;
    BatchRequest request;
    request.chip = "SH79F161";
    // Here the chip and both boxes travel in one request, where the table test uses two calls. The
    // flags below are read after both boxes have been applied, so they pin the joint result.
    request.settings = {"CheckBoxSN=1", "ChkBoxAutoDet=1"};
    std::string message;
    ASSERT_TRUE(PrepareBatch(f.b(), request, message)) << message;
    // Whether a control is enabled is kept in limits, apart from its value in settings. Code that
    // merely stored the "1" in the settings would satisfy the table test and still fail here.
    EXPECT_TRUE(f.b().limits.SNEditEnabled);
    EXPECT_TRUE(f.b().limits.GainEditEnabled);
    EXPECT_TRUE(f.b().limits.SpinEditInEnabled);
    EXPECT_TRUE(f.b().limits.SpinEditOutEnabled);
}

}  // namespace
}  // namespace quilor
