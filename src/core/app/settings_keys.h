// Setting an operator setting by the name of its control, for the command line's --set KEY=VALUE.
#pragma once

#include <string>
#include <vector>

namespace quilor {

struct OperatorSettings;
struct SettingsLimits;

/// Sets the field named after its control (for example "SpinEditTCK", "CheckBoxEep", "SNEdit",
/// "EditNewC1"). Check boxes take 1/0, true/false, on/off; item lists take the index or the item's
/// text ("5.0V", "SWE", "30us"); numbers must lie in the control's range; the texts read as
/// numbers (SNEdit, GainEdit, CustIDEdit, EditOpNum) must be numbers that fit their field; secure
/// codes take one or two hexadecimal digits; other texts are taken as given. False with `error`
/// set otherwise, and the settings unchanged.
bool SetSettingByName(OperatorSettings& settings, const std::string& name, const std::string& value,
                      std::string& error);
/// As above; the power-on delay (SpinEditPow) must also lie in the range the chosen chip gives it.
bool SetSettingByName(OperatorSettings& settings, const SettingsLimits& limits, const std::string& name,
                      const std::string& value, std::string& error);
/// The names SetSettingByName knows, for help texts.
std::vector<std::string> SettingNames();

}  // namespace quilor
