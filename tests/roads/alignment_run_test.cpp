// The edit that moves the run after the edited elements as one piece, against the alignment's own re-join
// and gap closing over the whole list; reading an element puts it in place; the drawing kept up by moving
// runs against one drawn from scratch.

#include "roads/alignment_drawing.h"
#include "roads/alignment_edit.h"
#include "roads/run_motion.h"

#include "empty_road.h"
#include "map/model.h"
#include "platform/scene/render.h"
#include "platform/scene/scene.h"
#include "platform/survey/computations.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <random>
#include <string_view>

using namespace lx;
using roads::AlignmentEdit;
using roads::PlanMotion;

namespace {

/// Gap reports as the user would read them.
class Reports : public IUserPrompt {
 public:
  void Tell(PromptKind, const QString& message, const QString&) override { told.push_back(message); }
  bool Ask(const QString&, const QString&) override { return true; }
  std::vector<QString> told;
};

/// A road from station 1000 of lines, curves and two spiral-curve-spiral groups, entered as the panels enter it:
/// at the end of the list, each element joined to the one before.
struct Road : EmptyRoad {
  Reports reports;
  roads::EditSettings settings;
  AlignmentEdit edit;

  explicit Road(bool dynamicHorizontal = true) {
    alignment->setStaStart(1000);
    settings.gaps.forceTangential = true;
    settings.gaps.prompt = &reports;
    settings.dynamicHorizontal = dynamicHorizontal;
    edit.SetSettings(settings);
    edit.Open(*alignment);
    AddLine(30, 100);
    AddCurve(1, 300, 80);
    AddLine(kUndefined, 60);
    AddGroup(2, 40, 30, 250, 90);
    AddLine(kUndefined, 50);
    AddCurve(2, 400, 60);
    AddGroup(1, 25, 25, 180, 40);
    AddLine(kUndefined, 70);
    AddLine(12, 40);  // a kink after a line, which gap closing keeps
    AddCurve(1, 500, 45);
    const ElementKind kinds[] = {ElementKind::Line,   ElementKind::Curve,  ElementKind::Line,   ElementKind::Spiral,
                                 ElementKind::Curve,  ElementKind::Spiral, ElementKind::Line,   ElementKind::Curve,
                                 ElementKind::Spiral, ElementKind::Curve,  ElementKind::Spiral, ElementKind::Line,
                                 ElementKind::Line,   ElementKind::Curve};
    EXPECT_EQ(edit.Count(), 14);
    for (int i = 0; i < edit.Count(); ++i) EXPECT_EQ(edit.Element(i)->kind(), kinds[i]) << i;
    reports.told.clear();
    (void)edit.TakeChanges();
  }

  void AddLine(double direction, double length) {
    edit.SetCurrent(edit.Count() - 1);
    auto* line = static_cast<Line*>(edit.Insert(ElementKind::Line));
    if (IsDefined(direction)) {
      ASSERT_TRUE(roads::SetLineDirection(*line, direction));
    }
    ASSERT_TRUE(roads::SetLineLength(*line, length));
    edit.ElementEdited(line, 0, false);
  }
  void AddCurve(int rotation, double radius, double length) {
    edit.SetCurrent(edit.Count() - 1);
    auto* curve = static_cast<Curve*>(edit.Insert(ElementKind::Curve));
    curve->givenMask = kCurveStart | kCurveRotation | kCurveRadius | kCurveLength | kCurveDirStart;
    curve->setRot(rotation);
    curve->setRadius(radius);
    curve->setLength(length);
    ASSERT_EQ(roads::RecomputeCurve(*curve), roads::SolveResult::Solved);
    edit.ElementEdited(curve, 0, false);
  }
  void AddGroup(int rotation, double in, double out, double radius, double length) {
    edit.SetCurrent(edit.Count() - 1);
    const auto group = edit.InsertSpiralCurveSpiral();
    auto* entry = static_cast<Spiral*>(group[0]);
    auto* curve = static_cast<Curve*>(group[1]);
    auto* exit = static_cast<Spiral*>(group[2]);
    roads::PrepareSpiralCurveSpiral(*entry, *curve, *exit);
    roads::SetGroupRotation(*entry, *curve, *exit, rotation);
    entry->setLength(in);
    exit->setLength(out);
    roads::SetGroupRadius(*entry, *curve, *exit, radius);
    curve->setLength(length);
    ASSERT_EQ(roads::ComputeSpiralCurveSpiral(*entry, *curve, *exit), roads::SolveResult::Solved);
    edit.ElementEdited(entry, 0, false, 3);
  }
};

/// The same list, re-joined and gap-closed over the whole list after every edit, as the alignment does it.
struct Reference {
  CoordGeomQV geometry;
  Reports reports;
  Reference(Road& road) : geometry(road.alignment->GetCoordGeoms()) { geometry.Copy(*road.edit.Geometry()); }

