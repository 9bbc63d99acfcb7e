#include "app/key_actions.h"

#include <QString>

namespace {

bool TotalStationKind(int kind) { return kind == 2 || kind == 3 || kind == 256; }
bool GnssKind(int kind) { return kind == 4 || kind == 16 || kind == 32; }
bool TopoMode(int mode) { return mode == kModeTopo || mode == kModeTopoRow2; }
bool TopoOrStakeMode(int mode) { return TopoMode(mode) || mode == kModeStake; }

/// The characters that the traverse and inverse bars type, compared with the key code as a character.
bool TypedInCogoBars(int vkey) {
  static const QString typed = QStringLiteral("0123456789.-NnSsEeWw");
  return vkey > 0 && vkey < 0x10000 && typed.contains(QChar(vkey));
}

}  // namespace

bool KeyActionBusy(const KeyActionState& state) {
  if (!state.instrumentBar || GnssKind(state.instrumentKind)) return false;
  const int mode = state.barMeasureMode;
  return (mode >= 3 && mode <= 6) || (mode >= 11 && mode <= 15) || (mode >= 17 && mode <= 19) ||
         (mode >= 21 && mode <= 24);
}

bool KeyActionAllowed(KeyMapAction action, int vkey, const KeyActionState& state) {
  const int n = static_cast<int>(action);
  const int mode = state.frameMode;
  const bool ts = TotalStationKind(state.instrumentKind);
  const bool busy = KeyActionBusy(state);
  const bool bar = state.instrumentBar;
  if (n == 1) return TopoOrStakeMode(mode) && bar;
  if (n >= 2 && n <= 8) return ts && TopoMode(mode) && bar && !busy;
  if (n == 9) return ts && TopoOrStakeMode(mode) && bar;
  if (n == 10 || n == 11) return ts && TopoMode(mode) && !busy;
  if (n >= 12 && n <= 17) return TopoMode(mode) && !busy;
  if (n == 27) return TopoMode(mode) || ((mode == kModeTraverse || mode == kModeInverse) && !TypedInCogoBars(vkey));
  if ((n >= 18 && n <= 20) || (n >= 22 && n <= 26) || n == 28 || n == 38) return TopoMode(mode);
  if (n >= 30 && n <= 37)
    return TopoOrStakeMode(mode) && (state.instrumentKind == 2 || state.instrumentKind == 256) &&
           state.instrumentConnected;
  if (n >= 39 && n <= 45) return TopoOrStakeMode(mode) && bar;
  if (n == 46) return true;
  if (n == 49) return bar;
  // 29, 47 and 48 are asked for by the frame and the dialogs, never run.
  return false;
}

bool HandleKey(const KeyMap& keys, int vkey, const KeyActionState& state, const CAppCommands& commands) {
  if (vkey == 0) return false;
  const KeyMapAction action = keys.ActionForKey(vkey);
  if (action == KeyMapAction::None || !KeyActionAllowed(action, vkey, state)) return false;
  return commands.RunAction(action);
}
