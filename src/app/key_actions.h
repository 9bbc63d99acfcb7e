#pragma once

/// The key map's action dispatch: whether a key's action may run in the current frame mode with the
/// current instrument, and running it through the command the tool registered.

#include "app/app_commands.h"

#include "settings/key_map.h"

/// What the dispatch reads of the program when a key comes.
struct KeyActionState {
  int frameMode = kModeTopo;
  int instrumentKind = 64;     ///< 1/64 none, 2/3/256 total station, 4/16/32 GNSS.
  bool instrumentBar = false;  ///< The frame has its instrument control bar.
  int barMeasureMode = -1;     ///< The bar's measurement mode; -1 without the bar.
  bool instrumentConnected = false;
};

/// True while the instrument control bar runs a procedure (modes 3-6, 11-15, 17-19, 21-24) of a total
/// station or no instrument; a GNSS receiver is never busy this way.
[[nodiscard]] bool KeyActionBusy(const KeyActionState& state);
/// The conditions of an action's row: frame mode, instrument kind, the bar, the busy state. `vkey` matters
/// only for the COGO history, whose key in the traverse and inverse bars must not be one they type.
[[nodiscard]] bool KeyActionAllowed(KeyMapAction action, int vkey, const KeyActionState& state);
/// The key of `vkey` in the current state: its action (Enter only while shortcuts are off), the action's
/// conditions, then the registered command. True when the key was taken.
bool HandleKey(const KeyMap& keys, int vkey, const KeyActionState& state, const CAppCommands& commands);
