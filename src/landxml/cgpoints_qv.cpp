#include "landxml/cgpoints_qv.h"

#include "landxml/enumerations.h"
#include "landxml/point_texts.h"

#include "platform/base/format.h"
#include "platform/base/progress.h"
#include "platform/base/undefined.h"
#include "platform/base/user_prompt.h"

#include <QFileInfo>

#include <algorithm>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace lx {

/// Points by plan cell. A cell is ten times the coincidence tolerance wide, so that every point within the
/// tolerance of a position lies in the position's cell or one of its eight neighbours. Positions too large
/// or not finite share one cell of their own. Each point also keeps its place in the collection order,
/// which settles ties as the plain search through the collection would. The points with a plan position
/// are also held in a tree of plan positions, which answers the nearest point at any spacing of points.
struct CgPointsQV::CoincidenceIndex {
  static constexpr double kCell = 10 * kCoincidenceTolerance;
  static constexpr double kLargest = 1e13;
  static constexpr std::int64_t kOutside = std::numeric_limits<std::int64_t>::min();

  struct Cell {
    std::int64_t north = 0, east = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
  };
  struct CellHash {
    std::size_t operator()(const Cell& cell) const {
      return std::hash<std::int64_t>()(cell.north * 0x9E3779B97F4A7C15LL ^ cell.east);
    }
  };

  using PlanPosition = boost::geometry::model::point<double, 2, boost::geometry::cs::cartesian>;
  using PlanEntry = std::pair<PlanPosition, const CgPointQV*>;

  std::unordered_map<Cell, std::vector<const CgPointQV*>, CellHash> cells;
  std::unordered_map<const CgPointQV*, std::uint64_t> order;
  boost::geometry::index::rtree<PlanEntry, boost::geometry::index::rstar<16>> plan;
  std::uint64_t next = 0;

  static bool Inside(double value) { return std::isfinite(value) && std::abs(value) < kLargest; }
  /// Undefined and unusable positions stay out of the tree: they are nobody's nearest point.
  static bool InPlan(double northing, double easting) {
    return Inside(northing) && Inside(easting) && IsDefined(northing) && IsDefined(easting);
  }
  void AddToPlan(const CgPointQV* point, double northing, double easting) {
    if (InPlan(northing, easting)) plan.insert({PlanPosition(northing, easting), point});
  }
  void RemoveFromPlan(const CgPointQV* point, double northing, double easting) {
    if (InPlan(northing, easting)) plan.remove(PlanEntry{PlanPosition(northing, easting), point});
  }
  static Cell CellOf(double northing, double easting) {
    if (!Inside(northing) || !Inside(easting)) return {kOutside, kOutside};
    return {static_cast<std::int64_t>(std::floor(northing / kCell)),
            static_cast<std::int64_t>(std::floor(easting / kCell))};
  }
  void Add(const CgPointQV* point, std::uint64_t place) {
    order[point] = place;
    cells[CellOf(point->getNorthing(), point->getEasting())].push_back(point);
    AddToPlan(point, point->getNorthing(), point->getEasting());
  }
  /// All the points at once, in collection order; the tree is packed in one go.
  void Build(const CgPointCollectionQV& points) {
    std::vector<PlanEntry> entries;
    entries.reserve(static_cast<std::size_t>(points.GetCount()));
    for (const auto& entry : points) {
      const CgPointQV* point = entry.value.get();
      order[point] = next++;
      cells[CellOf(point->getNorthing(), point->getEasting())].push_back(point);
      if (InPlan(point->getNorthing(), point->getEasting()))
        entries.push_back({PlanPosition(point->getNorthing(), point->getEasting()), point});
    }
    plan = decltype(plan)(entries.begin(), entries.end());
  }
  void RemoveFrom(const Cell& cell, const CgPointQV* point) {
    const auto found = cells.find(cell);
    if (found == cells.end()) return;
    std::erase(found->second, point);
    if (found->second.empty()) cells.erase(found);
  }
  void Remove(const CgPointQV* point) {
    if (order.erase(point) == 0) return;
    RemoveFrom(CellOf(point->getNorthing(), point->getEasting()), point);
    RemoveFromPlan(point, point->getNorthing(), point->getEasting());
  }
};

