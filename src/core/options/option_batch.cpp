// Option and security values from a command line, and their listing.
#include "core/options/option_batch.h"

#include <optional>

#include "core/bench/bench.h"
#include "core/bench/errors.h"
#include "core/bench/status_log.h"
#include "core/bench/text.h"
#include "core/images/views.h"
#include "core/options/option_commands.h"

namespace quilor {

namespace {

// Turns NAME=CODE and KEY=VALUE texts from the command line into edits of the option and security
// dialog models, and lists the current settings in the same notation. ApplyOptionTexts works in
// two phases: the Apply functions parse the texts and change models opened from the bench, and
// only when all have succeeded are the log lines added and the models stored. A bad text thus ends
// the call with a message before anything is stored. ARM chips use one bit-panel model for both
// kinds of text, other chips an option editor and a security model.
constexpr const char* kNoChip =
    "--option, --security and --show-options need a chip (--chip NAME; --show-chips lists the chips).";

struct KeyValue {
    std::string key;
    std::string value;
};

// Cuts at the first '=', so the value may hold more of them: "A=B=C" gives key A and value "B=C".
// An empty key fails, while an empty value passes and is left to the parser of that key.
bool SplitKeyValue(const std::string& text, KeyValue& kv) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    kv.key = text.substr(0, eq);
    kv.value = text.substr(eq + 1);
    return true;
}

std::string Join(const std::vector<std::string>& parts, const char* separator = ", ") {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

/// The binary digits of a code of `width` bits.
std::string Binary(unsigned code, int width) {
    // Digits come out from the highest bit down with leading zeros kept: code 2 at width 4 gives
    // 0010, the form ParseBinary reads back.
    std::string out;
    for (int b = width - 1; b >= 0; --b) out += ((code >> b) & 1) ? '1' : '0';
    return out;
}

// The text must have exactly width digits, so leading zeros are required: at width 4, 0101 gives 5
// and 101 is refused. code is written only on success, and widths above 8 would lose bits in the
// cast.
bool ParseBinary(const std::string& text, int width, uint8_t& code) {
    if (text.size() != static_cast<size_t>(width)) return false;
    unsigned v = 0;
    for (char c : text) {
        if (c != '0' && c != '1') return false;
        v = v * 2 + (c == '1' ? 1 : 0);
    }
    code = static_cast<uint8_t>(v);
    return true;
}

bool ParseBit(const KeyValue& kv, bool& on, std::string& message) {
    if (kv.value == "0" || kv.value == "1") {
        on = kv.value == "1";
        return true;
    }
    message = "Bad value \"" + kv.value + "\" for " + kv.key + ": give 0 or 1.";
    return false;
}

/// The name a label shows ("OP_WDT" for "OP_WDT: ").
std::string LabelName(const std::string& label) {
    // Without a colon, find gives npos and substr keeps the whole label.
    std::string out = label.substr(0, label.find(':'));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string BitsText(int byte, int high, int low) {
    return high == low ? Format("byte %d bit %d", byte, low) : Format("byte %d bits %d-%d", byte, high, low);
}

// ---------------------------------------------------------------------------------------------
// Option dialogs of the 8051-class and OTP chips.

std::vector<std::string> FieldNames(const OptionMember& m) {
    std::vector<std::string> names;
    for (const OptionField& f : m.fields) names.push_back(f.name);
    return names;
}

// Applies one NAME=CODE text to the first field whose name or label matches, ignoring ASCII case.
// The model changes only after the code has been found among the field's choices, so a refused
// text leaves it as it was.
bool ApplyField(OptionEditorModel& model, const std::string& chip, const std::string& text, std::string& message,
                std::vector<std::string>& log) {
    const OptionMember& m = model.member();
    KeyValue kv;
    if (!SplitKeyValue(text, kv)) {
        message = "Bad option \"" + text + "\": expected NAME=CODE.";
        return false;
    }
    const std::string key = UpperAscii(kv.key);
    for (size_t i = 0; i < m.fields.size(); ++i) {
        const OptionField& f = m.fields[i];
        if (UpperAscii(f.name) != key && UpperAscii(LabelName(f.label)) != key) continue;
        uint8_t code = 0;
        // A text of the wrong length or with other characters, and a well-formed code that no
        // choice has, both end as -1 and so share the message below.
        const int choice = ParseBinary(kv.value, f.width(), code) ? model.choiceWithCode(i, code) : -1;
        if (choice < 0) {
            std::vector<std::string> codes;
            for (const OptionChoice& c : f.choices) {
                const std::string t = f.CodeText(c.code);
                if (codes.empty() || codes.back() != t) codes.push_back(t);
            }
            message = "Code \"" + kv.value + "\" does not fit " + f.name + " of " + chip + ": give one of " +
                      Join(codes) + ".";
            return false;
        }
        model.choose(i, static_cast<size_t>(choice));
        log.push_back("Option " + LabelName(f.label) + " = " + f.CodeText(code) + " (" +
                      f.choices[static_cast<size_t>(choice)].text + ")");
        return true;
    }
    message = "Unknown option field \"" + kv.key + "\" for " + chip + "; its fields: " + Join(FieldNames(m)) + ".";
    return false;
}

// ---------------------------------------------------------------------------------------------
// Security dialogs.

std::vector<std::string> SectorKeys(const SectorSecurityModel& m) {
    // The sector keys are given as a range up to the highest visible sector: with sectors 0 to 7
    // visible the text is "S0CP0 .. S7CP3".
    int last = 0;
    for (int s = 0; s < kSectors; ++s)
        if (m.sectorVisible(s)) last = s;
    std::vector<std::string> keys{"S0CP0 .. S" + std::to_string(last) + "CP3"};
    if (m.usVisible()) keys.insert(keys.end(), {"US0", "US1"});
    if (m.sspVisible()) keys.insert(keys.end(), {"SSP0", "SSP1"});
    return keys;
}

/// Reads "S<n>CP<k>"; false when the key is not of that form.
bool SectorKey(const std::string& key, int& sector, int& bit) {
    if (key.size() < 5 || key[0] != 'S') return false;
    // At most two digits are taken. "S12CP3" stops at i = 3, finds CP there and has 3 + 3 = 6
    // characters; "S123CP0" finds "3C" instead and fails. The letters must already be in upper
    // case.
    size_t i = 1;
    int n = 0;
    while (i < key.size() && i < 3 && key[i] >= '0' && key[i] <= '9') n = n * 10 + (key[i++] - '0');
    if (i == 1 || key.compare(i, 2, "CP") != 0 || i + 3 != key.size()) return false;
    const char k = key[i + 2];
    if (k < '0' || k > '3') return false;
    sector = n;
    bit = k - '0';
    return true;
}

bool ApplySector(SectorSecurityModel& m, const std::string& chip, const KeyValue& kv, std::string& message) {
    const std::string key = UpperAscii(kv.key);
    int sector = 0, bit = 0;
    bool on = false;
    const bool isSector = SectorKey(key, sector, bit);
    const bool isUs = key == "US0" || key == "US1";
    const bool isSsp = key == "SSP0" || key == "SSP1";
    // The form of a key is not enough: each kind must also be visible on this chip. sector is
    // looked at only when SectorKey has filled it.
    const bool has = (isSector && m.sectorVisible(sector)) || (isUs && m.usVisible()) || (isSsp && m.sspVisible());
    if (!has) {
        message = chip + " has no security key \"" + kv.key + "\"; its keys: " + Join(SectorKeys(m)) + ".";
        return false;
    }
    if (!ParseBit(kv, on, message)) return false;
    // Exactly one of the three flags is set by now, so one setter runs. The digit sits at index 2
    // in US0 and at index 3 in SSP0.
    if (isSector) m.setCp(sector, bit, on);
    if (isUs) m.setUs(key[2] - '0', on);
    if (isSsp) m.setSsp(key[3] - '0', on);
    return true;
}

// ENCRYPT is accepted whether or not the rows are visible, ROW1 and ROW2 only where they are;
// otherwise a row key falls through to the unknown-key message.
bool ApplyOtp(OtpSecurityModel& m, const std::string& chip, const KeyValue& kv, std::string& message) {
    const std::string key = UpperAscii(kv.key);
    if (key == "ENCRYPT") return ParseBit(kv, m.encrypt, message);
    if (m.rowsVisible() && (key == "ROW1" || key == "ROW2")) {
        const size_t limit = key == "ROW1" ? OtpSecurityModel::kRow1MaxLength : OtpSecurityModel::kRow2MaxLength;
        // Blanks beyond the field's length are dropped, as the field cuts them: the row text
        // --show-options prints ("00 " eight times, 24 characters) is taken back as it is.
        std::string value = kv.value;
        while (value.size() > limit && value.back() == ' ') value.pop_back();
        // Text still too long after the trimming is refused rather than cut; the message gives the
        // length as typed, blanks included.
        if (value.size() > limit) {
            message = key + " holds at most " + std::to_string(limit) + " characters; \"" + kv.value + "\" has " +
                      std::to_string(kv.value.size()) + ".";
            return false;
        }
        (key == "ROW1" ? m.row1 : m.row2) = value;
        return true;
    }
    message = chip + " has no security key \"" + kv.key + "\"; its keys: " +
              (m.rowsVisible() ? "ENCRYPT, ROW1, ROW2." : "ENCRYPT.");
    return false;
}

// ---------------------------------------------------------------------------------------------
// Bit-panel dialogs of the ARM-class chips.

std::vector<std::string> ArmKeys(const BitPanelMember& m) {
    std::vector<std::string> keys{"RDP"};
    for (int r = 0; r < m.wrpCount; ++r) keys.push_back("WRP" + std::to_string(r));
    return keys;
}

// Applies one NAME=CODE text to the first radio pair whose group matches, ignoring ASCII case. A
// pair has just two codes, so other digits are refused even when they fit the width.
bool ApplyRadio(BitPanelModel& model, const std::string& chip, const std::string& text, std::string& message,
                std::vector<std::string>& log) {
    KeyValue kv;
    if (!SplitKeyValue(text, kv)) {
        message = "Bad option \"" + text + "\": expected NAME=CODE.";
        return false;
    }
    const auto& radios = model.member().radios;
    std::vector<std::string> names;
    for (size_t i = 0; i < radios.size(); ++i) {
        const RadioPair& r = radios[i];
        // Collected on the way: the unknown-field message is reached only after the loop has
        // passed all the pairs, so the list is complete there.
        names.push_back(r.group);
        if (UpperAscii(r.group) != UpperAscii(kv.key)) continue;
        const int width = r.high - r.low + 1;
        uint8_t code = 0;
        if (!ParseBinary(kv.value, width, code) || (code != r.firstCode && code != r.secondCode)) {
            message = "Code \"" + kv.value + "\" does not fit " + r.group + " of " + chip + ": give " +
                      Binary(r.firstCode, width) + " or " + Binary(r.secondCode, width) + ".";
            return false;
        }
        model.clickRadio(i, code == r.firstCode);
        log.push_back("Option " + r.group + " = " + kv.value + " (" +
                      (code == r.firstCode ? r.firstText : r.secondText) + ")");
        return true;
    }
    message = "Unknown option field \"" + kv.key + "\" for " + chip + "; its fields: " + Join(names) + ".";
    return false;
}

// Handles the keys RDP and WRP0 up to the chip's last row. log receives only the level 2 warning
// here, because the caller has already prepared the "Security KEY = VALUE" lines.
bool ApplyArmSecurity(BitPanelModel& model, const std::string& chip, const KeyValue& kv, bool yes,
                      std::string& message, std::vector<std::string>& log) {
    const std::string key = UpperAscii(kv.key);
    if (key == "RDP") {
        if (kv.value != "0" && kv.value != "1" && kv.value != "2") {
            message = "Bad value \"" + kv.value + "\" for RDP: give the level 0, 1 or 2.";
            return false;
        }
        const int level = kv.value[0] - '0';
        // Tested before the level is changed: without yes, level 2 ends the whole call, including
        // the edits asked for by other texts.
        if (level == 2 && !yes) {
            message = std::string("RDP=2: ") + kLevel2Warning + " Level 2 read protection is set only with --yes.";
            return false;
        }
        if (level == 2) log.push_back(kLevel2Warning);
        model.chooseReadProtection(level);
        return true;
    }
    const int rows = model.member().wrpCount;
    // One digit follows WRP and is compared with the row count: with 4 rows, WRP0 to WRP3 pass and
    // WRP4 is an unknown key.
    if (key.size() == 4 && key.compare(0, 3, "WRP") == 0 && key[3] >= '0' && key[3] < '0' + rows) {
        // Starts out of range, so a CoreError from IntegerValue leads to the same message as a
        // number outside 0 to 255.
        int32_t value = -1;
        try {
            value = IntegerValue(kv.value);
        } catch (const CoreError&) {
        }
        if (value < 0 || value > 255) {
            message = "Bad value \"" + kv.value + "\" for " + key + ": give a byte (0 to 255, or 0x00 to 0xFF).";
            return false;
        }
        // Going through setBit keeps the complement byte in step: 0xF0 clears bits 0 to 3, sets
        // bits 4 to 7 and leaves 0x0F behind it.
        for (int b = 0; b < 8; ++b) model.setBit(key[3] - '0', b, ((value >> b) & 1) != 0);
        return true;
    }
    message = chip + " has no security key \"" + kv.key + "\"; its keys: " + Join(ArmKeys(model.member())) + ".";
    return false;
}

// ---------------------------------------------------------------------------------------------
// Listing.

void DescribeOptionDialog(const Bench& bench, std::vector<std::string>& out) {
    const ChipDescriptor& d = bench.chip.d;
    const auto model = OpenOptionEditor(bench);
    if (!model) {
        out.push_back(d.name + " has no option dialog; its option word " + bench.settings.EditOption +
                      " is set as text (--set EditOption=0x...).");
        return;
    }
    const OptionMember& m = model->member();
    out.push_back("Option dialog " + m.windowClass + " (\"" + model->caption() + "\"), --option NAME=CODE:");
    for (size_t i = 0; i < m.fields.size(); ++i) {
        const OptionField& f = m.fields[i];
        const int shown = model->shown(i);
        // The stored bytes can hold a code that none of the choices has; the line then says so and
        // still prints the code itself.
        const bool matches = model->choiceWithCode(i, model->code(i)) >= 0;
        out.push_back("  " + f.name + " (" + LabelName(f.label) + ", " + BitsText(f.byte, f.high, f.low) +
                      ") = " + f.CodeText(model->code(i)) + (matches ? "" : " (no choice has this code)"));
        // A text that does not begin with the code --option takes ("0 : Enable..." for 0000) is
        // followed by it.
        for (size_t c = 0; c < f.choices.size(); ++c) {
            const std::string& text = f.choices[c].text;
            const std::string code = f.CodeText(f.choices[c].code);
            out.push_back(std::string(static_cast<int>(c) == shown ? "    * " : "      ") + text +
                          (text.compare(0, code.size(), code) == 0 ? "" : " (code " + code + ")"));
        }
    }
    if (!m.note.empty()) out.push_back("  Note: " + m.note + ".");
    const auto bytes = model->result();
    std::string written;
    // Lists only the bytes for which writes(i) holds, each as index and hex value: byte 2 holding
    // 0x1f shows as 2:1f.
    for (int i = 0; i < 8; ++i)
        if (m.writes(i)) written += Format(" %d:%.2x", i, bytes[i]);
    // Bits 4 to 7 of writtenBytes stand for bytes 4 to 7; when one of them is set, their separate
    // place at 256 is added to the text.
    out.push_back("  Option bytes OK writes:" + written + Format(" (bytes 0-3 at customer offset %d", d.optionOffset) +
                  ((m.writtenBytes & 0xF0) ? ", 4-7 at 256)" : ")"));
}

void DescribeBitPanel(const Bench& bench, std::vector<std::string>& out) {
    const ChipDescriptor& d = bench.chip.d;
    const BitPanelMember* member = FindBitPanelMember(d.optionEditor);
    if (!member) return;
    // The model works on copies of the images and Ok is not called here, so listing changes
    // nothing in the bench.
    const BitPanelModel model(*member, d.name, bench.img.OptionBlockBuffer, bench.img.CustomerBuffer);
    out.push_back("Option dialog " + member->windowClass + " (\"" + model.caption() + "\"), --option NAME=CODE:");
    for (size_t i = 0; i < member->radios.size(); ++i) {
        const RadioPair& r = member->radios[i];
        const int width = r.high - r.low + 1;
        // Printed as raw digits because the star below goes to the second choice for any value
        // other than the first code.
        const unsigned bits = (model.customer()[r.byte] & r.mask()) >> r.low;
        out.push_back("  " + r.group + " (customer " + BitsText(r.byte, r.high, r.low) + ") = " + Binary(bits, width));
        // A text that does not begin with its code is followed by it.
        auto line = [&](bool checked, uint8_t code, const std::string& text) {
            const std::string digits = Binary(code, width);
            return std::string(checked ? "    * " : "      ") + text +
                   (text.compare(0, digits.size(), digits) == 0 ? "" : " (code " + digits + ")");
        };
        out.push_back(line(model.firstChecked(i), r.firstCode, r.firstText));
        out.push_back(line(!model.firstChecked(i), r.secondCode, r.secondText));
    }
    out.push_back("Protection, --security KEY=VALUE:");
    // readProtection returns 0, 1 or 2, so it can index the three choices directly. The two bytes
    // after it are the level byte and its complement, shown as stored.
    out.push_back(Format("  RDP = %d (%s), option block bytes 0, 1: %.2x %.2x", model.readProtection(),
                         kReadProtectionChoices[static_cast<size_t>(model.readProtection())],
                         model.optionBlock()[0], model.optionBlock()[1]));
    for (int r = 0; r < member->wrpCount; ++r) {
        const size_t at = optionblock::kWriteProtection + 2 * static_cast<size_t>(r);
        out.push_back(Format("  WRP%d = 0x%.2x, option block bytes %d, %d: %.2x %.2x", r, model.wrp(r),
                             static_cast<int>(at), static_cast<int>(at + 1), model.optionBlock()[at],
                             model.optionBlock()[at + 1]));
    }
}

void DescribeSecurity(const Bench& bench, std::vector<std::string>& out) {
    const ChipDescriptor& d = bench.chip.d;
    const auto& customer = bench.img.CustomerBuffer;
    if (SecurityDialogFor(bench) == SecurityDialogKind::Otp) {
        const OtpSecurityModel m = OpenOtpSecurity(bench);
        out.push_back("Security dialog TOtpSecuSetForm, --security KEY=VALUE:");
        out.push_back(std::string("  ENCRYPT = ") + (m.encrypt ? "1" : "0") + " (\"加密芯片\")");
        if (m.rowsVisible()) {
            out.push_back("  ROW1 = \"" + m.row1 + "\" (customer bytes 24..31)");
            out.push_back("  ROW2 = \"" + m.row2 + "\" (customer bytes 32..47)");
        }
        return;
    }
    const SectorSecurityModel m = OpenSectorSecurity(bench);
    out.push_back("Security dialog TSecurityForm, --security KEY=VALUE:");
    for (int s = 0; s < kSectors; ++s) {
        if (!m.sectorVisible(s)) continue;
        std::string line = "  ";
        for (int k = 0; k < 4; ++k) line += Format("S%dCP%d=%d ", s, k, m.cp(s, k) ? 1 : 0);
        out.push_back(line + Format("(customer byte %d)", static_cast<int>(SectorByte(d.protectionOffset, s))));
    }
    // The US and SSP bits are listed with customer byte 26, whose hex value is shown once, and
    // only if the chip has at least one of the two pairs visible.
    std::string bits;
    if (m.usVisible()) bits += Format("US0=%d US1=%d ", m.us(0), m.us(1));
    if (m.sspVisible()) bits += Format("SSP0=%d SSP1=%d ", m.ssp(0), m.ssp(1));
    if (!bits.empty()) out.push_back("  " + bits + Format("(customer byte 26: %.2x)", customer[kSecurityByte]));
}

}  // namespace

// yes matters only for RDP=2 on ARM chips. Texts of each list are applied in the order given, so a
// repeated key keeps its last value.
bool ApplyOptionTexts(Bench& bench, const std::vector<std::string>& options, const std::vector<std::string>& security,
                      bool yes, std::string& message) {
    // Placed before the chip test, so a run without these texts needs no chip.
    if (options.empty() && security.empty()) return true;
    if (!bench.ChipSelected) {
        message = kNoChip;
        return false;
    }
    const ChipDescriptor& d = bench.chip.d;
    std::vector<std::string> log;  // the option lines, then the security lines
    std::vector<std::string> securityLog;
    std::vector<KeyValue> securityValues;
    for (const std::string& text : security) {
        KeyValue kv;
        if (!SplitKeyValue(text, kv)) {
            message = "Bad security value \"" + text + "\": expected KEY=VALUE.";
            return false;
        }
        securityValues.push_back(kv);
        securityLog.push_back("Security " + kv.key + " = " + kv.value);
    }

    if (d.isArm) {
        // On ARM chips the security values belong to the same panel as the options, so a chip
        // without a panel refuses both.
        const BitPanelMember* member = FindBitPanelMember(d.optionEditor);
        if (!member) {
            message = d.name + " has no option dialog.";
            return false;
        }
        BitPanelModel model(*member, d.name, bench.img.OptionBlockBuffer, bench.img.CustomerBuffer);
        for (const std::string& text : options)
            if (!ApplyRadio(model, d.name, text, message, log)) return false;
        for (const KeyValue& kv : securityValues)
            if (!ApplyArmSecurity(model, d.name, kv, yes, message, securityLog)) return false;
        // No text can be refused any more at this point, so the lines describe edits that are
        // stored just below.
        for (const std::string& line : log) AddInfoLine(bench, line);
        for (const std::string& line : securityLog) AddInfoLine(bench, line);
        BitPanelClosed(bench, model, true);
        BitBtnOptionClickDone(bench);
        return true;
    }

    std::optional<OptionEditorModel> editor;
    // The editor is opened only if an option was given, so a chip without an option dialog can
    // still take security values.
    if (!options.empty()) {
        editor = OpenOptionEditor(bench);
        if (!editor) {
            message = d.name + " has no option dialog; set its option word as text (--set EditOption=0x...).";
            return false;
        }
        for (const std::string& text : options)
            if (!ApplyField(*editor, d.name, text, message, log)) return false;
    }
    std::optional<SectorSecurityModel> sectors;
    std::optional<OtpSecurityModel> otp;
    if (!securityValues.empty()) {
        if (SecurityDialogFor(bench) == SecurityDialogKind::Otp) {
            otp = OpenOtpSecurity(bench);
            for (const KeyValue& kv : securityValues)
                if (!ApplyOtp(*otp, d.name, kv, message)) return false;
        } else {
            sectors = OpenSectorSecurity(bench);
            for (const KeyValue& kv : securityValues)
                if (!ApplySector(*sectors, d.name, kv, message)) return false;
        }
    }
    for (const std::string& line : log) AddInfoLine(bench, line);
    for (const std::string& line : securityLog) AddInfoLine(bench, line);
    if (editor) OptionEditorOk(bench, *editor);
    if (sectors) SectorSecurityOk(bench, *sectors);
    if (otp) OtpSecurityOk(bench, *otp);
    // Run after the Ok calls above, so that the view and the checksums follow the edits and not
    // the earlier state.
    ShowCustomerView(bench);
    ComputeAllDataChecksums(bench);
    return true;
}

// Without a chip the list holds just the kNoChip text. The ARM panel listing already contains the
// protection values, so DescribeSecurity is called for the other chips only.
std::vector<std::string> DescribeOptions(const Bench& bench) {
    std::vector<std::string> out;
    if (!bench.ChipSelected) {
        out.push_back(kNoChip);
        return out;
    }
    const ChipDescriptor& d = bench.chip.d;
    out.push_back("Options of " + d.name + ":");
    if (d.isArm) {
        DescribeBitPanel(bench, out);
        return out;
    }
    DescribeOptionDialog(bench, out);
    DescribeSecurity(bench, out);
    return out;
}

}  // namespace quilor
