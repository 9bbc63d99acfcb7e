#include "data/point_store.h"

#include "data/point_files.h"
#include "data/raw_file.h"
#include "data/texts.h"
#include "landxml/document.h"

#include "platform/survey/codes_and_files.h"

#include "platform/base/format.h"

#include <QFile>

#include <algorithm>

#include <cmath>

using lx::CgPointQV;
using lx::CgPointsQV;

namespace {

constexpr int kLineCommandCurveStart = 2333;
constexpr int kLineCommandCurveEnd = 2334;

}  // namespace

PointRecordWriter StoreRecordWriter(CTDSRaw& raw) {
  return [&raw](const Pnt& stored) { return raw.WriteStorePoint(stored) == 1; };
}

CSvPnts::CSvPnts(IUserPrompt* prompt, IPointStoreHost* host, CTDSRaw* raw)
    : m_prompt(prompt), m_host(host ? host : &m_noHost), m_raw(raw) {
  m_names.SetMaxNameLen(kMaxNameLength);
}

CSvPnts::~CSvPnts() = default;

void CSvPnts::SetError(PointError code, const QString& name) {
  m_error = code;
  m_errorName = name;
}

void CSvPnts::SetGroup(std::unique_ptr<CgPointsQV> group) {
  m_group = std::move(group);
  ++m_groupGeneration;
}

void CSvPnts::ClearRecentNames() { m_recent.fill(QString()); }

CgPointQV* CSvPnts::FindPoint(const QString& name) const {
  if (name.isEmpty() || !m_group) return nullptr;
  return m_group->Find(name);
}

CgPointQV* CSvPnts::FindDocPoint(const QString& name) const {
  if (name.isEmpty() || !m_group) return nullptr;
  const auto* document = dynamic_cast<const lx::LXDocQV*>(m_group->parent());
  const lx::CgPointsQV* main =
      document && document->GetMainPointGroup() ? document->GetMainPointGroup() : m_group.get();
  return main->Find(name);
}

std::optional<Pnt> CSvPnts::NameLookup::FindPoint(const QString& name) const {
  const CgPointQV* point = m_store.FindPoint(name);
  if (!point) return std::nullopt;
  Pnt record;
  point->GetPnt(&record);
  return record;
}

CgPointQV* CSvPnts::GetPointByHandle(PointHandle handle) const {
  if (handle == 0 || !m_group) return nullptr;
  // A handle is only an address: it names a point only while the group holds one there.
  for (const auto& entry : m_group->GetPointCollection())
    if (reinterpret_cast<PointHandle>(entry.value.get()) == handle) return entry.value.get();
  return nullptr;
}

CgPointQV* CSvPnts::PointOfRecord() {
  lx::CgPointQV scratch;
  m_group->Table().RecordToPoint(scratch);
  return FindPoint(scratch.getName());
}

CgPointQV* CSvPnts::GetFirstPoint() {
  if (!m_group || !m_group->Table().RecFirst()) return nullptr;
  return PointOfRecord();
}

CgPointQV* CSvPnts::GetLastPoint() {
  if (!m_group || !m_group->Table().RecLast()) return nullptr;
  return PointOfRecord();
}

int CSvPnts::GetCount() const { return m_group ? m_group->GetPointCollection().GetCount() : 0; }

int CSvPnts::HandleExists(PointHandle handle) {
  m_lastHandle = handle;
  if (GetPointByHandle(handle)) {
    SetError(PointError::PointExists);
    return 1;
  }
  SetError(PointError::NoPointForHandle);
  return 0;
}

int CSvPnts::NoteHandle(PointHandle handle) {
  m_lastHandle = handle;
  return 1;
}

int CSvPnts::NoteExistingHandle(PointHandle handle) {
  m_lastHandle = handle;
  return GetPointByHandle(handle) ? 1 : 0;
}

int CSvPnts::DeleteByHandle(PointHandle handle) {
  CgPointQV* point = GetPointByHandle(handle);
  return point ? DeletePoint(point, false) : 0;
}

int CSvPnts::IsProtectedPoint(const CgPointQV& point) {
  if (point.getRole() != lx::kRoleControl) return 0;
  SetError(PointError::Protected, point.getName());
  return 1;
}

int CSvPnts::ValidateName(const QString& name) {
  if (name.isEmpty()) return 0;
  if (name.contains(',') || name.contains('\r') || name.contains('\n')) {
    m_errorDetail = CLoadStr(text::NameHasSeparator);
    SetError(PointError::NotStored, name);
    return 0;
  }
  if (!m_rules.alphaNumeric && !str_isIntStr(name)) {
    SetError(PointError::NotNumeric, name);
    return 0;
  }
  if (name.size() > kMaxNameLength) {
    SetError(PointError::NameTooLong, name);
    return 0;
  }
  return 1;
}