CgPointsQV::CgPointsQV(Object* parent, IUserPrompt* prompt, IPointDrawer* drawer)
    : CgPoints(parent),
      m_table(prompt),
      m_prompt(prompt),
      m_drawer(drawer),
      m_now([second = qint64(-1), local = QDateTime()]() mutable {
        // Stamps are to the second; the local time (a time-zone lookup) is taken once per second.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now / 1000 != second) {
          second = now / 1000;
          local = QDateTime::fromMSecsSinceEpoch(now);
        }
        return local;
      }) {}

CgPointsQV::~CgPointsQV() {
  DeleteAllMarkers();
  TakeAll();
  m_table.DBClose();
}

void CgPointsQV::Put(const QString& name, std::unique_ptr<CgPointQV> point) {
  const CgPointQV* added = point.get();
  std::unique_ptr<CgPointQV> displaced = m_points.SetAt(name, std::move(point));
  if (!m_index) return;
  // A point put in place of another takes its place in the order; a new name goes to the end.
  std::uint64_t place = m_index->next;
  if (displaced) {
    if (const auto found = m_index->order.find(displaced.get()); found != m_index->order.end()) place = found->second;
    m_index->Remove(displaced.get());
  } else {
    ++m_index->next;
  }
  if (added) m_index->Add(added, place);
}

std::unique_ptr<CgPointQV> CgPointsQV::Take(const QString& name) {
  std::unique_ptr<CgPointQV> taken = m_points.RemoveKey(name);
  if (m_index && taken) m_index->Remove(taken.get());
  return taken;
}

void CgPointsQV::DeleteAllMarkers() {
  if (!m_drawer) return;
  std::vector<CgPointQV*> points;
  points.reserve(static_cast<std::size_t>(m_points.GetCount()));
  for (auto& entry : m_points) points.push_back(entry.value.get());
  m_drawer->DeleteMarkers(points);
}

void CgPointsQV::TakeAll() {
  m_index.reset();
  m_points.RemoveAll();
}

void CgPointsQV::AddPoint(const QString& name, std::unique_ptr<CgPointQV> point) { Put(name, std::move(point)); }

void CgPointsQV::PointMoved(const CgPointQV& point, double oldNorthing, double oldEasting) {
  if (!m_index || !m_index->order.contains(&point)) return;
  m_index->RemoveFrom(CoincidenceIndex::CellOf(oldNorthing, oldEasting), &point);
  m_index->cells[CoincidenceIndex::CellOf(point.getNorthing(), point.getEasting())].push_back(&point);
  m_index->RemoveFromPlan(&point, oldNorthing, oldEasting);
  m_index->AddToPlan(&point, point.getNorthing(), point.getEasting());
}

void CgPointsQV::DrawMarker(CgPointQV& point) {
  if (m_drawer) m_drawer->DrawPoint(point);
}

int CgPointsQV::OpenTable(const QString& path) {
  m_path = path;
  setFlag(kFlagLoaded);
  m_attached = true;
  m_table.DBClose();
  // A table that exists is never created anew: a locked or damaged file keeps the day's points.
  if (QFileInfo::exists(path))
    m_tableOpen = m_table.DBOpen(path) == 1;
  else
    m_tableOpen = m_table.DBCreate(path) == 1;
  if (m_tableOpen) {
    // Names that occur twice are told about now; the first record of a name is the point.
    if (m_table.HasDuplicateNames() && m_prompt)
      m_prompt->Tell(PromptKind::Warning, CLoadStr(text::DuplicateNames), CLoadStr(text::DuplicateNamesTitle));
    return 1;
  }
  if (m_prompt)
    m_prompt->Tell(PromptKind::Error, CLoadStr(text::TableNotOpened) + "\n" + m_table.LastError(),
                   CLoadStr(text::TableNotOpenedTitle));
  return 0;
}

