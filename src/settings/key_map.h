#pragma once

/// The user key map: which key of the handheld runs which of the 48 actions of the field screens. The table
/// order is fixed; it is the order of the rows on screen and decides which action a key runs when two carry
/// it (the one nearer the top). Keys are Windows virtual-key codes, as the settings file stores them; 0 is
/// no key.

#include "platform/base/text.h"

#include <QString>
#include <Qt>

#include <array>
#include <cstdint>

enum class KeyMapAction : int {
  None = 0,
  MeasPnt = 1,
  SideshotAuto = 2,
  Sideshot = 3,
  TempObs = 4,
  DistOffset = 5,
  HorzAngOffset = 6,
  MultiSet = 7,
  Resection = 8,
  TargetHgt = 9,
  OccupyPnt = 10,
  ChkBacksight = 11,
  ChkPnt = 12,
  StakePnt = 13,
  StakeList = 14,
  Inverse = 15,
  TravInter = 16,
  StnOffset = 17,
  Calculator = 18,
  AutomapLib = 19,
  FigureList = 20,
  StorePnt = 22,
  DeletePnt = 23,
  CoordDB = 24,
  AddComment = 25,
  RawFileView = 26,
  CogoHistory = 27,
  MenuHome = 28,
  Sip = 29,
  EdmMode1 = 30,
  EdmMode8 = 37,
  MapLayers = 38,
  PrismSrch = 39,
  PrismAtr = 40,
  Laser = 41,
  Egl = 42,
  Joystick = 43,
  PrismTrk = 44,
  Level = 45,
  Edm = 46,
  Positive = 47,
  Negative = 48,
  MeasMode = 49,
};

/// Virtual-key codes that the program names.
namespace vkey {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int F1 = 112;
inline constexpr int F12 = 123;
inline constexpr int FirstHardwareKey = 193;  ///< The handheld's application buttons, 193 to 207.
inline constexpr int LastHardwareKey = 207;
}  // namespace vkey

struct KeyMapEntry {
  KeyMapAction action = KeyMapAction::None;
  Text label{0, ""};
  const char* iniName = "";  ///< The key of the action in the settings file.
  int vkey = 0;
};

inline constexpr int kKeyMapEntryCount = 48;
using KeyTable = std::array<KeyMapEntry, kKeyMapEntryCount>;

/// The bindings as the program ships them.
[[nodiscard]] const KeyTable& DefaultKeyTable();

/// The bindings in force, and whether shortcuts are switched off (Enter works even then).
class KeyMap {
 public:
  KeyMap();

  /// The action that `vkey` runs, or None: the topmost entry with that key, and while shortcuts are off
  /// only Enter.
  [[nodiscard]] KeyMapAction ActionForKey(int vkey) const;
  /// Whether `vkey` is the key of `action` (the topmost entry of that action); false while shortcuts are
  /// off or for no key.
  [[nodiscard]] bool IsActionKey(KeyMapAction action, int vkey) const;

  void ResetToDefaults() { m_table = DefaultKeyTable(); }

  [[nodiscard]] const KeyTable& Table() const { return m_table; }
  void SetTable(const KeyTable& table) { m_table = table; }
  void SetKey(int index, int vkey) { m_table.at(static_cast<std::size_t>(index)).vkey = vkey; }

  bool disabled = true;
  KeyMapAction userButton = KeyMapAction::CoordDB;

 private:
  KeyTable m_table;
};

/// The name of a key as the screens show it.
[[nodiscard]] QString KeyName(int vkey);

/// The index of the first entry other than `index` that carries the same key, or -1.
[[nodiscard]] int DuplicateKeyIndex(const KeyTable& table, int index);

/// The stored form of a key code, "0x%02X".
[[nodiscard]] QString StoredKeyCode(int vkey);
/// The key code that a stored value gives: its last two characters read as hexadecimal; -1 when the value
/// is empty or they are not hexadecimal (the key then stays as it was).
[[nodiscard]] int ReadStoredKeyCode(const QString& value);

/// The virtual-key code of a Qt key (`Qt::Key`), as the key map stores keys: the keys of a keyboard, the
/// signs by the key that types them, and the system's and media keys; 0 for a key that the platform reports
/// as none of those. The handheld's application buttons arrive as Qt's launch keys 0 to E.
[[nodiscard]] int VirtualKeyFromQt(int qtKey);
