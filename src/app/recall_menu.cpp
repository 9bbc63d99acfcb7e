// The recall pop-up of the entry fields: the keypad, the point list, a point picked on the map, a new point
// stored, and the last laser distance reading.

#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/map_commands.h"
#include "app/texts.h"

#include "data/ui/store_point_dialog.h"
#include "instruments/t2.h"
#include "ui/edit.h"
#include "ui/keypad.h"

#include <QApplication>
#include <QMenu>

namespace {

/// The items in their fixed order: the bit, its text, and whether a tool of this program answers it.
struct RecallItem {
  int bit;
  const Text* text;
};
constexpr RecallItem kRecallItems[] = {
    {recall::Calculator, &text::RecallCalculator},       {recall::Keypad, &text::RecallKeypad},
    {recall::DigitKeypad, &text::RecallKeypad},          {recall::Distance, &text::RecallDistance},
    {recall::Direction, &text::RecallDirection},         {recall::DistanceValue, &text::RecallDistance},
    {recall::DirectionValue, &text::RecallDirection},    {recall::PointList, &text::RecallPointList},
    {recall::MapPoint, &text::RecallMapPoint},           {recall::NewPoint, &text::RecallNewPoint},
    {recall::StationOffset, &text::RecallStationOffset}, {recall::LaserDistance, nullptr},
};

}  // namespace

bool CQuenterlodeApp::RecallOffered(int item) const {
  switch (item) {
    case recall::Keypad:
    case recall::DigitKeypad:
      // The keypad's own field, or one of a screen over it, has it already.
      return !CKeyPadDlg::IsProgramKeypadOpen();
    case recall::PointList:
    case recall::NewPoint:
      return true;
    case recall::MapPoint:
      // The map is under a modal screen until that screen closes.
      return m_frame && !QApplication::activeModalWidget();
    case recall::LaserDistance:
      return m_totalStation && !IsUndefined(m_totalStation->GetDistoReading().distance);
    case recall::Calculator:
      return HasCalculator();
    case recall::Distance:
    case recall::Direction:
    case recall::DistanceValue:
    case recall::DirectionValue:
      // The inverse bar docks over the map, which is under a modal screen until that screen closes.
      return m_frame && m_commands.inverseForField && !QApplication::activeModalWidget();
    default:
      // No tool answers a station and offset for a field.
      return false;
  }
}

void CQuenterlodeApp::FillRecallMenu(int flags, QMenu& menu) {
  for (const RecallItem& entry : kRecallItems) {
    if (!(flags & entry.bit)) continue;
    QString caption;
    if (entry.text) {
      caption = CLoadStr(*entry.text);
    } else {
      GetDistoText(caption);
      caption += CLoadStr(text::RecallLaserSuffix);
    }
    QAction* action = menu.addAction(caption);
    action->setData(entry.bit);
    action->setEnabled(RecallOffered(entry.bit));
  }
  menu.addSeparator();
  menu.addAction(CLoadStr(text::RecallClose))->setData(0);
}

void CQuenterlodeApp::RecallChosen(int item, CEditEx& field) {
  if (!RecallOffered(item)) return;
  switch (item) {
    case recall::Keypad:
    case recall::DigitKeypad:
      EditWithKeypad(&field, item == recall::DigitKeypad, 0);
      break;
    case recall::PointList:
      if (const std::optional<QString> name = ChoosePointFromDatabase(*this)) field.ModeReturn(*name, 0, item);
      break;
    case recall::NewPoint: {
      QString name;
      if (StorePointDialog(name)) field.ModeReturn(name, 0, item);
      break;
    }
    case recall::MapPoint: {
      QPointer<CEditEx> target(&field);
      PickPointWithBar(
          *m_frame, CLoadStr(text::RecallMapPoint),
          [target, item](const Pnt* point) {
            if (target && point) target->ModeReturn(point->name, 0, item);
          },
          field.text());
      break;
    }
    case recall::Calculator: {
      QString result;
      ShowCalculator(&result, field.text(), 1);
      if (!result.isEmpty()) field.ModeReturn(result, result.toDouble(), item);
      break;
    }
    case recall::Distance:
    case recall::Direction:
    case recall::DistanceValue:
    case recall::DirectionValue:
      m_commands.inverseForField(&field, item);
      break;
    case recall::LaserDistance: {
      QString distance;
      GetDistoText(distance);
      field.ModeReturn(distance, m_totalStation->GetDistoReading().distance, item);
      break;
    }
    default:
      break;
  }
}

void CQuenterlodeApp::ShowCalculator(QString* result, const QString& initial, int mode) {
  const QString answer = m_commands.showCalculator ? m_commands.showCalculator(initial, mode) : QString();
  if (result) *result = answer;
}

bool CQuenterlodeApp::GetDistoText(QString& text) const {
  const double distance = m_totalStation ? m_totalStation->GetDistoReading().distance : kUndefined;
  text = IsUndefined(distance) ? QString() : m_units->FormatDistance(distance);
  return true;
}

bool CQuenterlodeApp::GetDistoDescription(QString& text) const {
  GetDistoText(text);
  text += QStringLiteral("...");
  return true;
}

bool CQuenterlodeApp::StorePointDialog(QString& name) {
  if (m_document->GetProjectName().isEmpty()) return false;
  Pnt point;
  crds_initPnt(point);
  CDlgEditPnts dialog(*m_points, *m_units, *m_hosts, m_frame);
  dialog.SetRecordWriter(StoreRecordWriter(*m_rawFile));
  if (dialog.DoModalStore(&point, store_flag::RoleEntered) != 1) return false;
  name = point.name;
  return true;
}