void CSvPnts::ResetPointList() { m_listPosition = 0; }

int CSvPnts::GetErrorText(QString& message, QString& detail, QString& third, int* code) {
  message.clear();
  detail.clear();
  third.clear();
  if (code) *code = static_cast<int>(m_error);
  if (m_error == PointError::None) return 0;
  if (m_errorName.isEmpty())
    if (const CgPointQV* point = GetPointByHandle(m_lastHandle)) m_errorName = point->getName();
  detail = "\"" + m_errorName + "\"";
  // Most messages name the point; those about the list or the table carry the detail text instead.
  struct ErrorText {
    PointError error;
    const Text* text;
    bool namesPoint;
  };
  static const ErrorText kTexts[] = {
      {PointError::NotFound, &text::PointError1, true},       {PointError::NoPointForHandle, &text::PointError2, true},
      {PointError::List, &text::PointError4, false},          {PointError::NameTooLong, &text::PointError5, false},
      {PointError::NotOpen, &text::PointError6, false},       {PointError::NotStored, &text::PointError7, false},
      {PointError::NoMore, &text::PointError8, false},        {PointError::PointExists, &text::PointError10, true},
      {PointError::NoCoordinates, &text::PointError11, true}, {PointError::NoElevation, &text::PointError12, true},
      {PointError::NotInList, &text::PointError13, true},     {PointError::UsedByLine, &text::PointError14, true},
      {PointError::InUse, &text::PointError15, true},         {PointError::Protected, &text::PointError16, true},
      {PointError::NotNumeric, &text::PointError17, true},
  };
  const auto found = std::find_if(std::begin(kTexts), std::end(kTexts),
                                  [&](const ErrorText& entry) { return entry.error == m_error; });
  if (found == std::end(kTexts)) {
    message = QSprintf(text::PointErrorOther, detail);
  } else if (found->namesPoint) {
    message = QSprintf(*found->text, detail);
  } else {
    message = CLoadStr(*found->text);
    detail = m_errorDetail;
  }
  m_error = PointError::None;
  m_errorName.clear();
  m_errorDetail.clear();
  return 1;
}

void CSvPnts::Remember(const QString& name) {
  if (name.isEmpty()) return;
  for (int i = kRecentNameCount - 1; i > 0; --i) m_recent[i] = m_recent[i - 1];
  m_recent[0] = name;
}

int CSvPnts::StorePoint(Pnt* record, int overwrite, int surface, int role, int dtm, int surveyedKind, int geometry,
                        int zone, int lineCommand, int remember) {
  return StorePointWithRecord(record, overwrite, surface, role, dtm, surveyedKind, geometry, zone, lineCommand,
                              remember, {});
}

