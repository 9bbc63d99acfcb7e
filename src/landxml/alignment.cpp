#include "landxml/alignment.h"

#include "landxml/enumerations.h"
#include "landxml/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace lx {

namespace {

constexpr AttributeSpec kStaEquationAttributes[] = {
    {"staAhead", AttributeType::Double},
    {"staBack", AttributeType::Double},
    {"staInternal", AttributeType::Double},
    {"desc", AttributeType::Text},
};
constexpr AttributeSpec kAlignmentAttributes[] = {
    {"name", AttributeType::Text},       {"length", AttributeType::Double},
    {"staStart", AttributeType::Double}, {"desc", AttributeType::Text},
    {"oID", AttributeType::Text},        {"state", AttributeType::Enumeration, &EnumStateType},
};
constexpr AttributeSpec kAlignmentsAttributes[] = {
    {"desc", AttributeType::Text},
    {"name", AttributeType::Text},
    {"state", AttributeType::Enumeration, &EnumStateType},
};

using DeletionListeners = std::vector<std::pair<const void*, std::function<void(const AlignmentQV*)>>>;

DeletionListeners& DeletionListener() {
  static DeletionListeners listeners;
  return listeners;
}

std::function<void(const AlignmentQV*)>& ReadListener() {
  static std::function<void(const AlignmentQV*)> listener;
  return listener;
}

}  // namespace

const AttributeTable StaEquation::kTable{nullptr, kStaEquationAttributes};
const AttributeTable Alignment::kTable{nullptr, kAlignmentAttributes};
const AttributeTable Alignments::kTable{nullptr, kAlignmentsAttributes};

void StaEquation::toXml(FStream& out) const {
  WriteStartTag(out, "StaEquation");
  WriteEndTag(out, "StaEquation");
}

// ---------------------------------------------------------------------------------------------------------
// Alignment: stations and distances

Alignment::Alignment(Object* parent) : Object(parent, ElementKind::Alignment) {}

Alignment::~Alignment() = default;

void Alignment::setStart(std::unique_ptr<Start> start) {
  start_ = std::move(start);
  if (start_) start_->setParent(this);
}

std::vector<Alignment::Stretch> Alignment::Stretches() const {
  const double staStart = hasValue_StaStart() ? getStaStart() : 0.0;
  std::vector<Stretch> stretches{{staStart, staStart, std::numeric_limits<double>::infinity()}};
  for (const auto& equation : equations_) {
    if (!equation || !equation->hasValue_StaAhead()) continue;
    Stretch& last = stretches.back();
    // The internal station of an equation is where the stretch before it reaches its back station.
    double internal = kUndefined;
    if (equation->hasValue_StaInternal())
      internal = equation->getStaInternal();
    else if (equation->hasValue_StaBack())
      internal = last.internalStart + (equation->getStaBack() - last.stationStart);
    if (IsUndefined(internal) || internal < last.internalStart) continue;
    last.internalEnd = internal;
    stretches.push_back({internal, equation->getStaAhead(), std::numeric_limits<double>::infinity()});
  }
  return stretches;
}

double Alignment::DistanceToStation(double distance) const {
  if (IsUndefined(distance)) return kUndefined;
  const double staStart = hasValue_StaStart() ? getStaStart() : 0.0;
  const double internal = staStart + distance;
  const std::vector<Stretch> stretches = Stretches();
  const Stretch* holding = &stretches.front();
  for (const Stretch& stretch : stretches)
    if (internal >= stretch.internalStart) holding = &stretch;
  return holding->stationStart + (internal - holding->internalStart);
}

double Alignment::StationToDistance(double station) const {
  if (IsUndefined(station)) return kUndefined;
  const double staStart = hasValue_StaStart() ? getStaStart() : 0.0;
  const std::vector<Stretch> stretches = Stretches();
  for (const Stretch& stretch : stretches) {
    const double first = stretch.stationStart;
    const double last = stretch.stationStart + (stretch.internalEnd - stretch.internalStart);
    if (station >= first && station <= last) return stretch.internalStart + (station - first) - staStart;
  }
  // Before the first stretch and beyond the last the stationing runs on; a station in a gap between two
  // stretches is taken at the nearer end of one of them.
  const Stretch& front = stretches.front();
  if (station < front.stationStart) return front.internalStart + (station - front.stationStart) - staStart;
  double bestGap = std::numeric_limits<double>::infinity();
  double bestInternal = front.internalStart;
  for (const Stretch& stretch : stretches) {
    const double last = stretch.stationStart + (stretch.internalEnd - stretch.internalStart);
    if (station > last && station - last < bestGap) {
      bestGap = station - last;
      bestInternal = stretch.internalEnd;
    }
    if (station < stretch.stationStart && stretch.stationStart - station < bestGap) {
      bestGap = stretch.stationStart - station;
      bestInternal = stretch.internalStart;
    }
  }
  return bestInternal - staStart;
}