  void Edited(Road& road, int index, int groupSize, double change, bool rotate) {
    const int next = index + groupSize;
    if (CoordGeomType* following = geometry.GeomList().GetAt(next)) {
      if (rotate)
        AlignmentQV::RejoinFrom(geometry, following, change, 1, road.settings.dynamicHorizontal ? 1 : 0);
      else if (road.settings.gaps.forceTangential)
        AlignmentQV::RejoinFrom(geometry, following, 0.0, 1, 1);
    }
    lx::GapClosingSettings gaps = road.settings.gaps;
    gaps.prompt = &reports;
    road.alignment->CloseGeometryGaps(geometry, true, gaps);
  }
};

Pnt At(const CoordGeomType& element, const PointType* point) { return element.PositionOf(point); }

void ExpectSamePoint(const Pnt& a, const Pnt& b, const std::string& what) {
  ASSERT_EQ(a.IsDefined(), b.IsDefined()) << what;
  if (!a.IsDefined()) return;
  EXPECT_NEAR(a.northing, b.northing, 1e-9) << what;
  EXPECT_NEAR(a.easting, b.easting, 1e-9) << what;
  ASSERT_EQ(a.HasElevation(), b.HasElevation()) << what;
  if (a.HasElevation()) {
    EXPECT_EQ(a.elevation, b.elevation) << what;
  }
}

void ExpectSameAngle(double a, double b, const std::string& what) {
  ASSERT_EQ(IsDefined(a), IsDefined(b)) << what;
  if (IsDefined(a)) {
    EXPECT_NEAR(difazm(a, b), 0, 1e-9) << what << ": " << a << " against " << b;
  }
}

/// Every element where the reference has it: points, directions, lengths and stations, and every row.
void ExpectSameList(AlignmentEdit& edit, const CoordGeomQV& reference, const std::string& label) {
  const auto& list = reference.GeomList();
  ASSERT_EQ(edit.Count(), list.GetCount()) << label;
  double end = reference.GeomList().GetHead()->getStaStart();
  for (int i = 0; i < list.GetCount(); ++i) {
    const std::string what = label + ", element " + std::to_string(i);
    const roads::ElementRow row = edit.Row(i);
    const CoordGeomType& a = *edit.Element(i);
    const CoordGeomType& b = *list.GetAt(i);
    ASSERT_EQ(a.kind(), b.kind()) << what;
    ExpectSamePoint(At(a, a.getStart()), At(b, b.getStart()), what + " start");
    ExpectSamePoint(At(a, a.getEnd()), At(b, b.getEnd()), what + " end");
    if (a.kind() == ElementKind::Curve)
      ExpectSamePoint(At(a, static_cast<const Curve&>(a).getCenter()), At(b, static_cast<const Curve&>(b).getCenter()),
                      what + " centre");
    ExpectSameAngle(a.getDirStart(), b.getDirStart(), what + " start direction");
    ExpectSameAngle(a.getDirEnd(), b.getDirEnd(), what + " end direction");
    EXPECT_NEAR(a.getLength(), b.getLength(), 1e-9) << what;
    // A chain takes the running station from its row, as the grid shows it.
    EXPECT_NEAR(a.getStaStart(), a.kind() == ElementKind::Chain ? end : b.getStaStart(), 1e-9) << what;
    end += b.getLength();
    EXPECT_NEAR(row.length, b.getLength(), 1e-9) << what;
    EXPECT_NEAR(row.endStation, end, 1e-9) << what;
  }
}

/// One edit as a panel makes it, on the element at `index` of either list.
struct Edit {
  const char* name;
  int index;
  int groupSize;
  double change;  ///< The direction change the panel reports.
  bool rotate;
  std::function<void(CoordGeomType&, CoordGeomType*, CoordGeomType*)> enter;
};

void Lengthen(CoordGeomType& e, CoordGeomType*, CoordGeomType*) {
  ASSERT_TRUE(roads::SetLineLength(static_cast<Line&>(e), static_cast<Line&>(e).getLength() + 7.5));
}
void LengthenToAnEndElevation(CoordGeomType& e, CoordGeomType* next, CoordGeomType* after) {
  e.getEnd()->setElevation(55.5);
  Lengthen(e, next, after);
}
void TurnLineBy5(CoordGeomType& e, CoordGeomType*, CoordGeomType*) {
  auto& line = static_cast<Line&>(e);
  ASSERT_TRUE(roads::SetLineDirection(line, line.getDirection() + 5));
}
void NewRadius(CoordGeomType& e, CoordGeomType*, CoordGeomType*) {
  auto& curve = static_cast<Curve&>(e);
  curve.setRadius(curve.getRadius() * 0.8);
  curve.setLength(curve.getLength());
  curve.givenMask = kCurveStart | kCurveRotation | kCurveRadius | kCurveLength | kCurveDirStart;
  curve.setDirStart(curve.getDirStart());
  ASSERT_EQ(roads::RecomputeCurve(curve), roads::SolveResult::Solved);
}
void LongerSpiral(CoordGeomType& e, CoordGeomType*, CoordGeomType*) {
  auto& spiral = static_cast<Spiral&>(e);
  spiral.setLength(spiral.getLength() + 4);
  ASSERT_EQ(roads::RecomputeSpiral(spiral), roads::SolveResult::Solved);
}
void RegroupTighter(CoordGeomType& e, CoordGeomType* c, CoordGeomType* x) {
  auto& entry = static_cast<Spiral&>(e);
  auto& curve = static_cast<Curve&>(*c);
  auto& exit = static_cast<Spiral&>(*x);
  roads::SetGroupRadius(entry, curve, exit, curve.getRadius() - 30);
  exit.setLength(exit.getLength() + 10);
  ASSERT_EQ(roads::ComputeSpiralCurveSpiral(entry, curve, exit), roads::SolveResult::Solved);
}

// The road: 0 line, 1 curve, 2 line, 3-5 group, 6 line, 7 curve, 8-10 group, 11 line, 12 line, 13 curve.
const std::vector<Edit>& Edits() {
  static const std::vector<Edit> edits{
      {"a line lengthened", 6, 1, 0, false, Lengthen},
      {"a line lengthened, its end at an elevation", 11, 1, 0, false, LengthenToAnEndElevation},
      {"a line turned with those after it", 2, 1, 5, true, TurnLineBy5},
      {"a line turned on its own, which gap closing turns back", 6, 1, 0, false, TurnLineBy5},
      {"the first line turned with those after it", 0, 1, 5, true, TurnLineBy5},
      {"a curve of a new radius", 7, 1, 0, false, NewRadius},
      {"the entry spiral lengthened", 3, 1, 0, false, LongerSpiral},
      {"a spiral-curve-spiral group of a new radius", 8, 3, 0, false, RegroupTighter},
      {"the line before the kink", 11, 1, 0, false, Lengthen},
      {"the last curve", 13, 1, 0, false, NewRadius},
  };
  return edits;
}

void Apply(const Edit& edit, AlignmentEdit& lazy, Reference& reference, Road& road) {
  auto& list = reference.geometry.GeomList();
  edit.enter(*list.GetAt(edit.index), list.GetAt(edit.index + 1), list.GetAt(edit.index + 2));
  reference.Edited(road, edit.index, edit.groupSize, edit.change, edit.rotate);
  lazy.SetCurrent(edit.index);
  CoordGeomType* element = lazy.Current();
  edit.enter(*element, lazy.Element(edit.index + 1), lazy.Element(edit.index + 2));
  lazy.ElementEdited(element, edit.change, edit.rotate, edit.groupSize);
}

}  // namespace

