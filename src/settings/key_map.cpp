#include "settings/key_map.h"

#include "settings/texts.h"

#include "platform/base/format.h"

namespace {

using A = KeyMapAction;

constexpr KeyTable kDefaults = {{
    {A::MeasPnt, text::ActMeasPnt, "MeasPnt", 13},
    {A::SideshotAuto, text::ActSideshotAuto, "Sideshot(Auto)", 73},
    {A::Sideshot, text::ActSideshot, "Sideshot", 74},
    {A::TempObs, text::ActTempObs, "TempObs", 75},
    {A::DistOffset, text::ActDistOffset, "DistOffset", 69},
    {A::HorzAngOffset, text::ActHorzAngOffset, "HorzAngOffset", 65},
    {A::MultiSet, text::ActMultiSet, "MultiSet", 77},
    {A::Resection, text::ActResection, "Resection", 82},
    {A::TargetHgt, text::ActTargetHgt, "TargetHgt", 84},
    {A::OccupyPnt, text::ActOccupyPnt, "OccupyPnt", 79},
    {A::ChkBacksight, text::ActChkBacksight, "ChkBacksight", 78},
    {A::ChkPnt, text::ActChkPnt, "ChkPnt", 81},
    {A::StakePnt, text::ActStakePnt, "StakePnt", 83},
    {A::StakeList, text::ActStakeList, "StakeList", 90},
    {A::Inverse, text::ActInverse, "Inverse", 66},
    {A::TravInter, text::ActTravInter, "TravInter", 67},
    {A::StnOffset, text::ActStnOffset, "StnOffset", 89},
    {A::Calculator, text::ActCalculator, "Calculator", 70},
    {A::AutomapLib, text::ActAutomapLib, "AutomapLib", 68},
    {A::FigureList, text::ActFigureList, "FigureList", 76},
    {A::StorePnt, text::ActStorePnt, "StorePnt", 87},
    {A::DeletePnt, text::ActDeletePnt, "DeletePnt", 0},
    {A::CoordDB, text::ActCoordDB, "CoordDB", 80},
    {A::AddComment, text::ActAddComment, "AddComment", 88},
    {A::RawFileView, text::ActRawFileView, "RawFileView", 85},
    {A::CogoHistory, text::ActCogoHistory, "COGOHistory", 86},
    {A::MenuHome, text::ActMenuHome, "MenuHome", 72},
    {A::MapLayers, text::ActMapLayers, "MapLayers", 8},
    {A::Sip, text::ActSip, "SIP", 0},
    {A::EdmMode1, text::ActEdmMode1, "EDMMode1", 49},
    {static_cast<A>(31), text::ActEdmMode2, "EDMMode2", 50},
    {static_cast<A>(32), text::ActEdmMode3, "EDMMode3", 0},
    {static_cast<A>(33), text::ActEdmMode4, "EDMMode4", 0},
    {static_cast<A>(34), text::ActEdmMode5, "EDMMode5", 0},
    {static_cast<A>(35), text::ActEdmMode6, "EDMMode6", 0},
    {static_cast<A>(36), text::ActEdmMode7, "EDMMode7", 0},
    {A::EdmMode8, text::ActEdmMode8, "EDMMode8", 0},
    {A::PrismSrch, text::ActPrismSrch, "PrismSrch", 0},
    {A::PrismTrk, text::ActPrismTrk, "PrismTrk", 0},
    {A::PrismAtr, text::ActPrismAtr, "PrismATR", 0},
    {A::Laser, text::ActLaser, "Laser", 0},
    {A::Egl, text::ActEgl, "EGL", 0},
    {A::Joystick, text::ActJoystick, "Joystick", 0},
    {A::Level, text::ActLevel, "Level", 0},
    {A::Edm, text::ActEdm, "EDM", 0},
    {A::Positive, text::ActPositive, "Positive", 0},
    {A::Negative, text::ActNegative, "Negative", 0},
    {A::MeasMode, text::ActMeasMode, "MeasMode", 0},
}};

int TopmostIndex(const KeyTable& table, auto matches) {
  for (int i = 0; i < kKeyMapEntryCount; ++i)
    if (matches(table[static_cast<std::size_t>(i)])) return i;
  return -1;
}

}  // namespace

const KeyTable& DefaultKeyTable() { return kDefaults; }

KeyMap::KeyMap() : m_table(kDefaults) {}

KeyMapAction KeyMap::ActionForKey(int key) const {
  if (key == 0 || (disabled && key != vkey::Enter)) return KeyMapAction::None;
  const int index = TopmostIndex(m_table, [key](const KeyMapEntry& e) { return e.vkey == key; });
  return index < 0 ? KeyMapAction::None : m_table[static_cast<std::size_t>(index)].action;
}

bool KeyMap::IsActionKey(KeyMapAction action, int key) const {
  if (disabled || key == 0) return false;
  const int index = TopmostIndex(m_table, [action](const KeyMapEntry& e) { return e.action == action; });
  return index >= 0 && m_table[static_cast<std::size_t>(index)].vkey == key;
}

