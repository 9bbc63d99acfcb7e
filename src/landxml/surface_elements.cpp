// The document's surfaces: building them in the surface library from their source, drawing them into the
// map, their statistics, surface files and their LandXML output.

#include "landxml/surface_elements.h"

#include "landxml/cgpoints_qv.h"
#include "landxml/document.h"
#include "landxml/fstream.h"
#include "landxml/reader.h"
#include "landxml/surface_texts.h"
#include "landxml/surface_xml_logic.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/progress.h"
#include "platform/base/undefined.h"
#include "platform/base/user_prompt.h"
#include "platform/surface/surface_library.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace lx {

namespace {

constexpr std::uint32_t kDisplayBits = kFlagDisplay200 | kFlagDisplay1000 | kFlagDisplay2000;
constexpr int kListCapacity = 1000;
constexpr int kBreaklineQuestionLimit = 1000;

const LXDocQV* DocumentOf(const Object* element) {
  for (const Object* o = element; o; o = o->parent())
    if (const auto* document = dynamic_cast<const LXDocQV*>(o)) return document;
  return nullptr;
}

bool Defined(double e, double n, double z) { return IsDefined(e) && IsDefined(n) && IsDefined(z); }
bool Defined(const Pnt& p) { return Defined(p.easting, p.northing, p.elevation); }

/// Steps a progress window through `steps` steps of a job; the text stays as set.
void Step(const SurfaceBuildContext& context, int done, int steps) {
  if (context.progress && steps > 0) context.progress->SetFraction(std::clamp(double(done) / steps, 0.0, 1.0));
}

/// Where the surfaces' segments are made: the document's surface collection, else the model's own segment.
scene::Key SurfacesParentSegment(const Object& element, QLMModel& model) {
  const LXDocQV* document = DocumentOf(&element);
  const SurfacesCollectionQV* collection = document ? document->GetSurfaces() : nullptr;
  if (collection && collection->segmentKey() && model.GetScene().IsSegment(collection->segmentKey()))
    return collection->segmentKey();
  return model.GetModelKey();
}

/// The surface's own segment, made under the surfaces' segment when it has none.
scene::Key EnsureSurfaceSegment(SurfaceQV& surface, QLMModel& model) {
  scene::Scene& s = model.GetScene();
  if (surface.segmentKey() && s.IsSegment(surface.segmentKey())) return surface.segmentKey();
  if (s.OpenByKey(SurfacesParentSegment(surface, model)) == scene::kFailed) return scene::kNoKey;
  surface.setSegmentKey(s.OpenSubsegment(surface.getName()));
  s.Close();
  s.Close();
  return surface.segmentKey();
}

/// Draws contour lines into the open segment; the library gives them less the model's origin already.
class ContourDrawer final : public IContourSink {
 public:
  explicit ContourDrawer(QLMModel& model) : m_model(model) {}
  void AddContour(double, const std::vector<SurfacePoint>& line) override {
    if (line.size() < 2) return;
    std::vector<double> points;
    points.reserve(line.size() * 3);
    for (const SurfacePoint& p : line) points.insert(points.end(), {p.x, p.y, p.z});
    m_model.InsertStoredPolyline(static_cast<int>(line.size()), points.data(), 0);
  }

 private:
  QLMModel& m_model;
};

/// A point list or breakline list of the library that is closed on every way out of a build.
class OpenList {
 public:
  OpenList(SurfaceLibrary& library, bool breaklines) : m_library(library), m_breaklines(breaklines) {}
  ~OpenList() { Close(); }
  OpenList(const OpenList&) = delete;
  OpenList& operator=(const OpenList&) = delete;
  void Close() {
    if (!m_open) return;
    m_open = false;
    if (m_breaklines)
      m_library.twAddBrkListEnd_multiple();
    else
      m_library.twAddListEnd();
  }