TEST(AlignmentRun, EachEditMovingTheRunAsOnePieceEqualsTheWholeReJoinAndGapClosing) {
  for (const bool dynamic : {true, false}) {
    for (const Edit& edit : Edits()) {
      const std::string label = std::string(edit.name) + (dynamic ? "" : ", DynamicHorizontal off");
      Road road(dynamic);
      Reference reference(road);
      Apply(edit, road.edit, reference, road);
      EXPECT_FALSE(road.edit.TakeChanges().whole) << label << ": the run moved as one piece";
      ExpectSameList(road.edit, reference.geometry, label);
      EXPECT_EQ(road.reports.told, reference.reports.told) << label;
    }
  }
}

TEST(AlignmentRun, ARunOfEditsLeftPendingEqualsTheWholeReJoinAfterEach) {
  Road road;
  Reference reference(road);
  for (const Edit& edit : Edits()) Apply(edit, road.edit, reference, road);
  ASSERT_FALSE(road.reports.told.empty()) << "some edits had gaps closed";
  EXPECT_EQ(road.reports.told, reference.reports.told);
  ExpectSameList(road.edit, reference.geometry, "after the run");

  // What is written back is the reference too.
  road.edit.Accept();
  const auto& written = road.alignment->FirstCoordGeom()->GeomList();
  const auto& expected = reference.geometry.GeomList();
  ASSERT_EQ(written.GetCount(), expected.GetCount());
  for (int i = 0; i < written.GetCount(); ++i)
    ExpectSamePoint(At(*written.GetAt(i), written.GetAt(i)->getEnd()),
                    At(*expected.GetAt(i), expected.GetAt(i)->getEnd()), "written element " + std::to_string(i));
}

