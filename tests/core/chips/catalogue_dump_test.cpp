// What the catalogue answers, kept as a dump: LookupChip over every listed name and a broad set of
// typed names in every series (all the descriptor's values, the fixed flag bits, the flash driver
// and what the chip selection dialog says of the name), the lists of the series, FindSeriesOfChip,
// and which listed chips every option editor serves. The dump must stay as data/chips/
// lookup_dump.txt holds it: a change to a chip record or a naming rule shows here line by line.
// After a change that is meant, the test writes what it found as lookup_dump.actual.txt into its
// working folder, to be compared with the file and copied over it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/chips/catalogue.h"
#include "core/chips/chip_select_model.h"
#include "core/options/option_fields.h"

namespace quilor {
namespace {

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(v));
    return text;
}

std::string Bytes(const std::array<uint8_t, 4>& b) {
    std::string out;
    for (uint8_t v : b) out += (out.empty() ? "" : ",") + Hex(v);
    return out;
}

// Every value of the descriptor but its name, with the fixed flag bits and the driver.
std::string DescriptorText(const ChipDescriptor& d) {
    std::ostringstream o;
    o << "series=" << int{d.seriesIndex} << " family=" << Hex(d.familyCode) << " sub=" << Hex(d.subFamilyCode)
      << " rom=" << d.romSize << " eep=" << d.eepSize << " arm=" << d.isArm << " otp=" << d.isOtp
      << " pswRows=" << d.hasPasswordRows << " blank0=" << d.blankIsZero << " needsDriver=" << d.needsFlashDriver
      << " custSize=" << d.customerBlockSize << " custTransfer=" << d.customerTransferSize
      << " custAddr=" << Hex(d.customerBlockAddress) << " prodAddr=" << Hex(d.productBlockAddress)
      << " optBlock=" << Hex(d.optionBlockAddress) << " fourth=" << Hex(d.fourthBlockAddress)
      << " eepStart=" << Hex(d.eepStartAddress) << " eepEnd=" << Hex(d.eepEndAddress)
      << " optCount=" << int{d.optionByteCount} << " optOffset=" << d.optionOffset
      << " sectors=" << int{d.sectorCount} << " protOffset=" << d.protectionOffset
      << " secureOffset=" << d.secureCodeOffset << " mode=" << Hex(d.modeFlags) << " op=" << Hex(d.operationFlags)
      << " layout=" << Hex(d.layoutFlags) << " tck=" << int{d.defaultTck} << " pod=" << d.powerOnDelay
      << " snOffset=" << d.serialNumberOffset << " idOffset=" << d.customerIdOffset
      << " wordA=" << Hex(d.constantWordA) << " wordB=" << Hex(d.constantWordB)
      << " volt=" << (d.interfaceVoltage == InterfaceVoltage::V3_3 ? "3.3" : "5.0")
      << " opt=" << Bytes(d.defaultOptionBytes) << " high=" << Bytes(d.defaultOptionBytesHigh)
      << " editor=" << OptionEditorName(d.optionEditor) << " driver=" << d.flashDriver;
    const FixedFlagBits f = FixedFlags(d);
    o << " fixed=" << Hex(f.modeMask) << "/" << Hex(f.mode) << "," << Hex(f.operationMask) << "/" << Hex(f.operation)
      << "," << Hex(f.layoutMask) << "/" << Hex(f.layout);
    return o.str();
}

std::vector<std::string> ListedNames() {
    std::vector<std::string> out;
    for (uint8_t s = 0; s < kSeriesCount; ++s)
        for (const std::string& n : ChipNamesOfSeries(s)) out.push_back(n);
    return out;
}

// The names looked up in every series: the listed ones, their beginnings, their neighbours (the
// last character changed, one more character), the ARM-class ROM codes, the names the tests use,
// names too long or in lower case.
std::vector<std::string> NamesToLookUp() {
    std::set<std::string> names;
    for (const std::string& n : ListedNames()) {
        names.insert(n);
        for (size_t k = 0; k < n.size(); ++k) names.insert(n.substr(0, k));
        for (char c : std::string("059APZx")) {
            std::string changed = n;
            changed.back() = c;
            names.insert(changed);
        }
        names.insert(n + "1");
        names.insert(n + "x");
        std::string lower = n;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        names.insert(lower);
    }
    for (char c : std::string("0123456789ABCDEFGaz")) {
        names.insert(std::string("SH32F2") + c + "01");
        names.insert(std::string("SH30F9") + c + "21");
        names.insert(std::string("SH33F2") + c + "54x");
    }
    for (const auto& s : SeriesTable()) names.insert(s.name);
    for (const char* n :
         {"SH30F9820Pxx1234", "SH30F9D21Pxx", "SH32F2053", "SH33F2901", "SH3xF2xxx", "SH68F84", "SH69P", "SH77P16",
          "SH79F081ABCDEFGHI", "SH79F1611ABCDEFGHIJK", "SH79F161ABCDEFGH", "SH79F1699x", "SH79F3285", "SH79F329B",
          "SH79F6441", "SH79F6499", "SH79F9476Zx", "SH79F999", "SH99X000", "SHX", "SHx", "SHxx", "sh69p", "sh77p",
          "SH79F08 1", "SH79F081\x01", "SH79F0819SH79F0819"})
        names.insert(n);
    return {names.begin(), names.end()};
}

