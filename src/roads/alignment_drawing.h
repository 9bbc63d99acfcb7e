#pragma once

/// The alignment editor's drawing of the list it edits, kept up with the edit's changes.

#include "platform/scene/scene.h"
#include "roads/alignment_edit.h"
#include "roads/run_motion.h"

#include <array>
#include <functional>
#include <vector>

class QLMModel;

namespace roads {

/// The edited alignment on the map, in the map's "workarea"/"alignment" segment: the elements in a tree of
/// subsegments that mirrors the edit's pending motions, each with a modelling matrix, so that a run moved as
/// one piece is moved by O(log n) matrices and only the elements changed otherwise are drawn again; the
/// current element in its "selected" subsegment, in colour index 1 and twice the line weight.
class EditedAlignmentDrawing {
 public:
  /// Brings the drawing up to the edit, in full when it is new, after a change of the whole list or when
  /// the segment was emptied meanwhile. `viewRes` pieces draw a spiral.
  void Draw(QLMModel& model, AlignmentEdit& edit, int viewRes);
  /// Forgets what was drawn: the next drawing is a full one.
  void Forget() { m_model = nullptr; }

 private:
  void DrawWhole(scene::Scene& s, AlignmentEdit& edit, int viewRes);
  void DrawAgain(scene::Scene& s, AlignmentEdit& edit, int index, int viewRes);
  void SetMatrix(int node);

  QLMModel* m_model = nullptr;
  MotionTree m_motions;               ///< What the matrices hold: where each element's drawing has to move.
  std::vector<scene::Key> m_keys;     ///< The subsegment of each node of the tree.
  scene::Key m_root = scene::kNoKey;  ///< The subsegment of the tree's root.
  std::array<double, 3> m_origin{};   ///< The model's local origin when the drawing was made.
};

/// Empties the map's "workarea"/"alignment" segment, where an alignment being edited or set up is drawn, and
/// runs `draw` (when given) in it. False, with nothing drawn, when the map has no segment.
bool DrawAlignmentWorkArea(QLMModel& model, const std::function<void(scene::Scene&)>& draw);
/// Empties the map's "workarea"/"alignment" segment.
inline void ClearAlignmentWorkArea(QLMModel& model) { (void)DrawAlignmentWorkArea(model, {}); }

}  // namespace roads