TEST(AlignmentRun, WhereTheRunCannotMoveAsOnePieceTheWholeListIsReJoined) {
  // A chain keeps its place, a gap is closed and a kink turned where the whole list is walked; with
  // "ForceTangential" off nothing is re-joined.
  const struct {
    const char* name;
    std::function<void(Road&)> spoil;
  } cases[] = {
      {"a chain in the run",
       [](Road& road) {
         road.edit.SetCurrent(11);
         auto* chain = static_cast<ChainQV*>(road.edit.Insert(ElementKind::Chain));
         chain->names = {"P1", "P2"};
         road.edit.ElementEdited(chain, 0, false);
       }},
      {"a gap in the run",
       [](Road& road) {
         road.edit.SetCurrent(11);
         auto& line = static_cast<Line&>(*road.edit.Current());
         line.getStart()->setEasting(line.getStart()->getEasting() + 0.01);
         roads::SetLineLength(line, line.getLength());
         road.edit.ElementEdited(&line, 0, false);
       }},
      {"ForceTangential off",
       [](Road& road) {
         road.settings.gaps.forceTangential = false;
         road.edit.SetSettings(road.settings);
       }},
  };
  for (const auto& c : cases) {
    Road road;
    c.spoil(road);
    Reference reference(road);
    (void)road.edit.TakeChanges();
    Apply(Edits()[0], road.edit, reference, road);
    EXPECT_TRUE(road.edit.TakeChanges().whole) << c.name;
    ExpectSameList(road.edit, reference.geometry, c.name);
  }
}

TEST(AlignmentRun, ALineInsertedInsideTheRoadMovesTheRestAsOnePiece) {
  Road road;
  road.edit.SetCurrent(6);
  auto* line = static_cast<Line*>(road.edit.Insert(ElementKind::Line));
  ASSERT_TRUE(roads::SetLineLength(*line, 20));
  Reference reference(road);
  (void)road.edit.TakeChanges();
  road.edit.ElementEdited(line, 0, false);
  reference.Edited(road, 7, 1, 0, false);
  EXPECT_FALSE(road.edit.TakeChanges().whole);
  ExpectSameList(road.edit, reference.geometry, "a line inserted after the seventh element");
  Edit curve = *std::find_if(Edits().begin(), Edits().end(),
                             [](const Edit& edit) { return std::string_view(edit.name) == "a curve of a new radius"; });
  curve.index = 8;  // the curve after it
  Apply(curve, road.edit, reference, road);
  ExpectSameList(road.edit, reference.geometry, "then the curve after it");
}

