// The option dialog model: what each combo box shows for the image's bits, what a choice writes,
// the byte boxes, forced bits and the special rules of single members, one OK round trip per
// member, and the option word typed as text.
#include "core/options/option_editor.h"

#include <gtest/gtest.h>

#include "core/bench/bench.h"
#include "core/chips/catalogue.h"
#include "core/chips/chip_selection.h"
#include "core/fakes.h"
#include "core/options/option_commands.h"
#include "core/options/option_text.h"

namespace quilor {
namespace {

const OptionMember& Member(OptionEditor e) { return *FindOptionMember(e); }

size_t FieldIndex(const OptionMember& m, const std::string& name) {
    for (size_t i = 0; i < m.fields.size(); ++i)
        if (m.fields[i].name == name) return i;
    ADD_FAILURE() << "no field " << name;
    return 0;
}

/// A customer image with the given option bytes 0..7 (option byte 0 at `offset`).
CustomerImage WithOptions(uint16_t offset, std::array<uint8_t, 8> bytes) {
    CustomerImage image{};
    for (int i = 0; i < 8; ++i) image[OptionByteOffset(offset, i)] = bytes[i];
    return image;
}

std::array<uint8_t, 8> Options(const CustomerImage& image, uint16_t offset) {
    std::array<uint8_t, 8> out{};
    for (int i = 0; i < 8; ++i) out[i] = image[OptionByteOffset(offset, i)];
    return out;
}

void Choose(OptionEditorModel& model, const std::string& field, const std::string& text) {
    const size_t f = FieldIndex(model.member(), field);
    const auto& choices = model.member().fields[f].choices;
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].text == text) return model.choose(f, i);
    ADD_FAILURE() << field << " has no choice \"" << text << "\"";
}

TEST(OptionEditor, Sh69pAllFirstChoicesGiveFf00FfFf) {
    // The SH69P default image: bytes 0 and 2 are 0xFF.
    CustomerImage image = WithOptions(0, {0xFF, 0x00, 0xFF, 0x00});
    OptionEditorModel model(Member(OptionEditor::TSH69PxxForm), "SH69P23x", 0, image);
    EXPECT_EQ(model.caption(), "Chip Option Setup for SH69P23x");
    ASSERT_EQ(model.boxes().size(), 2u);
    EXPECT_EQ(model.boxes()[0].text, "0x00FF");
    EXPECT_EQ(model.boxes()[1].text, "0x00FF");
    for (size_t f = 0; f < model.member().fields.size(); ++f) {
        EXPECT_EQ(model.shown(f), 0);
        model.choose(f, 0);
    }
    // The boxes show the words the choices give.
    EXPECT_EQ(model.boxes()[0].text, "0x00FF");
    EXPECT_EQ(model.boxes()[1].text, "0xFFFF");
    model.Ok(image);
    EXPECT_EQ(image[0], 0xFF);
    EXPECT_EQ(image[1], 0x00);
    EXPECT_EQ(image[2], 0xFF);
    EXPECT_EQ(image[3], 0xFF);
}

TEST(OptionEditor, Sh69pChoicesFormTheHighByteAndItsComplement) {
    CustomerImage image = WithOptions(0, {0xFF, 0x00, 0xFF, 0x00});
    OptionEditorModel model(Member(OptionEditor::TSH69PxxForm), "SH69P46x", 0, image);
    Choose(model, "OSC", "110 = Crystal oscillator");  // bits 15-13 = 110
    Choose(model, "WDT", "1：Disable WDT function");    // bit 11
    Choose(model, "RST", "1 = pin reset function is disabled");  // bit 8
    EXPECT_EQ(model.boxes()[0].text, "0xC9FF");
    EXPECT_EQ(model.boxes()[1].text, "0x36FF");
    model.Ok(image);
    EXPECT_EQ(image[1], 0xC9);
    EXPECT_EQ(image[3], 0x36);
    // Opened again, the combo boxes show the word's bits.
    OptionEditorModel again(Member(OptionEditor::TSH69PxxForm), "SH69P46x", 0, image);
    EXPECT_EQ(again.shown(FieldIndex(again.member(), "OSC")), 6);
    EXPECT_EQ(again.shown(FieldIndex(again.member(), "OSC3")), 0);
    EXPECT_EQ(again.boxes()[0].text, "0xC9FF");
}