// ---------------------------------------------------------------------------------------------------------
// ElementIndex

ElementIndex::ElementIndex(const CoordGeom& geometry) : geometry_(&geometry), revision_(ModelRevision()) {
  double s = 0;
  for (const auto& element : geometry.GeomList()) {
    if (!element) continue;
    const double length = element->getLength();
    entries_.push_back({element.get(), s, length, element->Shape()});
    if (!(length >= 0)) ordered_ = false;
    s += length;
  }
}

const ElementIndex::Entry* ElementIndex::Holding(double distance, int strict) const {
  if (entries_.empty() || std::isnan(distance)) return nullptr;
  const std::size_t count = entries_.size();
  // The road's two ends are its own within a millimetre: lengths worked out from a file's rounded
  // coordinates, or summed in floating point, miss a station typed at the end by a hair.
  constexpr double kEndSlack = 1e-3;
  const double roadStart = entries_.front().start;
  const double roadEnd = entries_.back().start + entries_.back().length;
  if (strict != 0 && distance < roadStart && distance >= roadStart - kEndSlack) return &entries_.front();
  if (strict != 0 && distance > roadEnd && distance <= roadEnd + kEndSlack) return &entries_.back();
  if (!ordered_) {
    for (std::size_t i = 0; i < count; ++i) {
      const Entry& entry = entries_[i];
      bool holds = entry.start <= distance && distance <= entry.start + entry.length;
      if (!holds && strict == 0)
        holds = (i == 0 && distance <= entry.start + entry.length) || (i == count - 1 && distance >= entry.start);
      if (holds) return &entry;
    }
    return nullptr;
  }
  // The ends increase, so the first element that ends at or beyond the distance is the first that holds
  // it; before the first element only the first, extended, can, and beyond the last only the last.
  const auto first = std::partition_point(entries_.begin(), entries_.end(),
                                          [&](const Entry& entry) { return entry.start + entry.length < distance; });
  if (first == entries_.end()) return strict == 0 ? &entries_.back() : nullptr;
  if (first->start <= distance || (strict == 0 && first == entries_.begin())) return &*first;
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// AlignmentQV

AlignmentQV::AlignmentQV(Object* parent)
    : Alignment(parent),
      crossSects_(std::make_unique<CrossSectsQV>(this)),
      profiles_(std::make_unique<ProfileCollection>(this)),
      coordGeoms_(std::make_unique<CoordGeomCollectionQV>(this, ElementKind::CoordgeomCollection)) {
  setKind(ElementKind::Alignment);
}

AlignmentQV::~AlignmentQV() {
  roadProfile = nullptr;
  roadTemplate = nullptr;
  roadSurface = nullptr;
  crossSects_.reset();
  profiles_.reset();
  coordGeoms_.reset();
  for (const auto& [owner, listener] : DeletionListeners(DeletionListener())) listener(this);
}

void AlignmentQV::SetDeletionListener(const void* owner, std::function<void(const AlignmentQV*)> listener) {
  DeletionListeners& listeners = DeletionListener();
  std::erase_if(listeners, [owner](const auto& entry) { return entry.first == owner; });
  if (listener) listeners.emplace_back(owner, std::move(listener));
}

void AlignmentQV::SetReadListener(std::function<void(const AlignmentQV*)> listener) {
  ReadListener() = std::move(listener);
}

const CoordGeomQV* AlignmentQV::FirstCoordGeom() const { return coordGeoms_ ? coordGeoms_->GetHead() : nullptr; }

const ElementIndex* AlignmentQV::Index() const {
  const CoordGeomQV* geometry = FirstCoordGeom();
  if (!geometry) return nullptr;
  if (!index_ || !index_->Holds(geometry)) index_ = std::make_unique<ElementIndex>(*geometry);
  return index_.get();
}

AlignmentQV* AlignmentQV::InitNew(std::unique_ptr<AlignmentQV> alignment, Alignments& group, const QString& name) {
  AlignmentQV* stored = alignment.get();
  stored->setParent(&group);
  group.GetAlignments()->SetAt(name, std::move(alignment));
  group.GetAlignments()->setFlag(kFlagLoaded);
  stored->setName(name);
  stored->coordGeoms_->AddTail(std::make_unique<CoordGeomQV>(stored->coordGeoms_.get()));
  stored->coordGeoms_->setFlag(kFlagLoaded | kFlagSegment);
  return stored;
}

CoordGeomType* AlignmentQV::GetElement(int index) const {
  const CoordGeomQV* geometry = FirstCoordGeom();
  return geometry ? geometry->GeomList().GetAt(index) : nullptr;
}

double AlignmentQV::StationOfElement(int n) const {
  const CoordGeomQV* geometry = FirstCoordGeom();
  if (!geometry || n < 1 || n > geometry->GeomList().GetCount()) return kUndefined;
  double sum = 0;
  for (int i = 0; i < n - 1; ++i)
    if (const CoordGeomType* element = geometry->GeomList().GetAt(i)) sum += element->getLength();
  return DistanceToStation(sum);
}

int AlignmentQV::ElementIndexAtStation(double station) const {
  const CoordGeomQV* geometry = FirstCoordGeom();
  if (!geometry || geometry->GeomList().IsEmpty()) return -1;
  const double d = StationToDistance(station);
  if (IsUndefined(d)) return -1;
  if (d < 0.0001) return 0;
  double sum = 0;
  for (int i = 0; i < geometry->GeomList().GetCount(); ++i) {
    const CoordGeomType* element = geometry->GeomList().GetAt(i);
    const double length = element ? element->getLength() : 0.0;
    if (d > sum && d <= sum + length + 0.001) return i;
    sum += length + 0.001;
  }
  return -1;
}

int AlignmentQV::HasResolvableStart() const {
  if (!hasValue_StaStart() || !getStart()) return 0;
  const Start* start = getStart();
  if (start->hasValue_PntRef()) {
    const PointType* point = FindPointByName(start->getPntRef());
    return point ? 1 : 0;
  }
  return start->HasPlanPosition() ? 1 : 0;
}

int AlignmentQV::PointAtStation(Pnt& out, double station, double offset, int strict) const {
  const ElementIndex* index = Index();
  if (!index || IsUndefined(station) || !std::isfinite(offset)) return 0;
  const double d = StationToDistance(station);
  const ElementIndex::Entry* holding = index->Holding(d, strict);
  return holding ? holding->element->getPntAtDistanceOffset(out, d - holding->start, offset) : 0;
}

int AlignmentQV::StationOffsetOfPoint(double* station, double* offset, const Pnt& point, int strict,
                                      const double* hint) const {
  const ElementIndex* index = Index();
  if (!index) return 0;
  const auto& entries = index->Entries();
  const std::size_t count = entries.size();
  bool found = false;
  double bestDistance = kUndefined, bestOffset = kUndefined, bestHint = kUndefined;
  for (std::size_t i = 0; i < count; ++i) {
    const ElementIndex::Entry& entry = entries[i];
    const CoordGeomType* element = entry.element;
    const double length = entry.length;
    // An element on which the point has no foot offers nothing, and once an element has offered an
    // offset, one that lies farther from the point than that can't offer a smaller one: neither is asked.
    // The first and the last may be extended and are always asked.
    constexpr double kMargin = 1e-3;
    const bool inner = i != 0 && i + 1 != count;
    if (inner && entry.shape.FootClearlyOff(point.easting, point.northing, kMargin)) continue;
    if (found && inner && entry.shape.start.IsDefined()) {
      const double reach = std::max(entry.shape.reach, length) + std::abs(bestOffset) + kMargin;
      const double dn = point.northing - entry.shape.start.northing, de = point.easting - entry.shape.start.easting;
      if (dn * dn + de * de > reach * reach) continue;
    }
    double along = 0, off = 0;
    const int answer =
        point.IsDefined() ? element->DistanceOffsetAtPnt(entry.shape, &along, &off, point.easting, point.northing) : 0;
    // A micrometre of slack keeps the ends of an element its own against rounding in the file's coordinates.
    constexpr double kSlack = 1e-6;
    bool candidate = answer == 1 && -kSlack <= along && along <= length + kSlack;
    if (answer == 1 && !candidate && strict == 0 && element->kind() == ElementKind::Line)
      candidate = (i == 0 && along <= length) || (i == count - 1 && along >= 0);
    if (candidate) {
      bool take = !found || std::abs(off) < std::abs(bestOffset);
      double h = kUndefined;
      if (hint) h = std::abs(*hint - DistanceToStation(entry.start + along));
      if (take && hint && found) take = h - bestHint < 1e-6;
      if (take) {
        found = true;
        bestDistance = entry.start + along;
        bestOffset = off;
        if (hint) bestHint = h;
      }
    }
  }
  if (!found) {
    if (station) *station = kUndefined;
    if (offset) *offset = kUndefined;
    return 0;
  }
  if (station) *station = DistanceToStation(bestDistance);
  if (offset) *offset = bestOffset;
  return 1;
}

int AlignmentQV::CollectSurfaceLabels(QStringList& labels) const {
  if (!crossSects_) return 0;
  for (const auto& section : crossSects_->GetSections())
    for (const auto& surface : *section->GetSurfaces())
      if (!labels.contains(surface->Label())) labels.append(surface->Label());
  return static_cast<int>(labels.size());
}

std::vector<std::pair<double, CrossSectSurfQV*>> AlignmentQV::FillCrossSectStations(const QString& label) const {
  std::vector<std::pair<double, CrossSectSurfQV*>> stations;
  for (const auto& section : crossSects_->GetSections()) {
    for (const auto& surface : *section->GetSurfaces())
      if (label.isEmpty() || surface->Label() == label) {
        stations.emplace_back(section->getSta(), surface.get());
        break;
      }
  }
  return stations;
}

double AlignmentQV::NormalAzimuthAt(double station) const {
  Pnt onLine, offLine;
  if (!PointAtStation(onLine, station, 0, 0) || !PointAtStation(offLine, station, 10.0, 0)) return kUndefined;
  return azm(onLine, offLine);
}

int AlignmentQV::IntersectRay(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const {
  const CoordGeomQV* geometry = FirstCoordGeom();
  if (!geometry) return 0;
  for (const auto& element : geometry->GeomList()) {
    if (!element || element->kind() == ElementKind::Chain) continue;
    const int result = element->getIntersect(from, azimuth, first, second);
    if (result > 0) return result;
  }
  return 0;
}

int AlignmentQV::RejoinFrom(const CoordGeomType* element, double angle, int include, int mode) {
  CoordGeomQV* geometry = coordGeoms_ ? coordGeoms_->GetHead() : nullptr;
  return geometry ? RejoinFrom(*geometry, element, angle, include, mode) : 0;
}

int AlignmentQV::RejoinFrom(CoordGeom& geometry, const CoordGeomType* element, double angle, int include, int mode,
                            int end) {
  return RejoinFrom(geometry, geometry.GeomList().IndexOf(element), angle, include, mode, end);
}

int AlignmentQV::RejoinFrom(CoordGeom& geometry, int index, double angle, int include, int mode, int end) {
  auto& list = geometry.GeomList();
  if (index < 0 || index >= list.GetCount()) return 0;
  const CoordGeomType* previous = index > 0 ? list.GetAt(index - 1) : nullptr;
  std::unique_ptr<End> join;
  auto takeEnd = [&](const CoordGeomType* from) {
    join.reset();
    if (!from) return;
    const Pnt end = from->PositionOf(from->getEnd());
    if (!end.IsDefined()) return;
    join = std::make_unique<End>();
    join->setCoordinates(end.northing, end.easting, end.elevation);
  };
  takeEnd(previous);
  for (int i = include ? index : index + 1; i < std::min(list.GetCount(), end); ++i) {
    CoordGeomType* current = list.GetAt(i);
    if (!current) continue;
    if (i != index || include) {
      if (current->kind() == ElementKind::Spiral || current->kind() == ElementKind::Curve ||
          current->kind() == ElementKind::Line) {
        current->UpdateStart(join.get(), current->getDirStart() + angle, mode);
      }
    }
    takeEnd(current);
  }
  return 1;
}

int AlignmentQV::CloseGeometryGaps(bool showReport, const GapClosingSettings& settings) {
  CoordGeomQV* geometry = coordGeoms_ ? coordGeoms_->GetHead() : nullptr;
  return geometry ? CloseGeometryGaps(*geometry, showReport, settings) : 0;
}

int AlignmentQV::CloseGeometryGaps(CoordGeom& geometry, bool showReport, const GapClosingSettings& settings) {
  if (!settings.forceTangential) return 0;
  GapClosing walk(*this, settings);
  auto& list = geometry.GeomList();
  for (int i = 0; i < list.GetCount(); ++i) {
    CoordGeomType* element = list.GetAt(i);
    if (!element) continue;
    walk.Visit(*element, [&](double difference) {
      return RejoinFrom(geometry, i, difference, 1, 1, std::numeric_limits<int>::max()) != 0;
    });
  }
  return walk.Finish(showReport);
}

// ---------------------------------------------------------------------------------------------------------
// GapClosing

GapClosing::GapClosing(const AlignmentQV& alignment, const GapClosingSettings& settings)
    : alignment_(alignment),
      settings_(settings),
      running_(alignment.hasValue_StaStart() ? alignment.getStaStart() : 0.0),
      previousEndDirection_(kUndefined),
      start_(alignment.getStart()) {}

void GapClosing::ResumeAfter(const CoordGeomType* previous, double station) {
  running_ = station;
  previous_ = previous;
  afterChain_ = previous && previous->kind() == ElementKind::Chain;
  previousEndDirection_ = previous && !afterChain_ ? previous->getDirEnd() : kUndefined;
  if (previous) start_ = nullptr;
}

void GapClosing::Visit(CoordGeomType& element, const Rejoin& rejoin) {
  const ElementKind kind = element.kind();
  if (kind == ElementKind::Chain) {
    // A chain keeps its place and its points; the stations after it still count its length, and the
    // element after it is neither turned nor moved to the alignment's start.
    running_ += element.getLength();
    previous_ = &element;
    afterChain_ = true;
    previousEndDirection_ = kUndefined;
    return;
  }
  if (kind != ElementKind::Spiral && kind != ElementKind::Curve && kind != ElementKind::Line) return;
  const bool isLine = kind == ElementKind::Line;
  if (previous_ && !afterChain_) {
    const bool compare = !isLine || previous_->kind() != ElementKind::Line;
    if (compare && IsDefined(previousEndDirection_)) {
      const double difference = difazm(element.getDirStart(), previousEndDirection_);
      if (IsDefined(difference) && std::abs(difference) > 1e-6) {
        const double stationBefore = element.hasValue_StaStart() ? element.getStaStart() : running_;
        if (rejoin(difference)) {
          ++changes_;
          const Text& line = kind == ElementKind::Spiral  ? text::SpiralRejoined
                             : kind == ElementKind::Curve ? text::CurveRejoined
                                                          : text::LineRejoined;
          report_ += CLoadStr(line) +
                     (settings_.formatStation ? settings_.formatStation(stationBefore)
                                              : QString::fromStdString(Sprintf("%.3f", stationBefore))) +
                     "\r\n";
        }
      }
    }
  } else if (!previous_ && start_) {
    element.UpdateStart(start_, 0.0, 0);
    start_ = nullptr;
  }
  afterChain_ = false;
  element.setStaStart(running_);
  running_ += element.getLength();
  previousEndDirection_ = element.getDirEnd();
  previous_ = &element;
}

int GapClosing::Finish(bool showReport) const {
  if (changes_ > 0 && showReport && !settings_.quiet && settings_.prompt) {
    settings_.prompt->Tell(PromptKind::Information,
                           QSprintf(text::GapsClosed, alignment_.getName()) + "\r\n\r\n" + report_,
                           CLoadStr(text::GapsClosedTitle));
  }
  return changes_ > 0 ? 1 : 0;
}

void AlignmentQV::OnEndElement(std::string_view) {
  if (hasFlag(kFlagReading)) setFlag(kFlagLoaded);
  if (hasFlag(kFlagDrawn)) setFlag(kFlagSegment);
  if (ReadListener()) ReadListener()(this);
}

void AlignmentQV::toXml(FStream& out) const {
  WriteStartTag(out, "Alignment");
  out.write("\n");
  if (getStart()) getStart()->toXml(out);
  if (coordGeoms_) coordGeoms_->toXml(out);
  for (const auto& equation : staequation())
    if (equation) equation->toXml(out);
  if (profiles_) profiles_->toXml(out);
  if (crossSects_) crossSects_->toXml(out);
  WriteFeatures(out, features_);
  WriteEndTag(out, "Alignment");
}

// ---------------------------------------------------------------------------------------------------------
// Alignments

Alignments::Alignments(Object* parent) : Object(parent, ElementKind::Alignments), alignments_(this) { setFlags(0x805); }

void Alignments::OnEndElement(std::string_view) {
  if (hasFlag(kFlagReading)) setFlag(kFlagLoaded);
  if (hasFlag(kFlagDrawn)) setFlag(kFlagSegment);
}

void Alignments::toXml(FStream& out) const {
  WriteStartTag(out, "Alignments");
  out.write("\n");
  alignments_.toXml(out);
  WriteFeatures(out, features_);
  WriteEndTag(out, "Alignments");
}

void Alignments::getHUDInfo(QString& text) const { text += getName(); }

int AlignmentsCollectionQV::GetAlignmentCount() const {
  int count = 0;
  for (const auto& entry : *this)
    if (entry.value) count += entry.value->GetAlignments()->GetCount();
  return count;
}

}  // namespace lx