TEST(AlignmentRun, ReadingAnElementPutsItWhereTheRunHasMoved) {
  Road road;
  CoordGeomType* later = road.edit.Element(12);
  const Pnt before = At(*later, later->getStart());
  road.edit.SetCurrent(6);
  auto* line = static_cast<Line*>(road.edit.Current());
  ASSERT_TRUE(roads::SetLineLength(*line, line->getLength() + 10));
  road.edit.ElementEdited(line, 0, false);
  EXPECT_EQ(At(*later, later->getStart()).northing, before.northing) << "nothing read yet: the run's move is pending";
  EXPECT_NEAR(road.edit.Row(12).endStation - road.edit.Row(11).endStation, later->getLength(), 1e-9);
  ASSERT_EQ(road.edit.Element(12), later);
  const double direction = line->getDirection() * M_PI / 180;
  EXPECT_NEAR(At(*later, later->getStart()).northing, before.northing + 10 * std::cos(direction), 1e-9);
  EXPECT_NEAR(At(*later, later->getStart()).easting, before.easting + 10 * std::sin(direction), 1e-9);
  EXPECT_NEAR(later->getStaStart(), road.edit.Row(11).endStation, 1e-9);
}

TEST(MotionTree, APendingMotionIsEveryMotionOfTheRunsHoldingTheElementInTurn) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-500, 500), turn(-40, 40);
  for (const int count : {1, 2, 7, 64, 100}) {
    roads::MotionTree tree(count);
    // Where each element's point went by the motions done to it one by one, and where it was last read.
    Pnt start;
    start.northing = 12.5;
    start.easting = -40;
    std::vector<Pnt> now(static_cast<std::size_t>(count), start), read = now;
    std::vector<double> turned(static_cast<std::size_t>(count), 0.0), shifted = turned;
    std::uniform_int_distribution<int> index(0, count - 1);
    for (int step = 0; step < 300; ++step) {
      if (step % 3 == 2) {
        const auto i = static_cast<std::size_t>(index(random));
        const PlanMotion taken = tree.Take(static_cast<int>(i));
        const Pnt got = taken.Apply(read[i]);
        ASSERT_NEAR(got.northing, now[i].northing, 1e-9) << count << " " << step;
        ASSERT_NEAR(got.easting, now[i].easting, 1e-9) << count << " " << step;
        ASSERT_NEAR(taken.turn, turned[i], 1e-9);
        ASSERT_NEAR(taken.stationShift, shifted[i], 1e-9);
        ASSERT_FALSE(tree.Pending(static_cast<int>(i)));
        read[i] = now[i];
        turned[i] = shifted[i] = 0;
        continue;
      }
      const int first = index(random);
      const int end = std::uniform_int_distribution<int>(first + 1, count)(random);
      Pnt from, to;
      from.northing = coordinate(random);
      from.easting = coordinate(random);
      to.northing = coordinate(random);
      to.easting = coordinate(random);
      PlanMotion motion = PlanMotion::Move(from, to, turn(random));
      motion.stationShift = coordinate(random);
      tree.Apply(first, end, motion);
      for (auto i = static_cast<std::size_t>(first); i < static_cast<std::size_t>(end); ++i) {
        now[i] = motion.Apply(now[i]);
        turned[i] += motion.turn;
        shifted[i] += motion.stationShift;
      }
    }
  }
}