TEST(OptionEditor, ChoiceWritesItsCodeNotItsIndex) {
    CustomerImage image = WithOptions(6, {0x00, 0x00, 0x00, 0x00});
    OptionEditorModel model(Member(OptionEditor::TOptSet084xForm), "SH79F084A", 6, image);
    Choose(model, "LVRLE", "10: 3.7V LVR Level 2");
    EXPECT_EQ(model.working()[1], 0x40);
    EXPECT_EQ(model.boxes()[1].text, "40");
    model.Ok(image);
    EXPECT_EQ(image[7], 0x40);
    // Byte 3 gets its forced bit 7 on OK.
    EXPECT_EQ(image[9], 0x80);
}

TEST(OptionEditor, WhatTheComboBoxesShowForTheBits) {
    struct Case {
        OptionEditor editor;
        std::array<uint8_t, 8> bytes;
        const char* field;
        int shown;
    };
    const Case cases[] = {
        {OptionEditor::TOptSet9476xFRM, {0, 0, 0x03}, "OSC", 1},
        {OptionEditor::TOptSet9476xFRM, {0, 0, 0x05}, "OSC", 3},  // any other code: the last choice
        {OptionEditor::TOptSet9476xFRM, {0, 0, 0xF0}, "OSC", 0},  // bits 7-4 are not the field's
        {OptionEditor::TOptSet9476xFRM, {0, 0, 0, 0x0A}, "OpWDT", 1},
        {OptionEditor::TOptSet9476xFRM, {0, 0, 0, 0x8A}, "OpWDT", 1},
        {OptionEditor::TOptSet9476xFRM, {0, 0, 0, 0x0B}, "OpWDT", 0},  // 1011 is not 1010: the first
        {OptionEditor::TOptSet9476xFRM, {0, 0, 0, 0x05}, "OpWDT", 0},
        {OptionEditor::TOptSet9476xFRM, {0, 0, 0, 0x0B}, "OpWDTPD", 1},
        {OptionEditor::TOptSet9476xFRM, {0, 0, 0, 0, 0, 0, 0, 0x88}, "EESIZ", 8},
        {OptionEditor::TOptSet9476xFRM, {0, 0, 0, 0, 0, 0, 0, 0x89}, "EESIZ", -1},  // no such code: none
        {OptionEditor::TOptSet084xForm, {0x01}, "OSC", -1},
        {OptionEditor::TOptSet084xForm, {0x05}, "OSC", 3},
        {OptionEditor::TOptSet084xForm, {0, 0x20}, "LVRLE", 2},
        {OptionEditor::TOptSet084xForm, {0, 0x60}, "LVRLE", -1},
        {OptionEditor::TOpt081ASetForm, {0x10}, "OSC", 8},  // code 1000 shows the first of its two choices
        {OptionEditor::TOptionSet1611Fm, {0, 0, 0xFE}, "OSC", 3},
    };
    for (const Case& c : cases) {
        const OptionMember& m = Member(c.editor);
        SCOPED_TRACE(m.windowClass + " " + c.field);
        OptionEditorModel model(m, "chip", 6, WithOptions(6, c.bytes));
        EXPECT_EQ(model.shown(FieldIndex(m, c.field)), c.shown);
    }
}

TEST(OptionEditor, OverlappingWdtFieldsOfTheSecondMemberShareBitZero) {
    CustomerImage image = WithOptions(6, {0, 0, 0, 0x80});
    OptionEditorModel model(Member(OptionEditor::TOptSet9476xFRM), "SH79F9476Px", 6, image);
    const size_t wdt = FieldIndex(model.member(), "OpWDT");
    const size_t wdtpd = FieldIndex(model.member(), "OpWDTPD");
    Choose(model, "OpWDTPD", "1 : Eanble WDT Functionin the Power-Down mode");
    Choose(model, "OpWDT", "1 : Disable WDT function");  // writes 1010: bit 0 back to 0
    EXPECT_EQ(model.working()[3], 0x8A);
    EXPECT_EQ(model.shown(wdtpd), 0);
    Choose(model, "OpWDTPD", "1 : Eanble WDT Functionin the Power-Down mode");
    EXPECT_EQ(model.working()[3], 0x8B);
    EXPECT_EQ(model.shown(wdt), 0);  // 1011 reads as "Enable"
    EXPECT_EQ(model.boxes()[3].text, "8B");
}