int CgPointsQV::LoadFromTable(IProgress* progress, const std::function<void()>& checkMemory) {
  if (!m_attached || !m_tableOpen) return 0;
  const int count = m_table.RecCount();
  if (count == 0) return 1;
  if (progress) progress->SetText(QSprintf(text::LoadingPoints, count));
  m_points.Reserve(m_points.GetCount() + count);
  // Each point joins the collection once the next record has been made into a point: the part of the name
  // index that it goes into is read meanwhile, rather than waited for.
  std::unique_ptr<CgPointQV> made;
  const auto add = [this](std::unique_ptr<CgPointQV> point) {
    CgPointQV* kept = point.get();
    Put(kept->getName(), std::move(point));
    DrawMarker(*kept);
  };
  int done = 0;
  int shown = 0;
  for (int ok = m_table.RecFirst(); ok; ok = m_table.RecNext()) {
    auto point = std::make_unique<CgPointQV>(this);
    m_table.RecordToPoint(*point);
    // Points stored with a description only take it as their code.
    if (!point->hasValue_Code() || point->getCode().isEmpty()) point->setCode(point->getDesc());
    m_points.Prefetch(point->getName());
    if (made) add(std::move(made));
    made = std::move(point);
    const int percent = static_cast<int>(100LL * ++done / count);
    if (percent - shown > 4) {
      shown = percent;
      // The loading goes on whatever the check says; it only warns.
      if (checkMemory) checkMemory();
      if (progress) progress->SetFraction(percent / 100.0);
    }
  }
  if (made) add(std::move(made));
  if (progress) progress->SetFraction(1.0);
  return 1;
}

QString CgPointsQV::MakeTimeStamp() const {
  const QDateTime now = m_now();
  const QDate date = now.date();
  const QTime time = now.time();
  // Points stored within one second share the text, which is made once.
  thread_local qint64 lastSecond = -1;
  thread_local QString lastText;
  const qint64 second = date.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000;
  if (second != lastSecond) {
    lastText = QString::fromStdString(Sprintf("%04d-%02d-%02dT%02d:%02d:%02d", date.year(), date.month(), date.day(),
                                              time.hour(), time.minute(), time.second()));
    lastSecond = second;
  }
  return lastText;
}

CgPointQV* CgPointsQV::Find(const QString& name) const {
  CgPointQV* point = nullptr;
  return m_points.Lookup(name, point) ? point : nullptr;
}

int CgPointsQV::StorePointRecord(std::unique_ptr<CgPointQV> point) {
  if (!point) return 0;
  CgPointQV* raw = point.get();
  const CgPointQV* held = Find(raw->getName());
  if (held == raw) {
    point.release();
    return StorePointRecord(raw);
  }
  if (!m_attached || !m_tableOpen || raw->getName().isEmpty() || held) return 0;
  raw->setParent(this);
  raw->setTimeStamp(MakeTimeStamp());
  if (m_table.RecAdd(*raw, m_autoFlush == 1) != 1) return 0;
  if (m_table.HoldsWrites()) m_heldNew << raw->getName();
  Put(raw->getName(), std::move(point));
  DrawMarker(*raw);
  return 1;
}

int CgPointsQV::StorePointRecord(CgPointQV* point) {
  if (!point || !m_attached || !m_tableOpen) return 0;
  if (Find(point->getName()) != point) return 0;
  if (!m_table.RecFind(point->getName())) return 0;
  if (m_table.RecUpdate(*point, m_autoFlush == 1) != 1) return 0;
  if (m_table.HoldsWrites()) m_heldRewritten.insert(point->getName());
  DrawMarker(*point);
  return 1;
}