 private:
  SurfaceLibrary& m_library;
  bool m_breaklines;
  bool m_open = true;
};

QString Distance(const SurfaceBuildContext& context, double value) {
  return context.formatter ? context.formatter->FormatDistance(value) : QString::fromStdString(Sprintf("%.3f", value));
}
QString Angle(const SurfaceBuildContext& context, double degrees) {
  return context.formatter ? context.formatter->FormatAngle(degrees, 0, 0, 0, -1)
                           : QString::fromStdString(Sprintf("%.4f", degrees));
}
QString Area(const SurfaceBuildContext& context, double value) {
  return context.formatter
             ? context.formatter->FormatArea(value, SurfaceAreaUnit(*context.formatter), units::kCurrentUnit)
             : QString::fromStdString(Sprintf("%.3f", value));
}
QString Volume(const SurfaceBuildContext& context, double value) {
  return context.formatter
             ? context.formatter->FormatVolume(value, SurfaceVolumeUnit(*context.formatter), units::kCurrentUnit)
             : QString::fromStdString(Sprintf("%.1f", value));
}

/// The definition of the same surface read again from the file; null when the file has none.
std::unique_ptr<Definition> ReadDefinitionAgain(const SurfaceQV& surface, const QString& path) {
  if (path.isEmpty()) return nullptr;
  LXDocQV scratch;
  LandXML reader(nullptr, nullptr);
  if (!reader.Load(path, scratch, nullptr)) return nullptr;
  SurfacesCollectionQV* groups = scratch.GetSurfaces();
  if (!groups) return nullptr;
  for (auto& group : *groups) {
    if (!group.value) continue;
    SurfaceQV* same = group.value->GetSurfaces()->Lookup(surface.getName());
    if (same && same->getDefinition()) return same->takeDefinition();
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// The context and the reading side

SurfaceLibrary& SurfaceBuildContext::Library() const { return library ? *library : TheSurfaceLibrary(); }

bool SurfaceBuildContext::Cancelled() const { return progress && progress->IsCancelled(); }

std::optional<double> SurfaceElevationAt(const SurfaceQV& surface, double easting, double northing,
                                         SurfaceLibrary* library) {
  if (!surface.built || !IsDefined(easting) || !IsDefined(northing)) return std::nullopt;
  SurfaceLibrary& lib = library ? *library : TheSurfaceLibrary();
  double z = 0;
  if (!lib.twGetZ(surface.getNameChar(), easting, northing, z)) return std::nullopt;
  return z;
}

void ForEachSurface(SurfacesCollectionQV& surfaces, const std::function<void(SurfacesQV&, SurfaceQV&)>& visit) {
  for (auto& group : surfaces)
    if (group.value)
      for (auto& surface : *group.value->GetSurfaces())
        if (surface.value) visit(*group.value, *surface.value);
}

int SurfaceAreaUnit(const CSurveyUtility& formatter) {
  switch (CSurveyUtility::GetDecimalDistanceUnit(formatter.GetDistanceUnit(false))) {
    case units::kFootIntl:
      return units::kSquareFootIntl;
    case units::kFootUs:
      return units::kSquareFootUs;
    default:
      return units::kSquareMetre;
  }
}

int SurfaceVolumeUnit(const CSurveyUtility& formatter) {
  switch (CSurveyUtility::GetDecimalDistanceUnit(formatter.GetDistanceUnit(false))) {
    case units::kFootIntl:
      return units::kCubicFootIntl;
    case units::kFootUs:
      return units::kCubicFootUs;
    default:
      return units::kCubicMetre;
  }
}

// ---------------------------------------------------------------------------------------------------------
// Building

SurfaceQV::~SurfaceQV() = default;

int SurfaceQV::Build(int force, const SurfaceBuildContext& context) {
  SurfaceLibrary& lib = context.Library();
  const bool clearable = sourceKind == SurfaceSource::Definition || sourceKind == SurfaceSource::ProjectPoints;
  if ((flags() & kDisplayBits) != 0) {
    if (!built || force == 1) {
      int result = 1;
      bool known = true;
      switch (sourceKind) {
        case SurfaceSource::Definition:
          result = BuildFromDefinition(context, context.preserveTin ? 1 : 0);
          break;
        case SurfaceSource::File:
          break;  // The library holds the surface since its file was read.
        case SurfaceSource::ProjectPoints:
          result = BuildFromProject(context);
          break;
        default:
          known = false;
      }
      if (known && result == 0) {
        // A failed or cancelled build leaves no half surface behind, neither in the library nor on the map.
        if (clearable) lib.twClearSurface(getNameChar());
        built = false;
        RefreshGraphics(context);
        return 0;
      }
      if (known) built = true;
    }
  } else if (built) {
    if (clearable) lib.twClearSurface(getNameChar());
    built = false;
  }
  RefreshGraphics(context);
  return 1;
}

int SurfaceQV::BuildFromDefinition(const SurfaceBuildContext& context, int preserveTriangles) {
  if (!getDefinition()) return 0;
  bool loadedHere = false;
  if (!getDefinition()->hasFlag(kFlagLoaded)) {
    getDefinition()->CacheLoad();
    // Only this surface's definition is taken from the file: the rest of the document stays as edited.
    if (std::unique_ptr<Definition> again =
            ReadDefinitionAgain(*this, context.landXmlFile ? context.landXmlFile() : QString())) {
      again->setFlag(kFlagLoaded);
      setDefinition(std::move(again));
    }
    loadedHere = true;
    if (!getDefinition() || !getDefinition()->hasFlag(kFlagLoaded)) return 0;
  }
  Definition& definition = *getDefinition();
  const auto unload = [&] {
    if (loadedHere) definition.CacheUnload();
  };
  if (context.progress) context.progress->SetText(CLoadStr(text::BuildingSurface));
  Step(context, 1, 102);

  SurfaceLibrary& lib = context.Library();
  const std::string name = getNameChar();
  lib.twClearSurface(name);
  lib.twAddListStart(name);
  OpenList points(lib, false);
  const LXPnts* pnts = definition.getPnts();
  if (!pnts) {
    points.Close();
    unload();
    return 0;
  }
  std::vector<const LXP*> ordered;
  ordered.reserve(pnts->points.size());
  for (const auto& entry : pnts->points) ordered.push_back(&entry.second);
  std::sort(ordered.begin(), ordered.end(), [](const LXP* a, const LXP* b) { return a->id < b->id; });

  CSurfaceXmlLogic topology;
  const int total = static_cast<int>(ordered.size());
  const int stride = std::max(1, total / 100);
  for (int i = 0; i < total; ++i) {
    const LXP& p = *ordered[static_cast<std::size_t>(i)];
    if (i % stride == 0) {
      Step(context, 1 + i / stride, 102);
      if (context.Cancelled()) {
        points.Close();
        unload();
        return 0;
      }
    }
    // A point without a full position has no place in a surface.
    if (!Defined(p.easting, p.northing, p.elevation)) continue;
    lib.twAddListPnt(p.easting, p.northing, p.elevation);
    if (preserveTriangles == 1) topology.AddPoint(p.id, p.easting, p.northing, p.elevation);
  }
  points.Close();
  if (preserveTriangles != 1) {
    unload();
    return 1;
  }

  // Keep the file's triangles: every face edge that the new triangulation lacks becomes a breakline.
  const auto stage = [&](int done) {
    Step(context, done, 4);
    return !context.Cancelled();
  };
  if (context.progress) context.progress->SetText(CLoadStr(text::KeepingTriangles));
  Step(context, 0, 4);
  lib.twCallTri();
  int count = 0;
  std::vector<double> xs, ys, zs;
  std::vector<int> neighbours, ends;
  lib.twGetPointsCurrentSurface(count, xs, ys, zs, neighbours, ends);
  if (!topology.MatchVertices(count, xs.data(), ys.data(), zs.data()) || !stage(1)) {
    unload();
    return 1;
  }
  if (topology.AddTriangulationEdges(count, neighbours.data(), ends.data(), context.progress) == 0 || !stage(2)) {
    unload();
    return 1;
  }
  // Once every edge of the file's faces is an edge of the surface, the surface keeps those faces alone: the
  // triangles that the library adds across a concave outline or a hole are ground the design does not have.
  const auto keepFileFaces = [&] { lib.twKeepFaces(name, topology.FaceCorners(definition)); };
  const int missing = topology.AddMissingFaceEdges(definition, context.progress);
  const bool going = stage(3);
  if (!going || missing == 0) {
    if (going) keepFileFaces();
    unload();
    return 1;
  }
  if (missing > kBreaklineQuestionLimit && !context.skipBreaklineQuestion && context.prompt &&
      !context.prompt->Ask(QSprintf(text::ManyBreaklines, missing), CLoadStr(text::ManyBreaklinesTitle))) {
    unload();
    return 1;
  }
  lib.twAddBrkListStart_multiple(name, kListCapacity);
  OpenList breaklines(lib, true);
  for (int j = 0; j < missing; ++j) {
    if (j % 100 == 0) {
      if (context.progress) context.progress->SetText(QSprintf(text::AddingBreakline, j + 1, missing));
      Step(context, j, missing);
      if (context.Cancelled()) break;
    }
    const CLinePtr& edge = topology.GetExtraEdge(j);
    lib.twAddBrkListPnt_multiple(1, edge.first->m_x, edge.first->m_y, edge.first->m_z, kListCapacity);
    lib.twAddBrkListPnt_multiple(0, edge.second->m_x, edge.second->m_y, edge.second->m_z, kListCapacity);
  }
  if (context.progress) context.progress->SetText(QSprintf(text::AddingBreakline, missing, missing));
  Step(context, missing, missing);
  breaklines.Close();
  if (!context.Cancelled()) keepFileFaces();
  unload();
  return 1;
}

int SurfaceQV::BuildFromProject(const SurfaceBuildContext& context) {
  SurfaceLibrary& lib = context.Library();
  const std::string name = getNameChar();
  const auto keptOut = [&](const QString& code) {
    return context.codeKeepsOutOfSurfaces && context.codeKeepsOutOfSurfaces(code);
  };
  lib.twClearSurface(name);
  lib.twAddListStart(name);
  OpenList points(lib, false);
  const LXDocQV* document = DocumentOf(this);
  const CgPointsQV* group = document ? document->GetMainPointGroup() : nullptr;
  const int total = group ? group->GetPointCollection().GetCount() : 0;
  if (context.progress && total > 0) context.progress->SetText(CLoadStr(text::BuildingSurface));
  const int steps = (total + 99) / 100;
  int seen = 0;
  if (group) {
    for (const auto& entry : group->GetPointCollection()) {
      const CgPointQV* p = entry.value.get();
      if (!p) continue;
      if (++seen % 100 == 0) {
        Step(context, seen / 100, steps);
        if (context.Cancelled()) return 0;
      }
      const bool hasDtm = p->hasValue_DTMAttribute();
      const int dtm = hasDtm ? p->getDTMAttribute() : 0;
      if (hasDtm && dtm == 2) continue;
      if ((!hasDtm || dtm == 1) && keptOut(p->getCode())) continue;
      if (!Defined(p->getEasting(), p->getNorthing(), p->getElevation())) continue;
      lib.twAddListPnt(p->getEasting(), p->getNorthing(), p->getElevation());
    }
  }
  points.Close();
  if (total > 0) {
    Step(context, steps, steps);
    if (context.Cancelled()) return 0;
  }
  const std::vector<SurfaceFigure> figures = context.figures ? context.figures() : std::vector<SurfaceFigure>{};
  if (figures.empty()) return 1;
  lib.twAddBrkListStart_multiple(name, kListCapacity);
  OpenList breaklines(lib, true);
  if (context.progress) context.progress->SetText(CLoadStr(text::AddingFigures));
  const int figureSteps = (static_cast<int>(figures.size()) + 9) / 10;
  Step(context, 0, figureSteps);
  for (std::size_t i = 0; i < figures.size(); ++i) {
    if (!keptOut(figures[i].code)) AddFigureBreaklines(context, figures[i].first);
    if ((i + 1) % 10 == 0) {
      Step(context, static_cast<int>((i + 1) / 10), figureSteps);
      if (context.Cancelled()) return 0;
    }
  }
  return 1;
}

void SurfaceQV::AddFigureBreaklines(const SurfaceBuildContext& context, const QLMFigureVertex* figure) {
  if (!figure) return;
  SurfaceLibrary& lib = context.Library();
  QLMModel* model = context.model;
  std::function<int(int, double, double, double, int)> previous;
  if (model) {
    // While capture is on, every point that the model would ink goes to the open breakline list.
    previous = model->Settings().addBreaklinePoint;
    model->Settings().addBreaklinePoint = [&lib](int first, double e, double n, double z, int limit) {
      lib.twAddBrkListPnt_multiple(first, e, n, z, limit);
      return 0;
    };
    model->SetSurfaceCapture(true);
    model->SetNewBreakline(1);
  }
  const auto straight = [&](const Pnt& a, const Pnt& b) {
    if (!Defined(a) || !Defined(b)) return;
    lib.twAddBrkListPnt_multiple(1, a.easting, a.northing, a.elevation, kListCapacity);
    lib.twAddBrkListPnt_multiple(0, b.easting, b.northing, b.elevation, kListCapacity);
  };
  for (const QLMFigureVertex* v = figure; v;) {
    const QLMFigureVertex* next = v->Next();
    if (!next || (v->Kind() != 0 && v->Kind() != 6)) {
      v = next;
      continue;
    }
    const QLMFigureVertex* after = next->Next();
    switch (next->Kind()) {
      case 0:
        straight(v->Point(), next->Point());
        break;
      case 6:
        if (after) straight(v->Point(), next->Point());
        break;
      case 1:
      case 2:
      case 3:
        if (after) {
          // An arc through a point with no full position is left out, as a straight segment would be.
          if (Defined(v->Point()) && Defined(next->Point()) && Defined(after->Point())) {
            if (model) {
              int direction = 0;
              if (next->Kind() == 3)
                model->DrawFigureArcThroughPoint(v, &direction);
              else
                model->DrawFigureArc(v, &direction);
            } else {
              straight(v->Point(), after->Point());
            }
          }
        } else {
          straight(v->Point(), next->Point());
        }
        next = after;  // The walk skips the arc's vertex.
        break;
      default:
        break;
    }
    v = next;
  }
  if (model) {
    model->SetSurfaceCapture(false);
    model->Settings().addBreaklinePoint = previous;
  }
}

// ---------------------------------------------------------------------------------------------------------
// Drawing

void SurfaceQV::RefreshGraphics(const SurfaceBuildContext& context) {
  QLMModel* model = context.model;
  if (!model) {
    facesKey = 0;
    contoursKey = 0;
    return;
  }
  scene::Scene& s = model->GetScene();
  bool changed = false;
  if (facesKey) {
    if (s.Exists(facesKey)) model->Store().DeleteByKey(facesKey);
    facesKey = 0;
    changed = true;
  }
  if (contoursKey) {
    if (s.Exists(contoursKey)) model->Store().DeleteByKey(contoursKey);
    contoursKey = 0;
    changed = true;
  }
  if (built) {
    SurfaceLibrary& lib = context.Library();
    const std::string name = getNameChar();
    const scene::Key segment = EnsureSurfaceSegment(*this, *model);
    if (segment != scene::kNoKey && s.OpenByKey(segment) != scene::kFailed) {
      s.SetVisibility(QStringLiteral("faces=%1,edges=%2")
                          .arg(hasFlag(kFlagDisplay200) ? "on" : "off", hasFlag(kFlagDisplay1000) ? "on" : "off"));
      if ((flags() & (kFlagDisplay200 | kFlagDisplay1000)) != 0 && lib.twTinNew(name)) {
        std::vector<SurfacePoint> points;
        std::vector<int> faceList;
        lib.twGetPoints(points, faceList);
        // Subtract the origin in double precision: survey coordinates lose decimetres in single precision.
        std::vector<float> local;
        local.reserve(points.size() * 3);
        for (const SurfacePoint& p : points) {
          double xyz[3] = {p.x, p.y, p.z};
          model->ToLocal(xyz);
          local.insert(local.end(),
                       {static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2])});
        }
        facesKey = model->InsertShell(static_cast<int>(points.size()), local.data(), static_cast<int>(faceList.size()),
                                      faceList.data(), 0);
        if (facesKey && context.faceColours) {
          std::vector<int> colours;
          if (lib.twGetFaceColorList(name, colours)) SetFaceColours(context, colours);
        }
        changed = true;
      }
      if (hasFlag(kFlagDisplay2000)) {
        contoursKey = s.OpenSubsegment(QStringLiteral("contours"));
        const std::array<double, 3> origin = model->Origin();
        ContourDrawer drawer(*model);
        lib.twContour(name, origin[0], origin[1], origin[2], drawer);
        s.Close();
        changed = true;
      }
      s.Close();
    }
  }
  if (changed) context.Redraw();
}

void SurfaceQV::SetFaceColours(const SurfaceBuildContext& context, const std::vector<int>& colours) {
  if (!context.model || !facesKey) return;
  scene::Scene& s = context.model->GetScene();
  scene::Item* shell = s.EditItem(facesKey);
  if (!shell) return;
  const std::vector<QColor>& map = s.ColourMap();
  const int background = context.mapColour == 2 ? 255 : 0;
  const int foreground = context.mapColour == 2 ? 0 : 255;
  int faces = 0;
  for (std::size_t i = 0; i < shell->faces.size(); i += 1 + static_cast<std::size_t>(std::abs(shell->faces[i])))
    ++faces;
  const QColor plain = 62 < static_cast<int>(map.size()) ? map[62] : QColor(Qt::gray);
  shell->faceColours.assign(static_cast<std::size_t>(faces), plain);
  // Where the edges are not drawn, the renderer outlines each face in its own colour: the edges then take
  // the colours of their faces.
  for (int i = 0; i < faces && i < static_cast<int>(colours.size()); ++i) {
    int c = colours[static_cast<std::size_t>(i)];
    if ((context.mapColour == 2 && (c == 7 || c == 255)) || c == background) c = foreground;
    if (c >= 0 && c < static_cast<int>(map.size())) shell->faceColours[static_cast<std::size_t>(i)] = map[c];
  }
}

void SurfaceQV::CreateSurfaceSegment(QLMModel* model, QString name) {
  if (model) {
    scene::Scene& s = model->GetScene();
    if (s.OpenByKey(SurfacesParentSegment(*this, *model)) != scene::kFailed) {
      setSegmentKey(s.OpenSubsegment(name));
      s.Close();
      s.Close();
    }
  }
  CreateQLMSegment(name);
  clearFlag(kFlagDisplay200 | kFlagDisplay1000 | kFlagDisplay2000 | kFlagDisplay4000);
}

void SurfaceQV::getHUDInfo(QString& text) const { text = CLoadStr(text::SurfaceHud) + getName(); }

QString SurfaceQV::GetStatisticsText(const SurfaceBuildContext& context) const {
  if (!built) return {};
  SurfaceStats st;
  if (!context.Library().twGetStats(getNameChar(), st)) return {};
  QString out;
  out += QSprintf(text::StatName, getName());
  out += QSprintf(text::StatKind, QString::fromStdString(st.kind));
  out += QSprintf(text::StatMinEasting, Distance(context, st.minX));
  out += QSprintf(text::StatMinNorthing, Distance(context, st.minY));
  out += QSprintf(text::StatMinElevation, Distance(context, st.minZ));
  out += QSprintf(text::StatMaxEasting, Distance(context, st.maxX));
  out += QSprintf(text::StatMaxNorthing, Distance(context, st.maxY));
  out += QSprintf(text::StatMaxElevation, Distance(context, st.maxZ));
  out += QSprintf(text::StatPoints, st.points);
  out += QSprintf(text::StatTriangles, st.triangles);
  out += QSprintf(text::StatBreaklines, st.breaklines);
  out += QSprintf(text::StatMinSlope, Angle(context, st.minSlope));
  out += QSprintf(text::StatMaxSlope, Angle(context, st.maxSlope));
  out += QSprintf(text::StatPlanArea, Area(context, st.planArea));
  out += QSprintf(text::StatSurfaceArea, Area(context, st.surfaceArea));
  out += QSprintf(text::StatVolumeAboveLowest, Volume(context, st.volumeAboveLowest));
  out += QSprintf(text::StatVolumeBelowHighest, Volume(context, st.volumeBelowHighest));
  out += QSprintf(text::StatEdges, st.edges);
  return out;
}

// ---------------------------------------------------------------------------------------------------------
// Groups and surface files

bool SurfacesQV::LoadTwbFile(const SurfaceBuildContext& context, const QString& path, QString* error) {
  std::vector<std::string> names;
  if (!context.Library().twReadTwb(path, names, error)) return false;
  for (const std::string& narrow : names) {
    if (narrow == "." || narrow == "DOT") continue;
    const QString name = QString::fromStdString(narrow);
    auto surface = std::make_unique<SurfaceQV>(this);
    surface->setName(name);
    surface->sourceKind = SurfaceSource::File;
    surface->CreateSurfaceSegment(context.model, name);
    surface->setFlag(kFlagSegment | kFlagLoaded);
    surface->setVisible();
    GetSurfaces()->SetAt(name, std::move(surface));
  }
  return true;
}

void SurfacesQV::CreateGroupSegment(QLMModel* model, const QString& name) {
  if (model) {
    scene::Scene& s = model->GetScene();
    // Groups keep their segments apart from their surfaces', which a group of the same name would hide.
    if (s.OpenByKey(SurfacesParentSegment(*this, *model)) != scene::kFailed) {
      s.OpenSubsegment(QStringLiteral("groups"));
      setSegmentKey(s.OpenSubsegment(name));
      s.SetVisibility(QStringLiteral("off"));
      s.Close();
      s.Close();
      s.Close();
    }
  }
  CreateQLMSegment(name);
  setFlag(kFlagDisplay200 | kFlagDisplay1000);
}

SurfacesQV* SurfacesCollectionQV::AddFromFile(const SurfaceBuildContext& context, const QString& path, QString* error) {
  const QString name = QFileInfo(path).completeBaseName();
  // A second load of one file goes into the group that the first one made; a failed one leaves that group
  // as it was.
  if (SurfacesQV* existing = Lookup(name)) {
    if (!existing->LoadTwbFile(context, path, error)) return nullptr;
    existing->sourceFile = path;
    existing->setFlag(kFlagLoaded | kFlagSegment);
    return existing;
  }
  auto group = std::make_unique<SurfacesQV>(this);
  group->setName(name);
  group->sourceFile = path;
  group->CreateGroupSegment(context.model, name);
  if (!group->LoadTwbFile(context, path, error)) {
    if (context.model && group->segmentKey() && context.model->GetScene().Exists(group->segmentKey()))
      context.model->Store().DeleteByKey(group->segmentKey());
    return nullptr;
  }
  group->setFlag(kFlagLoaded | kFlagSegment);
  group->setVisible();
  SurfacesQV* made = group.get();
  SetAt(name, std::move(group));
  return made;
}

namespace {

/// Whether the group holds surfaces of the kind; a group read from a surface file holds its kind whatever
/// the file gave.
bool HoldsKind(const SurfacesQV& group, SurfaceSource kind) {
  if (kind == SurfaceSource::File && !group.sourceFile.isEmpty()) return true;
  for (const auto& surface : *group.GetSurfaces())
    if (surface.value && surface.value->sourceKind == kind) return true;
  return false;
}

}  // namespace

bool SurfacesCollectionQV::RemoveBySourceKind(SurfaceSource kind, const SurfaceBuildContext* context,
                                              SurfacesQV* group) {
  const auto found = std::find_if(begin(), end(), [&](const auto& entry) {
    return entry.value && (!group || entry.value.get() == group) && HoldsKind(*entry.value, kind);
  });
  if (found == end()) return false;
  SurfacesQV& removed = *found->value;
  QLMModel* model = context ? context->model : nullptr;
  const auto dropSegment = [model](scene::Key key) {
    if (model && key && model->GetScene().Exists(key)) model->Store().DeleteByKey(key);
  };
  // Every surface goes with the group, those of other kinds too: none may stay drawn or in the library.
  for (const auto& surface : *removed.GetSurfaces()) {
    SurfaceQV* s = surface.value.get();
    if (!s) continue;
    if (context) {
      context->Library().twClearSurface(s->getNameChar());
      s->built = false;
      s->RefreshGraphics(*context);
      dropSegment(s->segmentKey());
    }
    Forget(s);
  }
  dropSegment(removed.segmentKey());
  Forget(&removed);
  RemoveKey(QString(found->key));
  if (context) context->Redraw();
  return true;
}

// ---------------------------------------------------------------------------------------------------------
// Source data

namespace {
int g_sourceDataCount = 0;
}  // namespace

SourceDataQV::SourceDataQV(Object* parent) : Object(parent, ElementKind::SourceData) { ++g_sourceDataCount; }

int SourceDataQV::ConstructedCount() { return g_sourceDataCount; }

void SourceDataQV::BeginRead() {
  if (!hasFlag(kFlagDrawn) || segmentKey()) return;
  QLMModel* model = QLMModel::Instance();
  if (!model) return;
  scene::Scene& s = model->GetScene();
  const scene::Key parentKey = parent() && parent()->segmentKey() && s.IsSegment(parent()->segmentKey())
                                   ? parent()->segmentKey()
                                   : model->GetModelKey();
  if (s.OpenByKey(parentKey) == scene::kFailed) return;
  setSegmentKey(s.OpenSubsegment(QSprintf(text::SourceDataSegment, g_sourceDataCount)));
  s.SetColourByIndex(QStringLiteral("geometry"), 64);
  s.Close();
  s.Close();
}

void SourceDataQV::EndRead() {
  if (hasFlag(kFlagDrawn)) {
    setFlag(kFlagSegment);
    setVisible();
  }
  if (hasFlag(kFlagReading)) setFlag(kFlagLoaded);
}

void SourceDataQV::CacheUnload() {
  chains.RemoveAll();
  if (segmentKey()) {
    if (QLMModel* model = QLMModel::Instance()) {
      scene::Scene& s = model->GetScene();
      if (s.IsSegment(segmentKey()) && s.OpenByKey(segmentKey()) != scene::kFailed) {
        model->Store().FlushContents(QStringLiteral("."), QStringLiteral("everything"));
        s.Close();
      }
    }
    // The emptied linework leaves the map at once.
    if (QLMView* view = QLMView::Instance()) view->Update();
  }
  toggleFlag(kFlagLoaded);
}

// ---------------------------------------------------------------------------------------------------------
// LandXML output

void SourceDataQV::toXml(FStream& out) const {
  out.write("<SourceData>");
  out.write("</SourceData>\n");
}

void Definition::toXml(FStream& out) const {
  WriteStartTag(out, "Definition");
  out.write("\n");
  if (pnts_) {
    std::vector<const LXP*> ordered;
    ordered.reserve(pnts_->points.size());
    for (const auto& entry : pnts_->points) ordered.push_back(&entry.second);
    std::sort(ordered.begin(), ordered.end(), [](const LXP* a, const LXP* b) { return a->id < b->id; });
    out.write("<Pnts>\n");
    for (const LXP* p : ordered) {
      out.write(Sprintf("<P id=\"%u\">", p->id));
      out.write(WriteDouble(p->northing));
      out.write(" ");
      out.write(WriteDouble(p->easting));
      if (IsDefined(p->elevation)) {
        out.write(" ");
        out.write(WriteDouble(p->elevation));
      }
      out.write("</P>\n");
    }
    out.write("</Pnts>\n");
  }
  for (const auto& entry : faces_) {
    if (!entry.value) continue;
    out.write("<Faces");
    if (entry.value->attributes().Has(Faces::kName)) {
      out.write(" name=\"");
      out.writeEscaped(entry.value->attributes().Text(Faces::kName));
      out.write("\"");
    }
    out.write(">\n");
    for (const Face& face : entry.value->Flist) {
      if (face.count < 3) continue;
      out.write("<F>");
      for (int i = 0; i < face.count; ++i) {
        if (i > 0) out.write(" ");
        out.write(Sprintf("%u", face.vertices[static_cast<std::size_t>(i)]));
      }
      out.write("</F>\n");
    }
    out.write("</Faces>\n");
  }
  WriteEndTag(out, "Definition");
}

void SurfaceQV::toXml(FStream& out) const {
  // Surfaces from surface files and the project's own surface live elsewhere: only a design's are written.
  if (sourceKind != SurfaceSource::Definition) return;
  WriteStartTag(out, "Surface");
  out.write("\n");
  if (sourceData) sourceData->toXml(out);
  if (getDefinition()) getDefinition()->toXml(out);
  WriteFeatures(out, Features());
  WriteEndTag(out, "Surface");
}

void Surfaces::toXml(FStream& out) const {
  WriteStartTag(out, "Surfaces");
  out.write("\n");
  surfaces_.toXml(out);
  WriteFeatures(out, features_);
  WriteEndTag(out, "Surfaces");
}

}  // namespace lx