QString KeyName(int key) {
  static constexpr Text kFunctionKeys[] = {text::KeyF1, text::KeyF2,  text::KeyF3,  text::KeyF4,
                                           text::KeyF5, text::KeyF6,  text::KeyF7,  text::KeyF8,
                                           text::KeyF9, text::KeyF10, text::KeyF11, text::KeyF12};
  switch (key) {
    case 0:
      return CLoadStr(text::KeyNone);
    case 8:
      return CLoadStr(text::KeyBackspace);
    case 9:
      return CLoadStr(text::KeyTab);
    case 13:
      return CLoadStr(text::KeyEnter);
    case 16:
      return CLoadStr(text::KeyShift);
    case 17:
      return CLoadStr(text::KeyCtrl);
    case 18:
      return CLoadStr(text::KeyAlt);
    case 27:
      return CLoadStr(text::KeyEscape);
    case 32:
      return CLoadStr(text::KeySpace);
    case 33:
      return CLoadStr(text::KeyPageUp);
    case 34:
      return CLoadStr(text::KeyPageDown);
    case 35:
      return CLoadStr(text::KeyEnd);
    case 36:
      return CLoadStr(text::KeyHome);
    case 37:
      return CLoadStr(text::KeyLeft);
    case 38:
      return CLoadStr(text::KeyUp);
    case 39:
      return CLoadStr(text::KeyRight);
    case 40:
      return CLoadStr(text::KeyDown);
    case 45:
      return CLoadStr(text::KeyInsert);
    case 46:
      return CLoadStr(text::KeyDelete);
    case 193:
    case 203:
      return CLoadStr(text::KeyApp1);
    case 194:
    case 204:
      return CLoadStr(text::KeyApp2);
    case 195:
    case 205:
      return CLoadStr(text::KeyApp3);
    case 196:
    case 206:
      return CLoadStr(text::KeyApp4);
    case 197:
      return CLoadStr(text::KeyApp5);
    default:
      break;
  }
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return QString(QChar(key));
  if (key >= vkey::F1 && key <= vkey::F12) return CLoadStr(kFunctionKeys[key - vkey::F1]);
  return QString::fromStdString(Sprintf("0x%X", key));
}

int DuplicateKeyIndex(const KeyTable& table, int index) {
  const int key = table.at(static_cast<std::size_t>(index)).vkey;
  for (int i = 0; i < kKeyMapEntryCount; ++i)
    if (i != index && table[static_cast<std::size_t>(i)].vkey == key) return i;
  return -1;
}

QString StoredKeyCode(int key) { return QString::fromStdString(Sprintf("0x%02X", key)); }

int ReadStoredKeyCode(const QString& value) {
  if (value.isEmpty()) return -1;
  bool ok = false;
  const int code = value.right(2).toInt(&ok, 16);
  // "0x1" ends in "x1", which is no code: the key stays as it was.
  return ok && value.right(2).size() == 2 && !value.right(2).contains(QLatin1Char('+')) &&
                 !value.right(2).contains(QLatin1Char('-'))
             ? code
             : -1;
}

int VirtualKeyFromQt(int qtKey) {
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) return qtKey;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return vkey::F1 + (qtKey - Qt::Key_F1);
  if (qtKey >= Qt::Key_F13 && qtKey <= Qt::Key_F24) return 0x7C + (qtKey - Qt::Key_F13);
  if (qtKey >= Qt::Key_Launch0 && qtKey <= Qt::Key_LaunchE) return vkey::FirstHardwareKey + (qtKey - Qt::Key_Launch0);
  switch (qtKey) {
    // The signs are the keys that type them, with Shift or without, as the common layout places them.
    case Qt::Key_ParenRight:
      return '0';
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    case Qt::Key_Asterisk:
      return '8';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 0xBA;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
      return 0xBB;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return 0xBC;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return 0xBD;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return 0xBE;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return 0xBF;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return 0xC0;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return 0xDB;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return 0xDC;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return 0xDD;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return 0xDE;
    case Qt::Key_Clear:
      return 0x0C;
    case Qt::Key_Pause:
      return 0x13;
    case Qt::Key_CapsLock:
      return 0x14;
    case Qt::Key_Select:
      return 0x29;
    case Qt::Key_Print:
      return 0x2C;
    case Qt::Key_Help:
      return 0x2F;
    case Qt::Key_Super_L:
    case Qt::Key_Meta:
      return 0x5B;
    case Qt::Key_Super_R:
      return 0x5C;
    case Qt::Key_Menu:
      return 0x5D;
    case Qt::Key_Sleep:
      return 0x5F;
    case Qt::Key_NumLock:
      return 0x90;
    case Qt::Key_ScrollLock:
      return 0x91;
    case Qt::Key_Back:
      return 0xA6;
    case Qt::Key_Forward:
      return 0xA7;
    case Qt::Key_Refresh:
      return 0xA8;
    case Qt::Key_Stop:
      return 0xA9;
    case Qt::Key_Search:
      return 0xAA;
    case Qt::Key_Favorites:
      return 0xAB;
    case Qt::Key_HomePage:
      return 0xAC;
    case Qt::Key_VolumeMute:
      return 0xAD;
    case Qt::Key_VolumeDown:
      return 0xAE;
    case Qt::Key_VolumeUp:
      return 0xAF;
    case Qt::Key_MediaNext:
      return 0xB0;
    case Qt::Key_MediaPrevious:
      return 0xB1;
    case Qt::Key_MediaStop:
      return 0xB2;
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaTogglePlayPause:
      return 0xB3;
    case Qt::Key_LaunchMail:
      return 0xB4;
    case Qt::Key_LaunchMedia:
      return 0xB5;
    case Qt::Key_Backspace:
      return vkey::Backspace;
    case Qt::Key_Tab:
      return vkey::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return vkey::Enter;
    case Qt::Key_Shift:
      return 16;
    case Qt::Key_Control:
      return 17;
    case Qt::Key_Alt:
      return 18;
    case Qt::Key_Escape:
      return vkey::Escape;
    case Qt::Key_Space:
      return 32;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_PageDown:
      return 34;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_Insert:
      return 45;
    case Qt::Key_Delete:
      return 46;
    default:
      return 0;
  }
}