int CgPointsQV::UpdatePointRecord(CgPointQV* point) {
  if (!point || !m_attached || !m_tableOpen) return 0;
  if (!m_table.RecFind(point->getName())) return 0;
  if (m_table.RecUpdate(*point, m_autoFlush == 1) == 1) {
    if (m_table.HoldsWrites()) m_heldRewritten.insert(point->getName());
    return 1;
  }
  if (m_prompt)
    m_prompt->Tell(PromptKind::Error, "\"" + getName() + CLoadStr(text::RecordNotUpdated),
                   CLoadStr(text::RecordNotUpdatedTitle));
  m_table.RecFirst();
  return 0;
}

int CgPointsQV::RenamePointRecord(CgPointQV* point, const QString& name) {
  if (!point || !m_attached || !m_tableOpen) return 0;
  const QString old = point->getName();
  if (!m_table.RecFind(old)) return 0;
  point->setName(name);
  if (m_table.RecUpdate(*point, m_autoFlush == 1) == 1) return 1;
  // The record keeps the old name; so does the point.
  point->setName(old);
  if (m_table.RecFind(old)) m_table.RecUpdate(*point, m_autoFlush == 1);
  return 0;
}

void CgPointsQV::Rekey(CgPointQV* point, const QString& oldName) {
  if (m_points.Lookup(oldName) != point) return;
  Put(point->getName(), Take(oldName));
}

int CgPointsQV::DeletePointRecord(CgPointQV* point) {
  if (!point) return 0;
  const QString name = point->getName();
  // A record the table did not mark deleted keeps its point: the table and the project stay alike.
  if (m_attached && m_tableOpen && m_table.RecFind(name) && m_table.RecDel() != 1) return 0;
  const bool flushed = !m_attached || !m_tableOpen || m_table.DBFlush() == 1;
  if (m_drawer) m_drawer->DeleteMarker(*point);
  // By its name when it is held under it, which is the rule; a search of the whole collection otherwise.
  std::unique_ptr<CgPointQV> held = m_points.Lookup(name) == point ? Take(name) : m_points.RemoveElement(point);
  if (m_index && held) m_index->Remove(held.get());
  return flushed ? 1 : 0;
}

bool CgPointsQV::HoldRecords(bool on) {
  if (!m_attached || !m_tableOpen) return false;
  if (on) return m_table.HoldWrites(true);
  const bool written = WriteHeldRecords();
  m_table.HoldWrites(false);
  return written;
}

bool CgPointsQV::WriteHeldRecords() {
  if (!m_attached || !m_tableOpen) return false;
  if (!m_table.WriteHeld()) {
    DropHeldRecords();
    return false;
  }
  m_heldNew.clear();
  m_heldRewritten.clear();
  return true;
}

void CgPointsQV::DropHeldRecords() {
  if (m_attached && m_tableOpen) m_table.DropHeld();
  // The markers go in one step, then the points by their names.
  std::vector<CgPointQV*> dropped;
  for (const QString& name : std::as_const(m_heldNew)) {
    m_heldRewritten.remove(name);
    if (CgPointQV* point = Find(name)) dropped.push_back(point);
  }
  if (m_drawer) m_drawer->DeleteMarkers(dropped);
  for (const QString& name : std::as_const(m_heldNew))
    if (std::unique_ptr<CgPointQV> held = Take(name); m_index && held) m_index->Remove(held.get());
  for (const QString& name : std::as_const(m_heldRewritten))
    if (CgPointQV* point = Find(name); point && m_table.RecFind(name)) {
      m_table.RecordToPoint(*point);
      DrawMarker(*point);
    }
  m_heldNew.clear();
  m_heldRewritten.clear();
}

void CgPointsQV::SetAutoFlush(int on) {
  m_autoFlush = on ? 1 : 0;
  if (m_autoFlush && m_tableOpen) m_table.DBFlush();
}

