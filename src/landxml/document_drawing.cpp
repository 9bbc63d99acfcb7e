// The document's map segments: "lxdoc" in the map model, one segment for each collection inside it, and the
// drawing of what a design file brought.

#include "landxml/document.h"

#include "landxml/texts.h"
#include "map/model.h"

namespace lx {

namespace {

/// How one collection's segment inside "lxdoc" is made.
struct SegmentRow {
  const char* name;
  bool fullOnly;  ///< Made only in a full start, not after the contents were cleared.
  std::uint32_t flags;
  void (*attributes)(scene::Scene& scene, int textColourIndex);
};

void PointAttributes(scene::Scene& s, int) { s.SetMarkerSymbol(QStringLiteral("+")); }

void SurfaceAttributes(scene::Scene& s, int) {
  s.SetColourByIndex(QStringLiteral("lines"), 1);
  s.SetColourByIndex(QStringLiteral("edges"), 8);
  s.SetColourByIndex(QStringLiteral("faces"), 62);
  s.SetDriverOptions(QStringLiteral("twtin=on"));
}

void AlignmentAttributes(scene::Scene& s, int textColourIndex) {
  s.SetMarkerSymbol(QStringLiteral("x"));
  s.SetTextAlignment(QStringLiteral("<v"));
  s.SetColourByIndex(QStringLiteral("edges,lines,faces,markers"), textColourIndex);
}

void ParcelAttributes(scene::Scene& s, int) { s.SetColourByIndex(QStringLiteral("edges,lines,faces"), 68); }

void RoadAttributes(scene::Scene& s, int) {
  s.SetColourByIndex(QStringLiteral("lines"), 92);
  s.SetColourByIndex(QStringLiteral("edges"), 92);
  s.SetColourByIndex(QStringLiteral("markers"), 3);
}

void DxfAttributes(scene::Scene& s, int) {
  s.SetTextFont(QStringLiteral("name = tahoma, size = 1oru"));
  s.SetMarkerSymbol(QStringLiteral("+"));
  s.SetTextAlignment(QStringLiteral("<v"));
  s.OpenSubsegment(QStringLiteral("0"));
  s.Close();
}

void NoAttributes(scene::Scene&, int) {}

}  // namespace

void LXDocQV::SetGraphicsModel(QLMModel* model, DocumentDrawing drawing) {
  model_ = model;
  drawing_ = drawing;
}

void LXDocQV::DropSegment(Object* collection) {
  if (!collection || !model_ || !collection->segmentKey()) return;
  scene::Scene& s = model_->GetScene();
  if (s.Exists(collection->segmentKey())) s.Delete(collection->segmentKey());
  collection->setSegmentKey(0);
}

void LXDocQV::BuildSegments(int rebuild) {
  if (!model_) return;
  scene::Scene& s = model_->GetScene();
  if (rebuild == 0) {
    model_->Flush();
    model_->Reset();
  }
  if (s.OpenByKey(model_->GetModelKey()) == scene::kFailed) return;
  if (rebuild == 0) {
    s.SetSelectability(QStringLiteral("geometry=on"));
    s.SetVisibility(QStringLiteral("everything=on"));
  }
  setSegmentKey(s.OpenSubsegment(QStringLiteral("lxdoc")));
  if (rebuild == 0) {
    s.SetMarkerSize((drawing_.machineType == 1947 ? 0.2 : 0.5) * drawing_.hiDpiScaleY);
    s.Style(QStringLiteral("?style library/mapfont"));
    s.SetColourByIndex(QStringLiteral("text"), drawing_.textColourIndex);
  }
  const struct {
    SegmentRow row;
    Object* collection;
  } rows[] = {
      {{"CgPoints Collection", false, kFlagSegment | 0x1000 | 0x8000 | 0x2000 | 0x4000, PointAttributes},
       pointGroups_.get()},
      {{"Surface Collection", true, kFlagSegment | 0x2000 | 0x200 | 0x1000, SurfaceAttributes}, surfaces_.get()},
      {{"Alignment Collection", false, kFlagSegment | 0x200 | 0x2000, AlignmentAttributes}, alignments_.get()},
      {{"Parcel Collections", false, kFlagSegment | 0x2000 | 0x200 | 0x4000, ParcelAttributes}, parcels_.get()},
      {{"GradeModel Collection", false, kFlagSegment, RoadAttributes}, gradeModels_.get()},
      {{"Roadway Collection", false, kFlagSegment, RoadAttributes}, roadways()},
      {{"DXF layers", true, kFlagSegment | 0x2000 | 0x200 | 0x4000, DxfAttributes}, nullptr},
      {{"Figure Collections", false, kFlagLoaded | kFlagSegment | 0x2000, NoAttributes}, figures_.get()},
      {{"FigureGeometry", false, kFlagSegment | 0x2000, NoAttributes}, coordGeoms_.get()},
  };
  for (const auto& [row, collection] : rows) {
    if (row.fullOnly && rebuild != 0) continue;
    const scene::Key key = s.OpenSubsegment(QString::fromLatin1(row.name));
    row.attributes(s, drawing_.textColourIndex);
    s.Close();
    if (!collection) continue;
    collection->setSegmentKey(key);
    collection->setFlag(row.flags);
    collection->setVisible();
  }
  if (figures_) figures_->setKind(ElementKind::Figures);
  s.Close();
  s.Close();
}

void LXDocQV::DrawDesign(int viewRes) {
  DrawAlignments(viewRes);
  DrawParcels(viewRes);
}

namespace {

/// Opens the subsegment of `element` inside the open segment, under the element's name or `unnamed` where it
/// has none, and makes it the element's own segment, which knows the element.
template <class Element>
void OpenOwnSegment(scene::Scene& s, Element& element, const QString& unnamed) {
  const QString name = element.getName();
  element.setSegmentKey(s.OpenSubsegment(name.isEmpty() ? unnamed : name));
  s.SetUserValue(element.segmentKey(), 0, reinterpret_cast<std::uintptr_t>(static_cast<Object*>(&element)));
  element.setFlag(kFlagSegment);
}

/// Each vertical alignment of the alignment's profiles in 3D, in a segment of its own inside the open
/// segment of the alignment: one subsegment for each profile, one inside it for each vertical alignment.
void DrawVerticalAlignments(QLMModel& model, AlignmentQV& alignment, int viewRes) {
  ProfileCollection* profiles = alignment.GetProfiles();
  if (!profiles) return;
  scene::Scene& s = model.GetScene();
  for (const auto& profile : *profiles) {
    if (!profile.value) continue;
    const QString profileName = profile.value->getName();
    const scene::Key key = s.OpenSubsegment(profileName.isEmpty() ? QStringLiteral("Profile") : profileName);
    s.SetUserValue(key, 0, reinterpret_cast<std::uintptr_t>(static_cast<Object*>(profile.value.get())));
    for (const auto& vertical : *profile.value->GetProfAligns()) {
      if (!vertical.value) continue;
      OpenOwnSegment(s, *vertical.value, QStringLiteral("ProfAlign"));
      s.Close();
      vertical.value->DrawOnMap(model, viewRes);
    }
    s.Close();
  }
}

}  // namespace

void LXDocQV::DrawAlignments(int viewRes) {
  if (!model_ || !alignments_ || !alignments_->segmentKey()) return;
  scene::Scene& s = model_->GetScene();
  if (s.OpenByKey(alignments_->segmentKey()) == scene::kFailed) return;
  for (const auto& group : *alignments_) {
    if (!group.value) continue;
    if (group.value->segmentKey() && s.Exists(group.value->segmentKey())) s.Delete(group.value->segmentKey());
    OpenOwnSegment(s, *group.value, QStringLiteral("Alignments"));
    group.value->setVisible();
    for (const auto& entry : *group.value->GetAlignments()) {
      if (!entry.value) continue;
      OpenOwnSegment(s, *entry.value, QStringLiteral("Alignment"));
      entry.value->DrawGeometry(*model_, viewRes);
      DrawVerticalAlignments(*model_, *entry.value, viewRes);
      s.Close();
    }
    s.Close();
  }
  s.Close();
}

}  // namespace lx