// The chip selection dialog's answer, with the name itself written as <name>.
std::string CheckText(uint8_t series, const std::string& name) {
    const auto refusal = CheckChipName(series, name);
    if (!refusal) return "ok";
    std::string text = *refusal;
    if (!name.empty())
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 6))
            text.replace(at, name.size(), "<name>");
    return text;
}

std::string Dump() {
    std::ostringstream o;
    const std::vector<std::string> names = NamesToLookUp();
    for (uint8_t s = 0; s <= kSeriesCount; ++s) {
        o << "series " << int{s};
        if (s < kSeriesCount)
            o << " " << SeriesTable()[s].name << " family " << Hex(SeriesTable()[s].familyCode) << " class "
              << int(SeriesTable()[s].chipClass);
        o << "\n  listed:";
        for (const std::string& n : ChipNamesOfSeries(s)) o << " " << n;
        o << "\n";
        if (s == kSeriesCount) break;
        // Names with the same answer are listed under it, in the order of their first one.
        std::vector<std::string> keys;
        std::map<std::string, std::vector<std::string>> byKey;
        for (const std::string& n : names) {
            const ChipDescriptor d = LookupChip(s, n);
            const std::string key = DescriptorText(d) + (d.name == n ? "" : " name=" + d.name) + "\n    check: " +
                                    CheckText(s, n);
            if (byKey.find(key) == byKey.end()) keys.push_back(key);
            byKey[key].push_back(n);
        }
        for (const std::string& key : keys) {
            o << "  " << key << "\n";
            std::string line = "    names:";
            for (const std::string& n : byKey[key]) {
                if (line.size() + n.size() + 3 > 120) {
                    o << line << "\n";
                    line = "         ";
                }
                line += " [" + n + "]";
            }
            o << line << "\n";
        }
    }
    o << "index beyond the table: " << DescriptorText(LookupChip(kSeriesCount, "SH79F161")) << "\n"
      << "index 255: " << DescriptorText(LookupChip(255, "SH30F9871Pxx")) << "\n";

    o << "FindSeriesOfChip:\n";
    for (const std::string& n : names) {
        const auto s = FindSeriesOfChip(n);
        if (s) o << "  [" << n << "] " << int{*s} << "\n";
    }

    // Which listed chips every editor serves, as the option tables and the catalogue give it.
    o << "option editors:\n";
    for (const OptionMember& m : OptionMembers()) {
        std::vector<std::string> chips = m.chips;
        std::sort(chips.begin(), chips.end());
        o << "  " << m.windowClass << ":";
        for (const std::string& c : chips) o << " " << c;
        o << "\n";
    }
    for (const BitPanelMember& m : BitPanelMembers()) {
        o << "  " << m.windowClass << " (bit panel):";
        for (uint8_t s = 0; s < kSeriesCount; ++s)
            for (const std::string& n : ChipNamesOfSeries(s))
                if (LookupChip(s, n).optionEditor == m.editor) o << " " << n;
        o << "\n";
    }
    o << "listed chips and their editor's table:\n";
    for (uint8_t s = 0; s < kSeriesCount; ++s)
        for (const std::string& n : ChipNamesOfSeries(s)) {
            const OptionEditor e = LookupChip(s, n).optionEditor;
            o << "  " << n << " " << OptionEditorName(e) << (FindOptionMember(e) ? " options" : "")
              << (FindBitPanelMember(e) ? " bit-panel" : "") << "\n";
        }
    return o.str();
}

TEST(CatalogueDump, EveryLookupAnswersAsTheDumpHoldsIt) {
    const std::string path = std::string(QUILOR_TEST_DATA_DIR) + "/chips/lookup_dump.txt";
    const std::string actual = Dump();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream expected;
    expected << in.rdbuf();
    if (expected.str() == actual) return;

    std::ofstream("lookup_dump.actual.txt", std::ios::binary) << actual;
    std::istringstream a(actual), e(expected.str());
    std::string lineA, lineE;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreE = static_cast<bool>(std::getline(e, lineE));
        if (!moreA && !moreE) break;
        if (!moreA || !moreE || lineA != lineE) {
            // From a little before the first character that differs.
            size_t at = 0;
            while (at < lineA.size() && at < lineE.size() && lineA[at] == lineE[at]) ++at;
            const size_t from = at > 60 ? at - 60 : 0;
            ADD_FAILURE() << path << " differs at line " << line << ", column " << at + 1 << ":\n  expected: "
                          << (moreE ? lineE.substr(from, 200) : "(end)")
                          << "\n  actual:   " << (moreA ? lineA.substr(from, 200) : "(end)")
                          << "\nthe whole dump is in lookup_dump.actual.txt in the test's working folder";
            return;
        }
    }
}

}  // namespace
}  // namespace quilor
