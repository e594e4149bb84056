// Setting an operator setting by the name of its control, for the command line's --set KEY=VALUE.
#pragma once

#include <string>
#include <vector>

namespace quilor {

struct OperatorSettings;

/// Sets the field named after its control (for example "SpinEditTCK", "CheckBoxEep", "SNEdit",
/// "EditNewC1"). Check boxes take 1/0, true/false, on/off; item lists take the index or the item's
/// text ("5.0V", "SWE", "30us"); texts are taken as given. False with `error` set otherwise.
bool SetSettingByName(OperatorSettings& settings, const std::string& name, const std::string& value,
                      std::string& error);
/// The names SetSettingByName knows, for help texts.
std::vector<std::string> SettingNames();

}  // namespace quilor