void CgPointsQV::EnsureIndex() const {
  // Built anew when points joined or left the collection past the group's functions.
  if (!m_index || m_index->order.size() != static_cast<std::size_t>(m_points.GetCount())) {
    m_index = std::make_unique<CoincidenceIndex>();
    m_index->Build(m_points);
  }
}

int CgPointsQV::FindCoincidentPoint(double easting, double northing, double elevation, Pnt& found) const {
  EnsureIndex();
  const auto coincident = [&](const CgPointQV& point) {
    return std::abs(point.getNorthing() - northing) <= kCoincidenceTolerance &&
           std::abs(point.getEasting() - easting) <= kCoincidenceTolerance &&
           std::abs(point.getElevation() - elevation) <= kCoincidenceTolerance;
  };
  const CgPointQV* best = nullptr;
  std::uint64_t bestPlace = 0;
  const auto search = [&](const CoincidenceIndex::Cell& cell) {
    const auto held = m_index->cells.find(cell);
    if (held == m_index->cells.end()) return;
    for (const CgPointQV* point : held->second) {
      if (!coincident(*point)) continue;
      const std::uint64_t place = m_index->order.at(point);
      if (!best || place < bestPlace) {
        best = point;
        bestPlace = place;
      }
    }
  };
  const CoincidenceIndex::Cell centre = CoincidenceIndex::CellOf(northing, easting);
  if (centre.north == CoincidenceIndex::kOutside) {
    search(centre);
  } else {
    for (std::int64_t dn = -1; dn <= 1; ++dn)
      for (std::int64_t de = -1; de <= 1; ++de) search({centre.north + dn, centre.east + de});
  }
  if (!best) return 0;
  best->FillPnt(&found);
  found.element = best->Id();
  return 1;
}

CgPointQV* CgPointsQV::FindNearestInPlan(double northing, double easting,
                                         const std::function<bool(const CgPointQV&)>& accept) const {
  if (!CoincidenceIndex::InPlan(northing, easting)) return nullptr;
  EnsureIndex();
  const auto& plan = m_index->plan;
  // The tree refuses a search for no points at all.
  if (plan.empty()) return nullptr;
  CgPointQV* best = nullptr;
  double bestDistance = 0;
  std::uint64_t bestPlace = 0;
  // The tree hands the points out by increasing distance; those a hair beyond the best are still read,
  // so that a tie the tree and the plan distance round apart goes to the earlier point all the same.
  const CoincidenceIndex::PlanPosition from(northing, easting);
  for (auto it = plan.qbegin(boost::geometry::index::nearest(from, static_cast<unsigned>(plan.size())));
       it != plan.qend(); ++it) {
    auto* point = const_cast<CgPointQV*>(it->second);
    const double distance = std::hypot(point->getEasting() - easting, point->getNorthing() - northing);
    if (best && distance > bestDistance + 1e-9 * std::max(1.0, bestDistance)) break;
    if (!accept(*point)) continue;
    const std::uint64_t place = m_index->order.at(point);
    if (!best || distance < bestDistance || (distance == bestDistance && place < bestPlace)) {
      best = point;
      bestDistance = distance;
      bestPlace = place;
    }
  }
  return best;
}

void CgPointsQV::VisitInPlan(double minNorthing, double minEasting, double maxNorthing, double maxEasting,
                             const std::function<bool(const CgPointQV&)>& visit) const {
  if (!(minNorthing <= maxNorthing && minEasting <= maxEasting)) return;
  EnsureIndex();
  const auto& plan = m_index->plan;
  const boost::geometry::model::box<CoincidenceIndex::PlanPosition> box(
      CoincidenceIndex::PlanPosition(minNorthing, minEasting), CoincidenceIndex::PlanPosition(maxNorthing, maxEasting));
  // The query hands the points out as it walks the tree, so a caller that has enough ends the walk.
  for (auto it = plan.qbegin(boost::geometry::index::intersects(box)); it != plan.qend(); ++it)
    if (!visit(*it->second)) return;
}