namespace {

/// Every line and arc drawn below a segment, in world coordinates: each point through the modelling
/// matrices above it, back from the map's local origin.
std::vector<std::vector<scene::Vec3>> Drawn(const scene::Scene& s, scene::Key segment, const QLMModel& model,
                                            const scene::Matrix4& above = {}) {
  const auto& attributes = s.AttributesOf(segment);
  const scene::Matrix4 frame = attributes.modelling ? above * *attributes.modelling : above;
  std::vector<std::vector<scene::Vec3>> drawn;
  for (const scene::Key key : s.Contents(segment, scene::Filter::Parse(QStringLiteral("geometry")))) {
    const scene::Item* item = s.ItemOf(key);
    if (!item) continue;
    std::vector<scene::Vec3> points;
    for (const scene::Vec3& p : item->points) {
      const scene::Vec3 q = frame.Apply(p);
      points.push_back({q.x + model.Origin()[0], q.y + model.Origin()[1], 0});
    }
    drawn.push_back(points);
  }
  for (const scene::Key sub : s.Subsegments(segment)) {
    if (s.NameOf(sub) == "selected") continue;
    for (auto& points : Drawn(s, sub, model, frame)) drawn.push_back(points);
  }
  return drawn;
}

struct Map {
  scene::Scene scene;
  QLMModel model{scene, QLMModelSettings{}};
  Map() {
    const scene::Key root = scene.OpenSegment(QStringLiteral("/map"));
    scene.Close();
    model.SetSceneSegment(root);
  }
  [[nodiscard]] scene::Key Alignment() const { return scene.FindSegment(QStringLiteral("/map/workarea/alignment")); }
  /// The map at 400 x 400 pixels, seeing the box.
  [[nodiscard]] QImage Picture(const scene::Box3& box) {
    scene.OpenByKey(model.SceneSegment());
    scene.SetCameraByVolume(scene::Projection::Orthographic, box.min.x, box.max.x, box.min.y, box.max.y);
    scene.Close();
    QImage image(400, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    scene::Render(scene, model.SceneSegment(), painter, image.size(), {});
    return image;
  }
};

}  // namespace

TEST(EditedAlignmentDrawing, ARunOfEditsDrawnByMovingRunsEqualsTheDrawingFromScratch) {
  Road road;
  Reference reference(road);
  Map kept;
  roads::EditedAlignmentDrawing drawing;
  drawing.Draw(kept.model, road.edit, 16);
  const scene::Key tree = kept.scene.Subsegments(kept.Alignment()).front();
  for (const Edit& edit : Edits()) {
    Apply(edit, road.edit, reference, road);
    drawing.Draw(kept.model, road.edit, 16);
  }
  EXPECT_EQ(kept.scene.Subsegments(kept.Alignment()).front(), tree) << "not drawn anew";
  bool moved = false;
  for (const scene::Key sub : kept.scene.Subsegments(tree)) moved |= kept.scene.AttributesOf(sub).modelling.has_value();
  EXPECT_TRUE(moved) << "runs are moved by their matrices";

  Map fresh;
  roads::EditedAlignmentDrawing scratch;
  scratch.Draw(fresh.model, road.edit, 16);
  const auto a = Drawn(kept.scene, kept.Alignment(), kept.model);
  const auto b = Drawn(fresh.scene, fresh.Alignment(), fresh.model);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].size(), b[i].size()) << i;
    for (std::size_t j = 0; j < a[i].size(); ++j) {
      EXPECT_NEAR(a[i][j].x, b[i][j].x, 1e-7) << i << " " << j;
      EXPECT_NEAR(a[i][j].y, b[i][j].y, 1e-7) << i << " " << j;
    }
  }
  const scene::Box3 box = fresh.scene.BoundingBox(fresh.Alignment());
  const scene::Box3 keptBox = kept.scene.BoundingBox(kept.Alignment());
  // The box of a turned subsegment is the box of its turned box, which may be larger than the drawing's.
  EXPECT_LE(keptBox.min.x, box.min.x + 1e-7) << "the extents hold the matrices";
  EXPECT_LE(keptBox.min.y, box.min.y + 1e-7);
  EXPECT_GE(keptBox.max.x, box.max.x - 1e-7);
  EXPECT_GE(keptBox.max.y, box.max.y - 1e-7);
  const QImage picture = fresh.Picture(box);
  EXPECT_EQ(kept.Picture(box), picture);
  int drawn = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) drawn += picture.pixel(x, y) != picture.pixel(0, 0);
  EXPECT_GT(drawn, 400) << "the road shows";
}