int CSvPnts::StorePointWithRecord(Pnt* record, int overwrite, int surface, int role, int dtm, int surveyedKind,
                                  int geometry, int zone, int lineCommand, int remember,
                                  const PointRecordWriter& writeRecord) {
  if (!record || !m_group || record->name.isEmpty()) return 0;
  // A comma or line break would break the point's raw records; the table holds 32 characters.
  if (record->name.contains(',') || record->name.contains('\r') || record->name.contains('\n') ||
      record->name.size() > kMaxNameLength) {
    ValidateName(record->name);
    return 0;
  }
  CgPointQV* point = m_group->Find(record->name);
  std::unique_ptr<CgPointQV> created;
  std::unique_ptr<CgPointQV> before;  // the overwritten point as the table holds it
  bool codeChanged = false;
  bool moved = false;
  if (!point) {
    created = std::make_unique<CgPointQV>(m_group.get());
    point = created.get();
    point->Init(*record);
  } else if (overwrite == 1) {
    if (writeRecord) {
      before = std::make_unique<CgPointQV>();
      before->CopyFrom(*point);
      if (point->hasValue_ZoneNumber()) before->setZoneNumber(point->getZoneNumber());
    }
    if (role == 0 && point->hasValue_Role()) role = point->getRole();
    if (dtm == 0 && point->hasValue_DTMAttribute()) dtm = point->getDTMAttribute();
    codeChanged = point->getCode() != record->description;
    moved = point->getNorthing() != record->northing || point->getEasting() != record->easting ||
            point->getElevation() != record->elevation;
    point->Init(*record);
  } else {
    return 0;
  }
  const bool excluded = m_host->CurrentCodeKeepsOutOfSurfaces() || dtm == lx::kDtmDoNotInclude;
  point->setRole(role);
  const bool dtmChanged = !point->hasValue_DTMAttribute() ? dtm != 0 : point->getDTMAttribute() != dtm;
  point->setDTMAttribute(dtm);
  point->setPntSurv(surveyedKind);
  point->setPointGeometry(geometry);
  // The stored geometry always follows the line command.
  point->setPointGeometry(lineCommand == kLineCommandCurveStart || lineCommand == kLineCommandCurveEnd ? 2 : 1);
  if (zone > 0) point->setZoneNumber(zone);

  const bool isNew = created != nullptr;
  const int stored = isNew ? m_group->StorePointRecord(std::move(created)) : m_group->StorePointRecord(point);
  if (stored != 1) {
    SetError(PointError::NotStored, record->name);
    m_errorDetail = m_group->Table().LastError();
    return 0;
  }
  if (writeRecord) {
    Pnt stored;
    point->GetPnt(&stored);
    if (!writeRecord(stored)) {
      TakeBackStore(point, before.get());
      return 0;
    }
  }
  if (remember == 1) Remember(point->getName());
  if (role == lx::kRoleDesign) m_host->AddToStakeList(point->getName());
  if (surface == 1 && m_host->ActiveSurfaceBuilt()) {
    if (isNew && !excluded) {
      // A rebuild already due at the end of the batch takes the new point in with the rest.
      if (!m_surfaceRebuildPending)
        m_host->AddPointToSurface(point->getEasting(), point->getNorthing(), point->getElevation());
    } else if (dtmChanged || codeChanged || moved)
      RebuildSurface();
  }
  point->GetPnt(record);
  return 1;
}

void CSvPnts::TakeBackStore(CgPointQV* point, const CgPointQV* before) {
  const QString name = point->getName();
  bool back = false;
  if (before) {
    point->CopyFrom(*before);
    if (before->hasValue_ZoneNumber()) point->setZoneNumber(before->getZoneNumber());
    back = m_group->StorePointRecord(point) == 1;
  } else {
    back = m_group->DeletePointRecord(point) == 1 || !FindPoint(name);
  }
  if (!back && m_prompt)
    m_prompt->Tell(PromptKind::Error, QSprintf(text::PointKeptWithoutRecord, name, m_group->TableError()),
                   CLoadStr(text::RawFileTitle));
}

int CSvPnts::GetNextPnt(Pnt& record) { return GetNeighbourPnt(record, true); }

int CSvPnts::GetPrevPnt(Pnt& record) { return GetNeighbourPnt(record, false); }

int CSvPnts::GetNeighbourPnt(Pnt& record, bool next) {
  if (!m_group || m_group->GetPointCollection().GetCount() == 0) return 0;
  if (record.name.isEmpty()) {
    CgPointQV* first = GetFirstPoint();
    if (!first) return 0;
    first->GetPnt(&record);
    return 1;
  }
  if (!FindPoint(record.name) || !m_group->Table().RecFind(record.name)) return 0;
  if (!(next ? m_group->Table().RecNext() : m_group->Table().RecPrev())) return 0;
  CgPointQV* neighbour = PointOfRecord();
  if (!neighbour) return 0;
  neighbour->GetPnt(&record);
  record.source = PntSource::MainGroup;
  return 1;
}

int CSvPnts::GetPntByName(Pnt& record, const QString& name) const {
  const CgPointQV* point = FindPoint(name);
  if (!point) return 0;
  point->GetPnt(&record);
  return 1;
}

bool CSvPnts::MakeUniqueName(QString& name) const {
  QString candidate = name;
  while (PointExists(candidate))
    if (!m_names.IncrementName(candidate)) return false;
  name = candidate;
  return true;
}

