#include "landxml/cgpoints_qv.h"

#include "landxml/enumerations.h"
#include "landxml/point_texts.h"

#include "platform/base/format.h"
#include "platform/base/progress.h"
#include "platform/base/user_prompt.h"

#include <QFileInfo>

#include <cmath>

namespace lx {

CgPointsQV::CgPointsQV(Object* parent, IUserPrompt* prompt, IPointDrawer* drawer)
    : CgPoints(parent), m_table(prompt), m_prompt(prompt), m_drawer(drawer), m_now([] {
        return QDateTime::currentDateTime();
      }) {}

CgPointsQV::~CgPointsQV() {
  if (m_drawer)
    for (auto& entry : m_points) m_drawer->DeleteMarker(*entry.value);
  m_points.RemoveAll();
  m_table.DBClose();
}

void CgPointsQV::Draw(CgPointQV& point) {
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

int CgPointsQV::LoadFromTable(IProgress* progress) {
  if (!m_attached || !m_tableOpen) return 0;
  const int count = m_table.RecCount();
  if (count == 0) return 1;
  if (progress) progress->SetText(QSprintf(CLoadStr(text::LoadingPoints), count));
  int done = 0;
  int shown = 0;
  for (int ok = m_table.RecFirst(); ok; ok = m_table.RecNext()) {
    auto point = std::make_unique<CgPointQV>(this);
    m_table.RecordToPoint(*point);
    // Points stored with a description only take it as their code.
    if (!point->hasValue_Code() || point->getCode().isEmpty()) point->setCode(point->getDesc());
    const QString name = point->getName();
    CgPointQV* kept = point.get();
    m_points.SetAt(name, std::move(point));
    Draw(*kept);
    const int percent = static_cast<int>(100LL * ++done / count);
    if (progress && percent - shown > 4) {
      shown = percent;
      progress->SetFraction(percent / 100.0);
    }
  }
  if (progress) progress->SetFraction(1.0);
  return 1;
}

QString CgPointsQV::MakeTimeStamp() const {
  const QDateTime now = m_now();
  return now.toString(QStringLiteral("yyyy'-'MM'-'dd")) + 'T' + now.toString(QStringLiteral("HH':'mm':'ss"));
}

CgPointQV* CgPointsQV::Find(const QString& name) const {
  CgPointQV* point = nullptr;
  return m_points.Lookup(name, point) ? point : nullptr;
}

int CgPointsQV::StorePointRecord(std::unique_ptr<CgPointQV> point) {
  if (!point) return 0;
  CgPointQV* raw = point.get();
  if (Find(raw->getName()) == raw) {
    point.release();
    return StorePointRecord(raw);
  }
  if (!m_attached || !m_tableOpen || raw->getName().isEmpty() || Find(raw->getName())) return 0;
  raw->setParent(this);
  raw->setTimeStamp(MakeTimeStamp());
  if (m_table.RecAdd(*raw, m_autoFlush == 1) != 1) return 0;
  m_points.SetAt(raw->getName(), std::move(point));
  Draw(*raw);
  return 1;
}

int CgPointsQV::StorePointRecord(CgPointQV* point) {
  if (!point || !m_attached || !m_tableOpen) return 0;
  if (Find(point->getName()) != point) return 0;
  if (!m_table.RecFind(point->getName())) return 0;
  if (m_table.RecUpdate(*point, m_autoFlush == 1) != 1) return 0;
  Draw(*point);
  return 1;
}

int CgPointsQV::UpdatePointRecord(CgPointQV* point) {
  if (!point || !m_attached || !m_tableOpen) return 0;
  if (!m_table.RecFind(point->getName())) return 0;
  if (m_table.RecUpdate(*point, m_autoFlush == 1) == 1) return 1;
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
  std::unique_ptr<CgPointQV> held = m_points.RemoveKey(oldName);
  if (held.get() != point) {
    if (held) m_points.SetAt(oldName, std::move(held));
    return;
  }
  m_points.SetAt(point->getName(), std::move(held));
}

int CgPointsQV::DeletePointRecord(CgPointQV* point) {
  if (!point) return 0;
  const QString name = point->getName();
  if (m_attached && m_tableOpen && m_table.RecFind(name)) {
    m_table.RecDel();
    m_table.DBFlush();
  }
  if (m_drawer) m_drawer->DeleteMarker(*point);
  // By its name when it is held under it, which is the rule; a search of the whole collection otherwise.
  std::unique_ptr<CgPointQV> held =
      m_points.Lookup(name) == point ? m_points.RemoveKey(name) : m_points.RemoveElement(point);
  return 1;
}

void CgPointsQV::SetAutoFlush(int on) {
  m_autoFlush = on ? 1 : 0;
  if (m_autoFlush && m_tableOpen) m_table.DBFlush();
}

int CgPointsQV::FindCoincidentPoint(double easting, double northing, double elevation, Pnt& found) const {
  for (const auto& entry : m_points) {
    const CgPointQV& point = *entry.value;
    if (std::abs(point.getNorthing() - northing) <= kCoincidenceTolerance &&
        std::abs(point.getEasting() - easting) <= kCoincidenceTolerance &&
        std::abs(point.getElevation() - elevation) <= kCoincidenceTolerance) {
      point.FillPnt(&found);
      found.element = point.Id();
      return 1;
    }
  }
  return 0;
}

CgPointQV* CgPointsQV::FindNearestOther(double tolerance, const CgPoint& point) const {
  CgPointQV* best = nullptr;
  double bestDistance = 0;
  for (const auto& entry : m_points) {
    CgPointQV* candidate = entry.value.get();
    if (candidate->getName() == point.getName()) continue;
    const double distance = point.Distance(*candidate);
    if (IsUndefined(distance)) continue;
    if (!best || distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best && bestDistance <= tolerance ? best : nullptr;
}

CgPointQV* CgPointsQV::FindPointNear(double tolerance, double northing, double easting, double elevation) const {
  CgPoint target;
  target.setCoordinates(northing, easting, elevation);
  return FindNearestOther(tolerance, target);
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
  out.write("</CgPoints>\n");
}

void CgPointsQV::CacheUnload() {
  if (m_drawer)
    for (auto& entry : m_points) m_drawer->DeleteMarker(*entry.value);
  m_points.RemoveAll();
  setSegmentKey(0);
  toggleFlag(kFlagSegment | kFlagLoaded);
}

void CgPointsQV::ApplyFeatureStyles() {
  for (auto& entry : m_points) Draw(*entry.value);
}

}  // namespace lx