namespace lx {

void LXDocQV::DrawParcels(int viewRes) {
  if (!model_ || !parcels_ || !parcels_->segmentKey()) return;
  scene::Scene& s = model_->GetScene();
  if (s.OpenByKey(parcels_->segmentKey()) == scene::kFailed) return;
  for (const auto& entry : *parcels_) {
    ParcelsQV* group = entry.value.get();
    if (!group) continue;
    if (group->segmentKey() && s.Exists(group->segmentKey())) s.Delete(group->segmentKey());
    OpenOwnSegment(s, *group, CLoadStr(text::DefaultParcels));
    s.SetVisibility(group->isVisible() ? QStringLiteral("everything=on") : QStringLiteral("everything=off"));
    for (const auto& parcelEntry : *group->GetParcels()) {
      ParcelQV* parcel = parcelEntry.value.get();
      if (!parcel) continue;
      OpenOwnSegment(s, *parcel, CLoadStr(text::DefaultParcel));
      parcel->setVisible();
      if (CoordGeomQV* boundary = parcel->getCoordGeom()) {
        // The boundary's own segment: a pick on it finds the parcel above it.
        boundary->setSegmentKey(s.OpenSubsegment(QStringLiteral("boundary")));
        s.SetUserValue(boundary->segmentKey(), 0, reinterpret_cast<std::uintptr_t>(static_cast<Object*>(boundary)));
        boundary->setFlag(kFlagSegment);
        parcel->DrawGeometry(*model_, viewRes);
        s.Close();
      }
      s.Close();
      parcel->DrawName(*model_);
    }
    s.Close();
  }
  s.Close();
}

void LXDocQV::ApplyParcelVisibility(const ParcelsQV& group) {
  if (!model_ || !group.segmentKey()) return;
  scene::Scene& s = model_->GetScene();
  if (s.OpenByKey(group.segmentKey()) == scene::kFailed) return;
  s.SetVisibility(group.isVisible() ? QStringLiteral("everything=on") : QStringLiteral("everything=off"));
  s.Close();
}

}  // namespace lx
