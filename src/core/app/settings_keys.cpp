// Control-name access to the operator settings.
#include "core/app/settings_keys.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

#include "core/bench/errors.h"
#include "core/bench/settings.h"
#include "core/bench/text.h"

namespace quilor {

namespace {

using Setter = std::function<bool(OperatorSettings&, const std::string&, std::string&)>;

// Binds a member pointer, not an object: the returned closure works on whichever settings object
// the caller passes later. It compares the upper-cased value, so "on" and "On" both set the field;
// an empty value matches neither list and is refused.
Setter Flag(bool OperatorSettings::*field) {
    return [field](OperatorSettings& s, const std::string& v, std::string& error) {
        const std::string u = UpperAscii(v);
        if (u == "1" || u == "TRUE" || u == "ON" || u == "YES") {
            s.*field = true;
        } else if (u == "0" || u == "FALSE" || u == "OFF" || u == "NO") {
            s.*field = false;
        } else {
            error = "'" + v + "' is not a check state (use 1 or 0)";
            return false;
        }
        return true;
    };
}

// Both bounds are inclusive: with 300..1500, "300" and "1500" are stored and "1501" is refused.
// The closure outlives this call, so it holds the field pointer and bounds by value.
Setter Number(int OperatorSettings::*field, int lo, int hi) {
    return [=](OperatorSettings& s, const std::string& v, std::string& error) {
        try {
            // IntegerValue reports text it cannot read by throwing CoreError; the catch below
            // turns that into the false-with-error result the callers rely on.
            const int value = IntegerValue(v);
            if (value < lo || value > hi) {
                error = "'" + v + "' is outside " + std::to_string(lo) + ".." + std::to_string(hi);
                return false;
            }
            s.*field = value;
            return true;
        } catch (const CoreError& e) {
            error = e.what();
            return false;
        }
    };
}

// Stores the item's index, not its text, so the order of the list fixes the stored number: for
// {"3.3V", "5.0V"}, both "5.0v" and "1" store 1. Reordering a list would change what a given index
// selects.
Setter Items(int OperatorSettings::*field, std::vector<std::string> items) {
    return [=](OperatorSettings& s, const std::string& v, std::string& error) {
        // The index must be written exactly as to_string gives it: "1" matches, "01" does not.
        for (size_t i = 0; i < items.size(); ++i)
            if (UpperAscii(items[i]) == UpperAscii(v) || std::to_string(i) == v) {
                s.*field = static_cast<int>(i);
                return true;
            }
        error = "'" + v + "' is not one of the items";
        return false;
    };
}

// Has no failing case, so the error parameter stays unnamed.
Setter Text(std::string OperatorSettings::*field) {
    return [field](OperatorSettings& s, const std::string& v, std::string&) {
        s.*field = v;
        return true;
    };
}

// A text the gathering reads as a number: refused unless it is one and fits its field (maxLength
// 0: a field without a limit), so that a bad value ends the command line as bad input instead of
// failing the command at every unit.
Setter NumberText(std::string OperatorSettings::*field, size_t maxLength) {
    return [=](OperatorSettings& s, const std::string& v, std::string& error) {
        // The limit counts the characters as typed, before any number is read: with a limit of 4,
        // "12345" is refused here whatever its value.
        if (maxLength != 0 && v.size() > maxLength) {
            error = "'" + v + "' is longer than " + std::to_string(maxLength) + " characters";
            return false;
        }
        try {
            // Called only for its exception; the number is dropped and the operator's text is what
            // gets stored.
            IntegerValue(v);
        } catch (const CoreError& e) {
            error = e.what();
            return false;
        }
        s.*field = v;
        return true;
    };
}

// A secure-code byte: at most two hexadecimal digits, as its field takes them.
Setter SecureCode(std::array<std::string, 6> OperatorSettings::*field, int i) {
    // The index is not checked here; the caller must keep it within 0 to 5, the bounds of the
    // array.
    return [=](OperatorSettings& s, const std::string& v, std::string& error) {
        // all_of holds for an empty value, so an empty text passes and clears the field. The cast
        // matters because isxdigit is undefined for negative char values.
        const bool hex = std::all_of(v.begin(), v.end(),
                                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
        if (v.size() > 2 || !hex) {
            error = "'" + v + "' is not a secure-code byte (at most two hexadecimal digits)";
            return false;
        }
        (s.*field)[static_cast<size_t>(i)] = v;
        return true;
    };
}

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid. Both the lookup and the name list read it, so a setting added here appears in both.
const std::map<std::string, Setter>& Setters() {
    static const std::map<std::string, Setter> kSetters = [] {
        std::map<std::string, Setter> m;
        m["RadioGpVolt"] = Items(&OperatorSettings::RadioGpVolt, {"3.3V", "5.0V"});
        m["ComBoxPIF"] = Items(&OperatorSettings::ComBoxPIF, {"JTAG", "SWE"});
        m["ChkBoxSpd"] = Flag(&OperatorSettings::ChkBoxSpd);
        m["ChkBoxRun"] = Flag(&OperatorSettings::ChkBoxRun);
        m["ChkBoxPow"] = Flag(&OperatorSettings::ChkBoxPow);
        m["ChkBoxRstHI"] = Flag(&OperatorSettings::ChkBoxRstHI);
        m["ChkBoxErsCP"] = Flag(&OperatorSettings::ChkBoxErsCP);
        m["ChkBoxErsCuB"] = Flag(&OperatorSettings::ChkBoxErsCuB);
        m["CheckBoxEep"] = Flag(&OperatorSettings::CheckBoxEep);
        m["ChkBoxUsdB"] = Flag(&OperatorSettings::ChkBoxUsdB);
        m["ChkBoxReEnt"] = Flag(&OperatorSettings::ChkBoxReEnt);
        m["ComoBoxPTM"] = Items(&OperatorSettings::ComoBoxPTM, {"10us", "15us", "20us", "25us", "30us", "35us"});
        m["ComBoxOTPC"] = Items(&OperatorSettings::ComBoxOTPC, {"0 0 : 16KB/1 Block", "0 1 : 8KB/2 Blocks",
                                                                "1 0 : 4KB/3 Blocks", "1 1 : 4KB/3 Blocks"});
        m["SpinEditNum"] = Number(&OperatorSettings::SpinEditNum, 0, 999999999);
        m["CheckBoxSN"] = Flag(&OperatorSettings::CheckBoxSN);
        m["SNEdit"] = NumberText(&OperatorSettings::SNEdit, 10);
        m["GainEdit"] = NumberText(&OperatorSettings::GainEdit, 4);
        m["ChkBoxSNDP"] = Flag(&OperatorSettings::ChkBoxSNDP);
        m["CustIDEdit"] = NumberText(&OperatorSettings::CustIDEdit, 10);
        m["EditOpNum"] = NumberText(&OperatorSettings::EditOpNum, 0);
        m["ChkBoxAutoDet"] = Flag(&OperatorSettings::ChkBoxAutoDet);
        m["SpinEditIn"] = Number(&OperatorSettings::SpinEditIn, 300, 1500);
        m["SpinEditOut"] = Number(&OperatorSettings::SpinEditOut, 300, 2000);
        // This is the widest range for any chip; the overload taking SettingsLimits narrows it to
        // the chosen one.
        m["SpinEditPow"] = Number(&OperatorSettings::SpinEditPow, 1, 2000);
        m["SpinEditTCK"] = Number(&OperatorSettings::SpinEditTCK, 1, 250);
        m["EditOption"] = Text(&OperatorSettings::EditOption);
        // Control names count from 1 and the array from 0: "EditOldC1" writes element 0 and
        // "EditNewC6" element 5.
        for (int i = 0; i < 6; ++i) {
            m["EditOldC" + std::to_string(i + 1)] = SecureCode(&OperatorSettings::EditOldC, i);
            m["EditNewC" + std::to_string(i + 1)] = SecureCode(&OperatorSettings::EditNewC, i);
        }
        return m;
    }();
    return kSetters;
}

}  // namespace

// The name must match a key exactly, including case. The setters assign only after their checks
// pass, so a refusal leaves the settings as they were; on success the error text is not touched.
bool SetSettingByName(OperatorSettings& settings, const std::string& name, const std::string& value,
                      std::string& error) {
    const auto it = Setters().find(name);
    if (it == Setters().end()) {
        error = "unknown setting '" + name + "'";
        return false;
    }
    return it->second(settings, value, error);
}

// The chip's range can only be checked once the text has become a number, so the value goes into a
// copy first. With a chip maximum of 1000, "1500" passes the table's 1..2000, is refused here, and
// the caller's settings keep their old delay.
bool SetSettingByName(OperatorSettings& settings, const SettingsLimits& limits, const std::string& name,
                      const std::string& value, std::string& error) {
    OperatorSettings trial = settings;
    if (!SetSettingByName(trial, name, value, error)) return false;
    // The power-on delay's range follows the chip class; its control cannot hold more.
    if (name == "SpinEditPow" &&
        (trial.SpinEditPow < limits.SpinEditPowMin || trial.SpinEditPow > limits.SpinEditPowMax)) {
        // Reached only when SpinEditPow itself is being set, so a delay already outside the chip's
        // range does not block changes to other settings.
        error = "'" + value + "' is outside " + std::to_string(limits.SpinEditPowMin) + ".." +
                std::to_string(limits.SpinEditPowMax) + " for the chosen chip";
        return false;
    }
    settings = trial;
    return true;
}

// The names come out in the map's key order, which is case-sensitive string order and not the
// order of the table above: "EditNewC1" precedes "EditOldC1".
std::vector<std::string> SettingNames() {
    std::vector<std::string> names;
    for (const auto& entry : Setters()) names.push_back(entry.first);
    return names;
}

}  // namespace quilor
