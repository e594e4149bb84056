// The option-field tables: every member passes its named checks, the checks catch broken rows,
// and the rows restate what the member tables give (bits, codes, texts, forced bits).
#include "core/options/option_fields.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace quilor {
namespace {

// Holds the option-field tables against expected values written out by hand, and tests the
// validator itself by damaging copies of good members. Tables are fetched by editor id through
// FindOptionMember or FindBitPanelMember, and single fields by name through Field. Describe turns
// validator findings into readable text for a failed assertion. The tables are shared, so a test
// that changes a member works on its own copy. Order matters in many comparisons, because choices,
// forced bits and radio groups are compared as sequences.
std::string Describe(const std::vector<CheckFailure>& failures) {
    std::ostringstream text;
    for (const auto& f : failures) text << f.chip << ": " << f.check << " (" << f.detail << ")\n";
    return text.str();
}

// An unknown name is reported as a failure but does not stop the test; the caller gets an empty
// field instead. That field is static because a reference to it is returned. It has no choices, so
// a caller that indexes them must give a name that exists.
const OptionField& Field(const OptionMember& m, const std::string& name) {
    for (const OptionField& f : m.fields)
        if (f.name == name) return f;
    ADD_FAILURE() << m.windowClass << " has no field " << name;
    static const OptionField kNone;
    return kNone;
}

TEST(OptionTables, EveryTablePassesValidation) {
    // Collects all findings before asserting, so one run shows every broken row and not just the
    // first.
    const auto failures = ValidateOptionTables();
    EXPECT_TRUE(failures.empty()) << Describe(failures);
}

TEST(OptionTables, EveryMemberOfTheFamilyHasOneTable) {
    // 24 members in the family table plus TOptSet9476xFRM; three bit-panel dialogs.
    EXPECT_EQ(OptionMembers().size(), 25u);
    // Bit panels are kept in a list of their own, which is why looking up TSH30F98xOpbFM among the
    // option members below must find nothing.
    EXPECT_EQ(BitPanelMembers().size(), 3u);
    EXPECT_NE(FindOptionMember(OptionEditor::TSH69PxxForm), nullptr);
    EXPECT_EQ(FindOptionMember(OptionEditor::None), nullptr);
    EXPECT_EQ(FindOptionMember(OptionEditor::TSH30F98xOpbFM), nullptr);
}

// Catches a checker that passes everything: each broken member must be reported by its check.
TEST(OptionTables, ValidateNamesTheCheckThatFails) {
    // Each row makes a small edit that violates the named check. The edits are lambdas without
    // captures, so they convert to the plain function pointer.
    struct Case {
        const char* check;
        OptionEditor editor;
        void (*breakIt)(OptionMember&);
    };
    // The edits sit just past a limit where there is one. OSC of TOpt081SetForm has bits 2-0 and
    // so codes 0 to 7: code 8 needs a fourth bit, and a high bit of 8 lies outside the byte. The
    // second fields-disjoint row moves nothing: OP_WDTPD shares bit 0 with OpWDT, and clearing its
    // rules withdraws the permission for that overlap. Indices such as fields[8] depend on the
    // order of the fields in the member table.
    const Case cases[] = {
        {"bits-inside-byte", OptionEditor::TOpt081SetForm, [](OptionMember& m) { m.fields[0].high = 8; }},
        {"field-byte-covered", OptionEditor::TOptSet642xFm, [](OptionMember& m) { m.fields[0].byte = 1; }},
        {"code-fits-width", OptionEditor::TOpt081SetForm, [](OptionMember& m) { m.fields[0].choices[1].code = 8; }},
        {"text-begins-with-code", OptionEditor::TOptSet9476xFRM,
         [](OptionMember& m) { m.fields[3].choices[2].text = "01: 3.1V LVR Level 3"; }},
        {"codes-unique", OptionEditor::TOptSet084xForm,
         [](OptionMember& m) { m.fields[0].choices[1].code = 0; }},
        {"fields-disjoint", OptionEditor::TOptSet083xForm, [](OptionMember& m) { m.fields[2].low = 4; }},
        {"fields-disjoint", OptionEditor::TOptSet9476xFRM,
         [](OptionMember& m) { m.fields[8].rules = 0; }},  // OP_WDTPD without the overlap rule
        {"whole-byte-field-alone", OptionEditor::TOptionSet1611Fm,
         [](OptionMember& m) { m.fields[9].byte = 2; m.fields[9].high = m.fields[9].low = 6; }},
        {"forced-bits-not-fields", OptionEditor::TOptSet084xForm, [](OptionMember& m) { m.forced[0].mask = 0x81; }},
        {"forced-value-inside-mask", OptionEditor::TOptSet329xFm, [](OptionMember& m) { m.forced[0].value = 0x20; }},
        {"forced-byte-written", OptionEditor::TOptionSetP16xFm, [](OptionMember& m) { m.forced.push_back({3, 1, 1}); }},
        {"covered-bytes-written", OptionEditor::TOptionSet6481Fm, [](OptionMember& m) { m.writtenBytes = 0x0F; }},
        {"word-fields-fill-high-byte", OptionEditor::TSH69PxxForm, [](OptionMember& m) { m.fields.pop_back(); }},
        {"chip-names-member", OptionEditor::TOpt081SetForm, [](OptionMember& m) { m.chips.push_back("SH79F086"); }},
        {"chip-listed", OptionEditor::TOpt081SetForm, [](OptionMember& m) { m.chips.push_back("SH79F999"); }},
        {"label-begins-op", OptionEditor::TOpt081SetForm, [](OptionMember& m) { m.fields[1].label = "WDT:"; }},
    };
    for (const auto& c : cases) {
        // A copy, so the damage does not reach the shared table or the next row.
        OptionMember m = *FindOptionMember(c.editor);
        // The untouched copy must be without findings first; otherwise a finding that was already
        // there could pass for the effect of the edit.
        ASSERT_TRUE(validate(m).empty()) << m.windowClass;
        c.breakIt(m);
        bool named = false;
        // One edit may trip several checks, so the expected one only has to be among the findings.
        for (const auto& f : validate(m)) named = named || f.check == c.check;
        EXPECT_TRUE(named) << m.windowClass << " not reported by " << c.check;
    }

    BitPanelMember panel = *FindBitPanelMember(OptionEditor::TSH32F26xOpbFM);
    ASSERT_TRUE(validate(panel).empty());
    panel.radios[4].byte = 16;  // OP_ISP beyond the 16 customer bytes OK copies back
    panel.chips.push_back("SH30F9871Pxx");  // a chip whose record names another bit panel
    // Both faults are in the panel at once, and a set of check names shows that reporting one does
    // not hide the other.
    std::set<std::string> named;
    for (const auto& f : validate(panel)) named.insert(f.check);
    EXPECT_TRUE(named.count("radio-bits-in-copied-customer-bytes"));
    EXPECT_TRUE(named.count("chip-names-member"));
}

// The rows as the member tables give them: byte, bits, number of choices and the codes in order.
TEST(OptionTables, FieldsCarryTheirBitsAndCodes) {
    // Bits are counted within the option byte, with high and low both included.
    struct Row {
        OptionEditor editor;
        const char* field;
        int byte, high, low;
        std::vector<uint8_t> codes;
    };
    // Codes stand in the order of the combo box, which need not be numeric: LVRLE of
    // TOptSet084xForm lists 00, 10, 01, so its second choice writes 10. Codes are relative to the
    // field's low bit. OpWDT of TOptionSet326Fm has code 0101 in bits 4-1, which is 0x0A in the
    // byte, the same bits that code 1010 gives in bits 3-0 of TOptSet9476xFRM.
    const Row rows[] = {
        {OptionEditor::TOpt081SetForm, "OSC", 0, 2, 0, {0b000, 0b110}},
        {OptionEditor::TOptSet084xForm, "OSC", 0, 2, 0, {0b000, 0b010, 0b011, 0b101, 0b110}},
        {OptionEditor::TOptSet084xForm, "LVRLE", 1, 6, 5, {0b00, 0b10, 0b01}},
        {OptionEditor::TOptSet084xForm, "OSCD", 3, 4, 3, {0b01, 0b10}},
        {OptionEditor::TOptSet082xForm, "LVRLE", 1, 1, 0, {0, 1, 2}},
        {OptionEditor::TOptSet082xForm, "WDTPD", 0, 6, 5, {0, 1, 2, 3}},
        {OptionEditor::TOptionSet1611Fm, "OSC", 2, 3, 0, {0b0000, 0b0011, 0b0110, 0b1110}},
        {OptionEditor::TOptionSet326Fm, "OSC", 2, 3, 0, {0b0000, 0b0011, 0b0110, 0b1010, 0b1110, 0b1111}},
        {OptionEditor::TOptionSet326Fm, "OpWDT", 3, 4, 1, {0b0000, 0b0101}},
        {OptionEditor::TOptionSet326Fm, "SCMEL", 4, 7, 5, {0, 1, 2, 3, 4, 5}},
        {OptionEditor::TOptionSet326Fm, "EepSZ", 7, 3, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {OptionEditor::TOptionSet6481Fm, "WDT", 3, 4, 1, {0b0000, 0b0101}},
        {OptionEditor::TOptSet940xFm, "SCMEL", 4, 7, 5, {0, 1, 2, 3, 4, 5, 6, 7}},
        {OptionEditor::TOptSetMCF8xFm, "SEGIO", 0, 2, 1, {0, 1, 2, 3}},
        {OptionEditor::TOptionSetP16xFm, "REM", 1, 2, 1, {0, 1, 2, 3}},
        {OptionEditor::TSH69PxxForm, "OSC", 1, 7, 5, {0, 1, 2, 3, 4, 5, 6, 7}},
        {OptionEditor::TSH69PxxForm, "RST", 1, 0, 0, {0, 1}},
        {OptionEditor::TOptSet9476xFRM, "OSC", 2, 3, 0, {0b0000, 0b0011, 0b1010, 0b1111}},
        {OptionEditor::TOptSet9476xFRM, "OpWDT", 3, 3, 0, {0b0000, 0b1010}},
        {OptionEditor::TOptSet9476xFRM, "OpWDTPD", 3, 0, 0, {0, 1}},
    };
    for (const Row& r : rows) {
        const OptionField& f = Field(*FindOptionMember(r.editor), r.field);
        SCOPED_TRACE(std::string(OptionEditorName(r.editor)) + " " + r.field);
        EXPECT_EQ(f.byte, r.byte);
        EXPECT_EQ(f.high, r.high);
        EXPECT_EQ(f.low, r.low);
        std::vector<uint8_t> codes;
        for (const auto& c : f.choices) codes.push_back(c.code);
        // Compares the whole sequence, so a missing, extra or moved choice fails as well as a
        // wrong code.
        EXPECT_EQ(codes, r.codes);
    }
    // Seventeen oscillator choices of TOpt081ASetForm, two of them with code 1000.
    const OptionField& osc = Field(*FindOptionMember(OptionEditor::TOpt081ASetForm), "OSC");
    // Must stop the test when the count is wrong, because the lines below index the choices
    // directly.
    ASSERT_EQ(osc.choices.size(), 17u);
    EXPECT_EQ(osc.choices[8].code, 0b1000);
    EXPECT_EQ(osc.choices[9].code, 0b1000);
    // The code alone cannot tell these two choices apart; only their texts differ.
    EXPECT_NE(osc.choices[8].text, osc.choices[9].text);
}

// Texts are compared character for character, including odd spellings, the full-width colon in
// some choices and the number of blanks after a label. Tidying up the wording in a table therefore
// fails here.
TEST(OptionTables, GivenTextsAndTheWordingRule) {
    const OptionMember& m9476 = *FindOptionMember(OptionEditor::TOptSet9476xFRM);
    EXPECT_EQ(m9476.captionPrefix, "Chip Option sewt for ");
    EXPECT_EQ(Field(m9476, "OSC").choices[1].text,
              "0011：Build in 128KHz RC as OSC1CLK, Build in 24MHz RC as OSC2CLK");
    // One blank after the colon here, but two in the same label of TOptionSet1617Fm below.
    EXPECT_EQ(Field(m9476, "OpWDT").label, "OP_WDT: ");
    EXPECT_EQ(Field(m9476, "OpWDT").choices[1].text, "1 : Disable WDT function");
    EXPECT_EQ(Field(m9476, "CMIO").label, "OP_COMIO:  ");
    EXPECT_EQ(Field(m9476, "EESIZ").label, "OP_EEPROMSIZE:  ");
    EXPECT_EQ(Field(m9476, "EESIZ").choices[8].text, "1000: 0 bytes");

    const OptionMember& sh69p = *FindOptionMember(OptionEditor::TSH69PxxForm);
    EXPECT_EQ(Field(sh69p, "OSC").choices[7].text, "111 = 32.768KHz Crystal oscillator");
    EXPECT_EQ(Field(sh69p, "WDT").choices[0].text, "0：Enable WDT function");

    // The one text given for TOptSet084xForm, and the wording rule for the rest: the code, then
    // the field as its label names it.
    const OptionMember& m084 = *FindOptionMember(OptionEditor::TOptSet084xForm);
    EXPECT_EQ(Field(m084, "LVRLE").choices[1].text, "10: 3.7V LVR Level 2");
    // The generated form for a choice without a given text: code, colon, then the label's name
    // with the code again.
    EXPECT_EQ(Field(m084, "LVRLE").choices[2].text, "01: OP_LVRLE = 01");
    EXPECT_EQ(Field(m084, "OPP3").label, "OP_P3:  ");
    EXPECT_EQ(Field(*FindOptionMember(OptionEditor::TOptionSet1617Fm), "OpWDT").label, "OP_WDT:  ");
    EXPECT_EQ(Field(m084, "OSC").choices[3].text, "101: OP_OSC = 101");
}

TEST(OptionTables, ForcedBitsAndBytesOfTheSpecialMembers) {
    struct Row {
        OptionEditor editor;
        // Bit n of each mask stands for option byte n: 0x0F is bytes 0 to 3, and 0x8F adds byte 7.
        uint8_t covered, written;
        std::vector<std::array<uint8_t, 3>> forced;  // byte, mask, value
    };
    // A forced entry clears its mask bits and then sets its value. For TOptSet329xFm, mask 0x10
    // with value 0 turns 0xFF into 0xEF. TOptSet642xFm and TOptSet701xFm cover only byte 3 yet
    // write bytes 0 to 3; the full 0xFF masks make bytes 0 to 2 zero whatever the image held.
    const Row rows[] = {
        {OptionEditor::TOptSet084xForm, 0x0F, 0x0F, {{3, 0x80, 0x80}}},
        {OptionEditor::TOptSet329xFm, 0x0F, 0x0F, {{0, 0x10, 0x00}}},
        {OptionEditor::TOptionSet6413Fm, 0x0F, 0x0F, {{2, 0x03, 0x03}}},
        {OptionEditor::TOptSet642xFm, 0x08, 0x0F, {{0, 0xFF, 0}, {1, 0xFF, 0}, {2, 0xFF, 0}, {3, 0x02, 0x02}}},
        {OptionEditor::TOptSet701xFm, 0x08, 0x0F, {{0, 0xFF, 0}, {1, 0xFF, 0}, {2, 0xFF, 0}, {3, 0x02, 0x02}}},
        {OptionEditor::TOptionSet6481Fm, 0x8F, 0x8F, {{3, 0xC0, 0xC0}, {7, 0x80, 0x80}}},
        {OptionEditor::TOptSetMCF8xFm, 0x0F, 0x0F, {{3, 0x84, 0x84}}},
        {OptionEditor::TOptSet9476xFRM, 0xFF, 0xFF, {{3, 0x80, 0x80}, {7, 0x80, 0x80}}},
        {OptionEditor::TOptionSetP16xFm, 0x03, 0x03, {}},
    };
    for (const Row& r : rows) {
        const OptionMember& m = *FindOptionMember(r.editor);
        SCOPED_TRACE(m.windowClass);
        EXPECT_EQ(m.coveredBytes, r.covered);
        EXPECT_EQ(m.writtenBytes, r.written);
        std::vector<std::array<uint8_t, 3>> forced;
        // Flattened to plain arrays so that the lists can be compared with one ==; the order of
        // the entries counts too.
        for (const ForcedBits& f : m.forced) forced.push_back({f.byte, f.mask, f.value});
        EXPECT_EQ(forced, r.forced);
    }
}

TEST(OptionTables, BitPanelMembersAndTheirChips) {
    const BitPanelMember& a0 = *FindBitPanelMember(OptionEditor::TSH32F26xOpbFM);
    // The list is compared in order, so a chip added or moved in the table has to be changed here
    // as well.
    EXPECT_EQ(a0.chips, (std::vector<std::string>{"SH32F205P", "SH32F2601U", "SH32F2601P", "SH33F2801U", "SH33F2801P"}));
    EXPECT_EQ(FindBitPanelMember(OptionEditor::TSH33F205xOpbFM)->chips, std::vector<std::string>{"SH33F2054x"});
    EXPECT_EQ(FindBitPanelMember(OptionEditor::TSH30F98xOpbFM)->chips.size(), 13u);
    // Four bytes mean the names WRP0 to WRP3; the TSH30F98xOpbFM panel below has two and stops at
    // WRP1.
    EXPECT_EQ(a0.wrpCount, 4);
    std::vector<std::string> groups;
    for (const auto& r : a0.radios) groups.push_back(r.group);
    // The position of a group matters beyond this line: the validator test above damages radios[4]
    // and expects that to be OP_ISP.
    EXPECT_EQ(groups, (std::vector<std::string>{"OP_WDTPD", "OP_IWDT", "FLASH_BACKUP", "FLASH_SELECT", "OP_ISP"}));
    EXPECT_EQ(FindBitPanelMember(OptionEditor::TSH33F205xOpbFM)->radios.size(), 3u);
    const BitPanelMember& a1 = *FindBitPanelMember(OptionEditor::TSH30F98xOpbFM);
    EXPECT_EQ(a1.wrpCount, 2);
    EXPECT_EQ(a1.radios[0].group, "FLASH_DIVDE");
    // FLASH_DIVDE is bit 7 and the next group bit 6 of customer byte 8, so setting both to 1 gives
    // 0xC0 there.
    EXPECT_EQ(a1.radios[0].byte, 8);
    EXPECT_EQ(a1.radios[0].high, 7);
    EXPECT_EQ(a1.radios[1].high, 6);
}

}  // namespace
}  // namespace quilor
