// Programmer units by name: the name-write and name-query packets, the programmer set-up dialog
// (write a name and description into every unit found, keep them in the record file) and the
// password dialog that binds a package to one recorded unit.
#pragma once

#include <cstdint>
#include <string>

namespace quilor {

struct Bench;

/// Wire constants shared with the units' firmware: bytes 1..5 of both name packets.
inline constexpr uint8_t kNameGuard[5] = {'Q', 'P', 'N', 'M', 0x3C};
inline constexpr uint8_t kCmdNameQuery = 0x7C;
inline constexpr uint8_t kCmdNameWrite = 0x7D;
inline constexpr uint16_t kNameWriteLength = 256;
inline constexpr uint16_t kNameQueryLength = 8;
/// A unit answers the query with the query's 16-bit value, its name (16 bytes) and its
/// description (48 bytes), zero-filled.
inline constexpr uint16_t kNameReplyLength = 66;
/// The programmer commands load the watchdog with 7.68 s.
inline constexpr int16_t kProgrammerWatchdog = 768;

/// Builds the name-write packet (name in data 0..15, description in 16..63, 0xFF in 64..255)
/// in the channel's PacketBuffer and sends it.
void SendNameWrite(Bench& bench, const std::string& name, const std::string& description, int ch);
/// Builds the name-query packet (the 16-bit value, then six random bytes) and sends it.
void SendNameQuery(Bench& bench, uint16_t value, int ch);

// The set-up dialog "编程器配置 " (PrgSetFormX); its state is Bench::jobs.setup.

/// Menu item "烧写器配置": false after the error box "请连接好烧写器！" when no unit was found;
/// otherwise the dialog opens (its records read from the record file).
bool ProgramSetupClick(Bench& bench);
/// ComBoxPrg changed: the description follows the index, the version is shown.
void PrgSetComBoxPrgChange(Bench& bench, int index);
/// "写到编程器": writes EditPgNm and EditPgDs into every idle connected unit; false (with the
/// refusal shown) when they cannot be taken.
bool PrgSetSpdBtnWrtPNClick(Bench& bench);
/// "读取当前编程器信息": asks every idle connected unit for its name and description.
void PrgSetSpeedButton1Click(Bench& bench);
/// "删除该记录": removes the selected record after the operator confirms.
void PrgSetBitBtnDelPrgClick(Bench& bench);
/// "清除信息显示": empties MemoPG.
void PrgSetButton1Click(Bench& bench);
/// The dialog closes: the record file is rewritten from its lists (a file that was not read whole
/// only when a record was added or removed).
void PrgSetFormClose(Bench& bench);

/// Replies of the name write (state 85) and the name query (state 89).
void OnNameWriteReply(Bench& bench, uint8_t s, int ch);
void OnNameQueryReply(Bench& bench, uint8_t s, int ch);

// The password dialog "Password Dialog" (FormPSW); its state is Bench::jobs.password.

/// The dialog is shown: records read, the first one selected, its version shown.
void FormPSWShow(Bench& bench);
void FormPSWComBoxPrgSChange(Bench& bench, int index);
enum class PasswordAnswer : uint8_t {
    Accepted,        // close with OK
    EmptyFirst,      // "清输入有效的Password！", focus on the first field
    EmptySecond,     // the same, focus on the second field
    Mismatch,        // "两次输入的数据不相同，请重新输入！", both fields cleared, focus on the first
    NoProgrammer,    // no recorded programmer to bind the package to
    VersionExhausted,  // the record's version is 65535, which a unit cannot count
};
/// OK with the two password texts: on acceptance the package identity is set (password,
/// version, name and description of the selected record) and, unless the keep-count box is
/// checked, the record's version advanced and the record file rewritten. Throws CoreError when
/// the record file cannot be written (nothing is then accepted).
PasswordAnswer FormPSWOkClick(Bench& bench, const std::string& password1, const std::string& password2);

}  // namespace quilor
