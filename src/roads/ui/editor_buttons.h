#pragma once
/// The buttons of the road editors that lay out their own rows: caption buttons, and the OK and Cancel pair
/// that shares the bottom row with the editor's switches.

#include "platform/widgets/button.h"
#include "platform/widgets/icons.h"
#include "ui/application.h"
#include "ui/dialog.h"
#include "ui/texts.h"

#include <utility>

namespace road_ui {

/// A button with `caption` under `parent`; a switch when `checkable`.
inline CBtn* CaptionButton(QWidget* parent, int id, const Text& caption, bool checkable) {
  auto* made = new CBtn(parent);
  made->Initialize(id, 0, CLoadStr(caption));
  made->setCheckable(checkable);
  return made;
}

/// OK and Cancel with their icons and tool tips; `captions` also writes their names beside the icons.
inline std::pair<CBtn*, CBtn*> OkCancelButtons(QWidget* parent, bool captions) {
  auto* ok = new CBtn(parent);
  ok->Initialize(IdOk, icon::Ok.id, captions ? CLoadStr(text::Ok) : QString());
  ok->SetDisabledIcon(icon::OkDisabled.id);
  ok->setToolTip(CLoadStr(text::Ok));
  auto* cancel = new CBtn(parent);
  cancel->Initialize(IdCancel, icon::Cancel.id, captions ? CLoadStr(text::CancelButton) : QString());
  cancel->SetDisabledIcon(icon::CancelDisabled.id);
  cancel->setToolTip(CLoadStr(text::CancelButton));
  return {ok, cancel};
}

}  // namespace road_ui
