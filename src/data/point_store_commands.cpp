// The point store's commands: imported points with the coincidence question, undo of the last stored
// point, the check of a typed name and the local transformation of selected points.

#include "data/point_store.h"

#include "data/raw_file.h"
#include "data/texts.h"

#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/base/progress.h"

using lx::CgPointQV;

int CSvPnts::StoreImportedPoint(Pnt& point, const QString* note) {
  if (!m_group) return 0;
  Pnt coincident;
  if (m_group->FindCoincidentPoint(point.easting, point.northing, point.elevation, coincident)) {
    if (!m_coincidenceAsked) {
      m_coincidenceAsked = true;
      m_skipCoincident = m_prompt && m_prompt->Ask(CLoadStr(text::CoincidentQuestion), CLoadStr(text::CoincidentTitle));
    }
    if (m_skipCoincident) {
      // Callers add the point to figures: it comes back as the stored point, name and all.
      point = coincident;
      return 1;
    }
  }
  point.element = 0;
  point.name = m_host->NextPointName();
  if (note) point.note = *note;
  // Its store-point record goes with it: a point the raw file refuses is not stored, and the raw file has
  // told the user why.
  const PointRecordWriter writeRecord =
      m_raw && !m_raw->GetPath().isEmpty() ? StoreRecordWriter(*m_raw) : PointRecordWriter();
  if (StorePointWithRecord(&point, 1, 1, crds_roleNull(), crds_dtmNull(), 0, 1, 0, 0, 1, writeRecord) == 1) {
    m_host->AdvancePastName(point.name);
    return 1;
  }
  m_host->ShowFigureError();
  return 0;
}

void CSvPnts::UndoLastPoint() {
  const QString title = CLoadStr(text::UndoPointTitle);
  if (m_recent[0].isEmpty()) {
    if (m_prompt) m_prompt->Tell(PromptKind::Information, CLoadStr(text::NothingToUndo), title);
    return;
  }
  const QString name = m_recent[0];
  if (!m_prompt ||
      !m_prompt->AskWithHelp(QSprintf(text::UndoPointQuestion, name), title, QStringLiteral("Undo_Point.htm")))
    return;
  // A point the table kept, told already, stays the last point to undo.
  if (FindPoint(name) && DeletePointAndRecord(name, false) != 1) return;
  for (int i = 0; i < kRecentNameCount - 1; ++i) m_recent[i] = m_recent[i + 1];
  m_recent[kRecentNameCount - 1].clear();
}

int CSvPnts::CheckNewPointName(QString& name, int& overwrite, bool showMessages) {
  const QString title = CLoadStr(text::NewPointNameTitle);
  const auto refuse = [&](const QString& message) {
    if (showMessages && m_prompt) m_prompt->Tell(PromptKind::Warning, message, title);
    return 0;
  };
  if (name.isEmpty()) return refuse(CLoadStr(text::NameMissing));
  if (!ValidateName(name)) {
    QString message;
    QString detail;
    QString third;
    if (GetErrorText(message, detail, third) && !message.isEmpty())
      return refuse(message + (detail.isEmpty() || message.contains(detail) ? QString() : "\n" + detail));
    return refuse(QSprintf(text::NameInvalid, name));
  }
  if (!m_rules.alphaNumeric) {
    // A name that is no number lies in no range, and one beyond a whole number is never cut to one.
    const std::optional<double> number = ReadDouble(name);
    if (!number || !IsInRange(std::trunc(*number), m_rules.rangeMin, m_rules.rangeMax))
      return refuse(QSprintf(text::NameOutOfRange, name, m_rules.rangeMin, m_rules.rangeMax));
  }
  if (name.startsWith(' ') || name.endsWith(' ')) return refuse(CLoadStr(text::NameBlankEnds));
  if (PointExists(name)) {
    QString free = name;
    if (!MakeUniqueName(free)) {
      // No free name to offer: overwriting is the one way on.
      if (!showMessages || !m_prompt || !m_prompt->Ask(QSprintf(text::NameInUseNoneFree, name), title)) return 0;
      overwrite = 1;
      return 1;
    }
    switch (m_host->AskThreeWay(QSprintf(text::NameInUse, name, free), title, CLoadStr(text::OverwriteCaption),
                                CLoadStr(text::UseFreeNameCaption))) {
      case PromptAnswer::Left:
        overwrite = 1;
        return 1;
      case PromptAnswer::Middle:
        name = free;
        return 1;
      default:
        return 0;
    }
  }
  return 1;
}

int CSvPnts::TransformSelectedPoints(const std::vector<int>& selectedRows) {
  if (!m_group) return 0;
  lx::CCgPointDBQV& table = m_group->Table();
  // The rows are those of the grid's view, in the order the grid sorted it.
  if (table.RelateRowCount() == 0) table.RelateCreate();
  const int rowCount = table.RelateRowCount();
  IProgress* progress =
      m_host->BeginProgress(CLoadStr(text::TransformTitle), QSprintf(text::TransformProgress, rowCount));
  if (m_raw) m_raw->WriteNote(CLoadStr(text::TransformNote));
  // Each row's name first: rewriting records must not move the rows under the loop.
  QStringList names;
  std::vector<int> rows;
  for (int row : selectedRows)
    if (row >= 1 && table.RelateGoto(row)) {
      names << table.RelateFieldData(1);
      rows.push_back(row);
    }
  int count = 0;
  const int autoFlush = m_group->GetAutoFlush();
  m_group->SetAutoFlush(0);
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (progress && rowCount > 0) progress->SetFraction(static_cast<double>(rows[i]) / rowCount);
    const QString& name = names[i];
    CgPointQV* point = FindPoint(name);
    if (!point) continue;
    double easting = point->getEasting();
    double northing = point->getNorthing();
    double elevation = point->getElevation();
    if (!m_host->TransformPoint(easting, northing, elevation)) continue;
    const double oldNorthing = point->getNorthing(), oldEasting = point->getEasting();
    const double oldElevation = point->getElevation();
    point->setCoordinates(northing, easting, elevation);
    if (m_group->UpdatePointRecord(point) != 1) {
      // The table kept the old position: so does the point.
      point->setCoordinates(oldNorthing, oldEasting, oldElevation);
      continue;
    }
    if (m_raw) {
      Pnt record;
      point->GetPnt(&record);
      if (m_raw->WriteAdjustedPoint(record) != 1) {
        // A point moves only with its record, which the raw file has told refused: it goes back.
        point->setCoordinates(oldNorthing, oldEasting, oldElevation);
        m_group->UpdatePointRecord(point);
        continue;
      }
    }
    m_group->DrawMarker(*point);
    ++count;
  }
  m_group->SetAutoFlush(autoFlush);
  m_host->EndProgress(progress);
  m_host->ClearSetup();
  m_host->RedrawFigures();
  if (m_prompt) {
    const QString message = count == 1   ? CLoadStr(text::TransformedOne)
                            : count == 0 ? CLoadStr(text::TransformedNone)
                                         : QSprintf(text::TransformedMany, count);
    m_prompt->Tell(PromptKind::Information, message, CLoadStr(text::TransformResultTitle));
  }
  return count;
}
