// Control-name access to the operator settings.
#include "core/app/settings_keys.h"

#include <functional>
#include <map>

#include "core/app/errors.h"
#include "core/app/settings.h"
#include "core/app/text.h"

namespace quilor {

namespace {

using Setter = std::function<bool(OperatorSettings&, const std::string&, std::string&)>;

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

Setter Number(int OperatorSettings::*field, int lo, int hi) {
    return [=](OperatorSettings& s, const std::string& v, std::string& error) {
        try {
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

Setter Items(int OperatorSettings::*field, std::vector<std::string> items) {
    return [=](OperatorSettings& s, const std::string& v, std::string& error) {
        for (size_t i = 0; i < items.size(); ++i)
            if (UpperAscii(items[i]) == UpperAscii(v) || std::to_string(i) == v) {
                s.*field = static_cast<int>(i);
                return true;
            }
        error = "'" + v + "' is not one of the items";
        return false;
    };
}

Setter Text(std::string OperatorSettings::*field) {
    return [field](OperatorSettings& s, const std::string& v, std::string&) {
        s.*field = v;
        return true;
    };
}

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
        m["SNEdit"] = Text(&OperatorSettings::SNEdit);
        m["GainEdit"] = Text(&OperatorSettings::GainEdit);
        m["ChkBoxSNDP"] = Flag(&OperatorSettings::ChkBoxSNDP);
        m["CustIDEdit"] = Text(&OperatorSettings::CustIDEdit);
        m["EditOpNum"] = Text(&OperatorSettings::EditOpNum);
        m["ChkBoxAutoDet"] = Flag(&OperatorSettings::ChkBoxAutoDet);
        m["SpinEditIn"] = Number(&OperatorSettings::SpinEditIn, 300, 1500);
        m["SpinEditOut"] = Number(&OperatorSettings::SpinEditOut, 300, 2000);
        m["SpinEditPow"] = Number(&OperatorSettings::SpinEditPow, 1, 2000);
        m["SpinEditTCK"] = Number(&OperatorSettings::SpinEditTCK, 1, 250);
        m["EditOption"] = Text(&OperatorSettings::EditOption);
        for (int i = 0; i < 6; ++i) {
            m["EditOldC" + std::to_string(i + 1)] = [i](OperatorSettings& s, const std::string& v, std::string&) {
                s.EditOldC[i] = v.substr(0, 2);
                return true;
            };
            m["EditNewC" + std::to_string(i + 1)] = [i](OperatorSettings& s, const std::string& v, std::string&) {
                s.EditNewC[i] = v.substr(0, 2);
                return true;
            };
        }
        return m;
    }();
    return kSetters;
}

}  // namespace

bool SetSettingByName(OperatorSettings& settings, const std::string& name, const std::string& value,
                      std::string& error) {
    const auto it = Setters().find(name);
    if (it == Setters().end()) {
        error = "unknown setting '" + name + "'";
        return false;
    }
    return it->second(settings, value, error);
}

std::vector<std::string> SettingNames() {
    std::vector<std::string> names;
    for (const auto& entry : Setters()) names.push_back(entry.first);
    return names;
}

}  // namespace quilor