void CgPointsQV::SortInCollectionOrder(std::vector<const CgPointQV*>& points) const {
  EnsureIndex();
  std::vector<std::pair<std::uint64_t, const CgPointQV*>> placed;
  placed.reserve(points.size());
  for (const CgPointQV* point : points) {
    const auto found = m_index->order.find(point);
    placed.emplace_back(found == m_index->order.end() ? std::numeric_limits<std::uint64_t>::max() : found->second,
                        point);
  }
  std::ranges::stable_sort(placed, {}, &std::pair<std::uint64_t, const CgPointQV*>::first);
  for (std::size_t i = 0; i < placed.size(); ++i) points[i] = placed[i].second;
}

CgPointQV* CgPointsQV::FindNearestOther(double tolerance, const CgPoint& point, int mode) const {
  CgPointQV* best = nullptr;
  double bestDistance = 0;
  for (const auto& entry : m_points) {
    CgPointQV* candidate = entry.value.get();
    if (candidate->getName() == point.getName()) continue;
    const double distance = point.Distance(*candidate, mode);
    if (IsUndefined(distance)) continue;
    if (!best || distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best && bestDistance <= tolerance ? best : nullptr;
}

CgPointQV* CgPointsQV::FindPointNear(double tolerance, double northing, double easting, double elevation,
                                     int mode) const {
  CgPoint target;
  target.setCoordinates(northing, easting, elevation);
  return FindNearestOther(tolerance, target, mode);
}

void CgPointsQV::ReadAttributes(Attributes attributes) {
  QString value;
  if (xmlGetAttr(value, "name", attributes)) setName(value);
  if (xmlGetAttr(value, "desc", attributes)) setDesc(value);
  if (xmlGetAttr(value, "code", attributes)) setCode(value);
  if (xmlGetAttr(value, "state", attributes)) {
    const int state = EnumStateType.parseString(value.toStdString());
    if (state >= 0) setState(state);
  }
  if (xmlGetAttr(value, "DTMAttribute", attributes)) {
    const int dtm = EnumDTMAttributeType.parseString(value.toStdString());
    if (dtm >= 0) setDTMAttribute(dtm);
  }
  if (xmlGetAttr(value, "zoneNumber", attributes)) {
    bool ok = false;
    const int zone = value.trimmed().toInt(&ok);
    if (ok && zone > 0) setZoneNumber(zone);
  }
  if (hasFlag(kFlagDrawn) && !hasFlag(kFlagSegment)) setFlag(kFlagSegment);
}

void CgPointsQV::OnEndElement(std::string_view) {
  if (hasFlag(kFlagReading)) setFlag(kFlagLoaded);
}

int CgPointsQV::getCount() const { return m_attached ? m_points.GetCount() : CgPoints::getCount(); }

void CgPointsQV::toXml(FStream& out) const {
  out.write("<CgPoints");
  if (hasValue_Desc()) {
    out.write(" desc=\"");
    out.writeEscaped(getDesc());
    out.write("\"");
  }
  if (hasValue_Name()) {
    out.write(" name=\"");
    out.writeEscaped(getName());
    out.write("\"");
  }
  out.write(">");
  for (const auto& entry : m_points) entry.value->toXml(out);
  WriteFeatures(out, m_features);
  out.write("</CgPoints>\n");
}

void CgPointsQV::CacheUnload() {
  DeleteAllMarkers();
  TakeAll();
  // The group's segment goes from the map with the style segments under it.
  if (m_drawer && segmentKey()) m_drawer->DeleteGroupSegment(*this);
  m_styleSegments.clear();
  setSegmentKey(0);
  toggleFlag(kFlagSegment | kFlagLoaded);
}

void CgPointsQV::ApplyFeatureStyles() {
  for (auto& entry : m_points) DrawMarker(*entry.value);
}

}  // namespace lx