CgPointQV* CSvPnts::FindNearestPoint(double northing, double easting, const QString& skipName, int role,
                                     bool skipStaked) const {
  if (!m_group) return nullptr;
  lx::CgPoint target;
  target.setCoordinates(northing, easting, 0);
  const QString occupied = m_host->InstrumentConnected() ? m_host->OccupiedName() : QString();
  // The points in memory, in one pass; a tie keeps the point first in the table's name order, so the
  // padded names are formed only for points at the same distance.
  CgPointQV* best = nullptr;
  double bestDistance = 0;
  QString bestPadded;
  for (const auto& entry : m_group->GetPointCollection()) {
    CgPointQV* point = entry.value.get();
    const QString& name = point->getName();
    if (name == skipName || (!occupied.isEmpty() && name == occupied)) continue;
    const int pointRole = point->hasValue_Role() ? point->getRole() : 0;
    if (role != 0 && pointRole != role) continue;
    if (skipStaked && (pointRole == lx::kRoleStaked || pointRole == lx::kRoleStakeStored)) continue;
    const double distance = point->Distance(target);
    if (IsUndefined(distance)) continue;
    if (best && distance > bestDistance) continue;
    if (best && distance == bestDistance) {
      if (bestPadded.isEmpty()) bestPadded = CreatePaddedName(best->getName());
      QString padded = CreatePaddedName(name);
      if (!(padded < bestPadded)) continue;
      bestPadded = std::move(padded);
    } else {
      bestPadded.clear();
    }
    best = point;
    bestDistance = distance;
  }
  return best;
}

int CSvPnts::RenamePoint(const QString& from, const QString& to) {
  if (!m_group || PointExists(to) || !ValidateName(to)) return 0;
  CgPointQV* point = FindPoint(from);
  if (!point || m_group->RenamePointRecord(point, to) != 1) return 0;
  m_host->RenameFigureVertices(from, to);
  m_group->Rekey(point, from);
  return 1;
}

int CSvPnts::DeletePoint(CgPointQV* point, bool ask) {
  if (!point) return 0;
  const QString name = point->getName();
  const QString code = point->getCode();
  const bool occupied = !name.isEmpty() && name == m_host->OccupiedName();
  const bool backsight = !name.isEmpty() && name == m_host->BacksightName();
  if (ask && (occupied || backsight)) {
    QString question;
    if (occupied)
      question =
          code.isEmpty() ? QSprintf(text::DeleteOccupied, name) : QSprintf(text::DeleteOccupiedWithCode, name, code);
    else
      question =
          code.isEmpty() ? QSprintf(text::DeleteBacksight, name) : QSprintf(text::DeleteBacksightWithCode, name, code);
    if (!m_prompt || !m_prompt->Ask(question, CLoadStr(text::DeletePointTitle))) return 0;
  }
  if (!m_group) return 0;
  // A point the table keeps keeps its figures, its photo, its voice note and the set-up on it.
  if (m_group->DeletePointRecord(point) != 1) {
    if (m_prompt)
      m_prompt->Tell(PromptKind::Error, QSprintf(text::PointNotDeleted, name, m_group->TableError()),
                     CLoadStr(text::DeletePointTitle));
    return 0;
  }
  m_host->RemoveFigureVertices(name);
  const QString folder = m_host->ProjectFolder();
  if (!folder.isEmpty()) {
    QFile::remove(PointVoiceNotePath(folder, name));
    // A background picture may bear a point's name; only the point's own photo goes with it.
    const QString photo = PointPhotoPath(folder, name);
    if (!m_host->IsLayerFile(photo)) QFile::remove(photo);
  }
  if (occupied || backsight) m_host->ClearSetup();
  if (m_host->ActiveSurfaceBuilt()) RebuildSurface();
  return 1;
}

int CSvPnts::DeletePointAndRecord(const QString& name, bool ask) {
  CgPointQV* point = FindPoint(name);
  if (!point) return 0;
  if (!m_raw || m_raw->GetPath().isEmpty()) return DeletePoint(point, ask);
  // Held open, the file can give the record back. One that can't be opened refuses the record, and says so.
  const bool wasOpen = m_raw->IsOpen();
  if (!wasOpen) (void)m_raw->OpenRaw(1);
  const qint64 length = m_raw->FileLength();
  int deleted = 0;
  if (m_raw->WriteDeletePoint(name) == 1) {
    deleted = DeletePoint(point, ask);
    if (deleted != 1 && FindPoint(name) && !m_raw->CutBack(length) && m_prompt)
      m_prompt->Tell(PromptKind::Error, QSprintf(text::DeleteRecordKept, name, m_raw->GetPath()),
                     CLoadStr(text::DeletePointTitle));
  }
  if (!wasOpen) m_raw->CloseRaw();
  return deleted;
}

void CSvPnts::RebuildSurface() {
  if (m_surfaceBatch > 0) {
    m_surfaceRebuildPending = true;
    return;
  }
  m_host->RebuildSurface();
}

void CSvPnts::EndSurfaceBatch() {
  if (m_surfaceBatch == 0 || --m_surfaceBatch > 0) return;
  if (!m_surfaceRebuildPending) return;
  m_surfaceRebuildPending = false;
  if (m_host->ActiveSurfaceBuilt()) m_host->RebuildSurface();
}
