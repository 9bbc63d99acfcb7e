#include "roads/alignment_drawing.h"

#include "map/model.h"

namespace roads {

using lx::CoordGeomType;
using lx::ElementKind;

namespace {

void DrawElement(QLMModel& model, const CoordGeomType& element, int viewRes) {
  model.RestartInk();
  switch (element.kind()) {
    case ElementKind::Chain:
      static_cast<const lx::ChainQV&>(element).DrawGeometry(model);
      break;
    case ElementKind::Spiral:
      static_cast<const lx::SpiralQV&>(element).DrawGeometry(model, viewRes);
      break;
    case ElementKind::Curve:
      static_cast<const lx::CurveQV&>(element).DrawGeometry(model);
      break;
    case ElementKind::Line:
      static_cast<const lx::LineQV&>(element).DrawGeometry(model);
      break;
    default:
      break;
  }
}

}  // namespace

bool DrawAlignmentWorkArea(QLMModel& model, const std::function<void(scene::Scene&)>& draw) {
  scene::Scene& s = model.GetScene();
  if (s.OpenByKey(model.SceneSegment()) == scene::kFailed) return false;
  s.OpenSubsegment(QStringLiteral("workarea"));
  s.OpenSubsegment(QStringLiteral("alignment"));
  s.Flush(s.Current(), scene::Filter::Parse(QStringLiteral("everything")));
  if (draw) draw(s);
  s.Close();
  s.Close();
  s.Close();
  return true;
}

void EditedAlignmentDrawing::Draw(QLMModel& model, AlignmentEdit& edit, int viewRes) {
  scene::Scene& s = model.GetScene();
  if (s.OpenByKey(model.SceneSegment()) == scene::kFailed) return;
  s.OpenSubsegment(QStringLiteral("workarea"));
  s.OpenSubsegment(QStringLiteral("alignment"));
  const EditChanges changes = edit.TakeChanges();
  const bool whole = changes.whole || m_model != &model || m_motions.Count() != edit.Count() ||
                     (m_motions.Count() > 0 && !s.IsSegment(m_root)) || m_origin != model.Origin();
  if (whole) {
    m_model = &model;
    DrawWhole(s, edit, viewRes);
  } else {
    for (const RunMove& move : changes.moves) m_motions.Apply(move.first, move.end, move.motion);
    for (const int index : changes.changed) DrawAgain(s, edit, index, viewRes);
  }
  s.OpenSubsegment(QStringLiteral("selected"));
  s.Flush(s.Current(), scene::Filter::Parse(QStringLiteral("geometry")));
  s.SetLineWeight(2.0);
  s.SetColourByIndex(QStringLiteral("geometry"), 1);
  if (const CoordGeomType* current = edit.Current()) DrawElement(model, *current, viewRes);
  s.Close();
  s.Close();
  s.Close();
  s.Close();
}

void EditedAlignmentDrawing::DrawWhole(scene::Scene& s, AlignmentEdit& edit, int viewRes) {
  s.Flush(s.Current(), scene::Filter::Parse(QStringLiteral("everything")));
  m_motions.changed = nullptr;
  m_motions.Reset(edit.Count());
  m_keys.assign(static_cast<std::size_t>(m_motions.NodeEnd()), scene::kNoKey);
  m_root = scene::kNoKey;
  if (edit.Count() > 0) {
    // The subsegments of the tree, named by their nodes, each leaf holding the drawing of one element.
    const auto build = [&](const auto& self, int node) -> void {
      m_keys[static_cast<std::size_t>(node)] = s.OpenSubsegment(QString::number(node));
      if (m_motions.IsLeaf(node)) {
        if (const CoordGeomType* element = edit.Element(m_motions.First(node)))
          DrawElement(*m_model, *element, viewRes);
      } else {
        self(self, 2 * node);
        self(self, 2 * node + 1);
      }
      s.Close();
    };
    build(build, MotionTree::kRoot);
    m_root = m_keys[MotionTree::kRoot];
  }
  m_origin = m_model->Origin();
  m_motions.changed = [this](int node) { SetMatrix(node); };
}

void EditedAlignmentDrawing::DrawAgain(scene::Scene& s, AlignmentEdit& edit, int index, int viewRes) {
  if (index < 0 || index >= m_motions.Count()) return;
  // The element is drawn where it is now, so nothing is pending for its drawing.
  m_motions.Take(index);
  const scene::Key leaf = m_keys[static_cast<std::size_t>(m_motions.LeafOf(index))];
  s.OpenByKey(leaf);
  s.Flush(leaf, scene::Filter::Parse(QStringLiteral("geometry")));
  if (const CoordGeomType* element = edit.Element(index)) DrawElement(*m_model, *element, viewRes);
  s.Close();
}

void EditedAlignmentDrawing::SetMatrix(int node) {
  scene::Scene& s = m_model->GetScene();
  const scene::Key key = m_keys[static_cast<std::size_t>(node)];
  const PlanMotion& motion = m_motions.MotionOf(node);
  scene::Attributes& attributes = s.EditAttributes(key);
  if (!motion.MovesPlan()) {
    attributes.modelling.reset();
    return;
  }
  // In the map's local coordinates, x east and y north: x' = c x + s y + tx, y' = -s x + c y + ty.
  const double c = motion.cosTurn, sn = motion.sinTurn;
  const double pivotX = motion.pivotEast - m_origin[0], pivotY = motion.pivotNorth - m_origin[1];
  const double targetX = motion.targetEast - m_origin[0], targetY = motion.targetNorth - m_origin[1];
  scene::Matrix4 matrix;
  matrix.m[0] = c;
  matrix.m[1] = sn;
  matrix.m[3] = targetX - c * pivotX - sn * pivotY;
  matrix.m[4] = -sn;
  matrix.m[5] = c;
  matrix.m[7] = targetY + sn * pivotX - c * pivotY;
  attributes.modelling = matrix;
}

}  // namespace roads
