#pragma once

// The frame's instrument slot holds the instrument bar of the connected kind: the total station's bar, the
// receiver's, or a bar that holds one of them.

#include "app/main_frame.h"

#include "platform/widgets/toolbar.h"

/// The face of type `Face` in the instrument slot of `frame`: the slot's bar itself or the one inside it;
/// null without a frame, a bar in the slot or such a face.
template <class Face>
Face* InstrumentSlotFace(const CMainFrame* frame) {
  CKWToolbar* slot = frame ? frame->Bar(FrameBar::Instrument) : nullptr;
  if (!slot) return nullptr;
  if (auto* face = qobject_cast<Face*>(slot)) return face;
  return slot->findChild<Face*>();
}