TEST(OptionEditor, SpecialRulesOfSingleMembers) {
    // OSC of TOptionSet1611Fm writes the whole byte 2.
    {
        CustomerImage image = WithOptions(6, {0, 0, 0xF0, 0x18});
        OptionEditorModel model(Member(OptionEditor::TOptionSet1611Fm), "SH79F1611", 6, image);
        model.choose(FieldIndex(model.member(), "OSC"), 1);
        EXPECT_EQ(model.working()[2], 0x03);
        model.Ok(image);
        EXPECT_EQ(image[8], 0x03);
    }
    // A change of OSC in TOptSet082xForm leaves the "Option 0: " box as it was; WMT refreshes it.
    {
        OptionEditorModel model(Member(OptionEditor::TOptSet082xForm), "SH79F082", 6, WithOptions(6, {}));
        model.choose(FieldIndex(model.member(), "OSC"), 5);
        EXPECT_EQ(model.working()[0], 0x05);
        EXPECT_EQ(model.boxes()[0].text, "00");
        model.choose(FieldIndex(model.member(), "WMT"), 1);
        EXPECT_EQ(model.boxes()[0].text, "0D");
    }
    // TOptSet642xFm covers byte 3 only; OK writes bytes 0 to 2 as 0 and sets bit 1 of byte 3.
    {
        CustomerImage image = WithOptions(6, {0x11, 0x22, 0x33, 0x00, 0x44});
        OptionEditorModel model(Member(OptionEditor::TOptSet642xFm), "SH79F642B", 6, image);
        ASSERT_EQ(model.boxes().size(), 1u);
        EXPECT_EQ(model.boxes()[0].label, "Option 3: ");
        model.choose(FieldIndex(model.member(), "WDT"), 1);
        EXPECT_EQ(model.boxes()[0].text, "82");  // the forced bit of the changed byte at once
        model.Ok(image);
        EXPECT_EQ(Options(image, 6), (std::array<uint8_t, 8>{0, 0, 0, 0x82, 0x44, 0, 0, 0}));
    }
    // TOptionSet6481Fm loads bytes 0 to 7 but writes back only byte 7 of the upper four.
    {
        CustomerImage image = WithOptions(6, {0, 0, 0, 0, 0x11, 0x22, 0x33, 0x00});
        OptionEditorModel model(Member(OptionEditor::TOptionSet6481Fm), "SH79F6481", 6, image);
        std::vector<int> shownBoxes;
        for (const auto& b : model.boxes()) shownBoxes.push_back(b.index);
        EXPECT_EQ(shownBoxes, (std::vector<int>{0, 1, 2, 3, 7}));
        image[256] = 0x99;  // changed behind the dialog: not written back
        model.choose(FieldIndex(model.member(), "EEPSZ"), 8);
        EXPECT_EQ(model.boxes().back().text, "88");
        model.Ok(image);
        EXPECT_EQ(Options(image, 6), (std::array<uint8_t, 8>{0, 0, 0, 0xC0, 0x99, 0x22, 0x33, 0x88}));
    }
    // TOptSet329xFm clears bit 4 of byte 0.
    {
        CustomerImage image = WithOptions(6, {0xFF});
        OptionEditorModel model(Member(OptionEditor::TOptSet329xFm), "SH79F329", 6, image);
        EXPECT_EQ(model.caption(), "Chip Option set for SH79F329");
        model.Ok(image);
        EXPECT_EQ(image[6], 0xEF);
    }
}

// Opening and OK without touching anything writes the same bytes but the forced bits; every field
// keeps what it is given through OK and a new opening.
TEST(OptionEditor, OkRoundTripOfEveryMember) {
    const std::array<uint8_t, 8> pattern{0x5C, 0xA3, 0x69, 0x36, 0xC5, 0x3A, 0x96, 0x63};
    for (const OptionMember& m : OptionMembers()) {
        SCOPED_TRACE(m.windowClass);
        const ChipDescriptor d = LookupChip(*FindSeriesOfChip(m.chips[0]), m.chips[0]);
        CustomerImage image = WithOptions(d.optionOffset, pattern);
        image[d.optionOffset + 4] = 0xEE;  // the byte after the option word is never written
        OptionEditorModel model(m, d.name, d.optionOffset, image);
        model.Ok(image);
        std::array<uint8_t, 8> expected = pattern;
        if (m.layout == OptionLayout::Sh69pWord) {
            expected[0] = 0xFF;
            expected[2] = 0xFF;
            expected[3] = static_cast<uint8_t>(~pattern[1]);
        }
        for (const ForcedBits& fb : m.forced)
            expected[fb.byte] = static_cast<uint8_t>((expected[fb.byte] & ~fb.mask) | fb.value);
        EXPECT_EQ(Options(image, d.optionOffset), expected);
        EXPECT_EQ(image[d.optionOffset + 4], 0xEE);

        for (size_t f = 0; f < m.fields.size(); ++f) {
            const OptionField& field = m.fields[f];
            const size_t last = field.choices.size() - 1;
            OptionEditorModel edit(m, d.name, d.optionOffset, image);
            edit.choose(f, last);
            edit.Ok(image);
            OptionEditorModel reopened(m, d.name, d.optionOffset, image);
            EXPECT_EQ(reopened.code(f), field.choices[last].code) << field.name;
            EXPECT_EQ(reopened.shown(f), reopened.choiceWithCode(f, field.choices[last].code)) << field.name;
        }
    }
}

TEST(OptionEditor, CaptionsAndBoxes) {
    OptionEditorModel m9476(Member(OptionEditor::TOptSet9476xFRM), "SH79F9476Px", 6,
                            WithOptions(6, {0, 0, 0, 0x80, 0, 0, 0, 0x80}));
    EXPECT_EQ(m9476.caption(), "Chip Option sewt for SH79F9476Px");
    ASSERT_EQ(m9476.boxes().size(), 8u);
    EXPECT_EQ(m9476.boxes()[3].label, "Option 3: ");
    EXPECT_EQ(m9476.boxes()[3].text, "80");
    EXPECT_EQ(m9476.boxes()[7].label, "Option 7: ");
    // Members without a caption prefix of their own.
    OptionEditorModel m1617(Member(OptionEditor::TOptionSet1617Fm), "SH79F1617", 6, WithOptions(6, {0xAB}));
    EXPECT_EQ(m1617.caption(), "Option Setup for SH79F1617");
    EXPECT_EQ(m1617.boxes()[0].text, "AB");
}

// The option dialog through the Bench: chosen chip, its defaults, OK into the customer image.
TEST(OptionEditor, OpensOnTheCurrentChipsCustomerImage) {
    test::BenchFixture f;
    ApplyChip(f.b(), 7, "SH79F9476Mx");
    EXPECT_EQ(OptionDialogFor(f.b()), OptionDialogKind::OptionWord);
    auto model = OpenOptionEditor(f.b());
    ASSERT_TRUE(model.has_value());
    EXPECT_EQ(model->boxes()[3].text, "80");
    Choose(*model, "OSC", "1111：External clock as OSC1CLK, OSC2CLK is closed");
    OptionEditorOk(f.b(), *model);
    EXPECT_EQ(f.b().img.CustomerBuffer[8], 0x0F);
    BitBtnOptionClickDone(f.b());
    EXPECT_EQ(f.b().settings.EditOption, "0x80000000800F0000");
    EXPECT_TRUE(f.op.hasLineContaining("芯片所有数据CRC16 CheckSum"));

    ApplyChip(f.b(), 0, "SH79F086");  // no option dialog: the button only refreshes
    EXPECT_EQ(OptionDialogFor(f.b()), OptionDialogKind::None);
    EXPECT_FALSE(OpenOptionEditor(f.b()).has_value());
}

// The option word typed into EditOption and read when the field is left.
TEST(OptionText, TextIntoOptionBytes) {
    struct Case {
        uint8_t series;
        const char* chip;
        const char* text;
        std::array<uint8_t, 8> bytes;  // option bytes 0..7 after the parse
        const char* memo;              // the text after "> Option Set is "
    };
    const Case cases[] = {
        {1, "SH79F161", "0x12345678", {0x78, 0x56, 0x34, 0x12}, "0x12345678"},
        // No prefix: two pairs; bytes 2 and 3 keep their values (0xEE).
        {1, "SH79F161", "1234", {0x34, 0x12, 0xEE, 0xEE}, "0xEEEE1234"},
        // An odd number of digits: the last digit alone is option byte 0.
        {1, "SH79F161", "0x123", {0x03, 0x12, 0xEE, 0xEE}, "0xEEEE1203"},
        {3, "SH79F64", "0x0123456789ABCDEF", {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01},
         "0x0123456789ABCDEF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::BenchFixture f;
        ApplyChip(f.b(), c.series, c.chip);
        auto& customer = f.b().img.CustomerBuffer;
        for (size_t i = 6; i < 10; ++i) customer[i] = 0xEE;
        f.b().settings.EditOption = c.text;
        EditOptionChanged(f.b());
        ParseOptionText(f.b());
        EXPECT_EQ(Options(customer, 6), c.bytes);
        EXPECT_EQ(f.op.memo.back(), std::string("> Option Set is ") + c.memo);
        EXPECT_TRUE(f.b().chip.OptionEdited);
    }
}

}  // namespace
}  // namespace quilor
