#include "gnss/ui/position_info.h"

#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/theme.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QHeaderView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor kRed{255, 0, 0};
/// Result of a busy conversion service.
constexpr int kConversionBusy = 4;

bool IsGroupEnd(int row) {
  return row == CGPSDlgDatumInfo::kBaseline || row == CGPSDlgDatumInfo::kVerticalModel ||
         row == CGPSDlgDatumInfo::kSatellites;
}

}  // namespace

bool IsBaselineShown(double length, int solution, std::uint32_t model) {
  if (length == 0) return false;
  if (solution == kSolutionRtkFloat || solution == kSolutionRtkFixed) return true;
  if ((model == 0x20000001 || model == 0x20000002) && (solution == 4096 || solution == 0x4000)) return true;
  return (model == 0x80010001 || model == 0x80020001 || model == 0x2000002) && solution == kSolutionDgps;
}

CGPSDlgDatumInfo::CGPSDlgDatumInfo(IPositionInfoSource& source, QWidget* parent) : CKWDialog(parent), m_source(source) {
  SetButtonMode(ButtonMode::OkOnly);
  m_grid = new CGridCtrl;
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(m_grid);
  m_timer = new QTimer(this);
  m_timer->setInterval(kRefreshMs);
  connect(m_timer, &QTimer::timeout, this, &CGPSDlgDatumInfo::Refresh);
}

void CGPSDlgDatumInfo::OnInitDialog() {
  SetTitle(CLoadStr(text::PositionInfoTitle));
  SetHelpTopic(QStringLiteral("GPS_Position_Information.htm"));
  SetOkButton(GetDefaultOkText(), 594, 628);
  UpdateButtons();

  CSurveyUtility& units = m_source.Units();
  const QString labels[] = {
      CLoadStr(text::InfoLatitude),
      CLoadStr(text::InfoLongitude),
      CLoadStr(text::InfoEllipsoidHeight),
      CLoadStr(text::InfoAntennaHeight),
      CLoadStr(text::InfoBaseline),
      units.GetCoordinateLabel(0, 1, false, -1),
      units.GetCoordinateLabel(1, 1, false, -1),
      units.GetCoordinateLabel(2, 1, false, -1),
      CLoadStr(text::InfoCoordSys),
      CLoadStr(text::InfoVerticalModel),
      CLoadStr(text::InfoSolution),
      CLoadStr(text::InfoHorizontalPrecision),
      CLoadStr(text::InfoVerticalPrecision),
      CLoadStr(text::InfoPdop),
      CLoadStr(text::InfoSatellites),
      CLoadStr(text::InfoDate),
      CLoadStr(text::InfoTime),
  };
  m_grid->SetColumns({QString(), QString()});
  m_grid->horizontalHeader()->hide();  // label and value: no header row
  m_grid->SetListMode(false);
  for (const QString& label : labels) m_grid->InsertRow({label, QString()});
  m_grid->AutoSizeColumns();
  Refresh();
  m_timer->start();
}

void CGPSDlgDatumInfo::SetRowValue(int row, const QString& text, bool red, bool groupEnd) {
  if (m_grid->GetItemText(row, 1) == text) return;
  ++m_writes;
  m_grid->SetItemText(row, 1, text);
  // A group's last row is tinted, so that the groups stand apart.
  const QColor background = groupEnd ? theme::kSurface : QColor();
  m_grid->SetItemColors(row, 1, red ? kRed : QColor(), background);
  if (groupEnd) m_grid->SetItemColors(row, 0, QColor(), background);
}

void CGPSDlgDatumInfo::ShowNoPosition() {
  const QString none = CLoadStr(text::InfoNoPosition);
  for (int row : {kLatitude, kLongitude, kHeight, kAntennaHeight, kBaseline, kAxis0, kAxis1, kAxis2, kSolution,
                  kHorizontalPrecision, kVerticalPrecision, kPdop, kSatellites})
    SetRowValue(row, none, true, IsGroupEnd(row));
}

void CGPSDlgDatumInfo::Refresh() {
  G2Data data;
  if (!m_source.GetLatestData(data)) return;
  CSurveyUtility& units = m_source.Units();
  const DistanceFormat fromMetres{0, units::kMetre, 0, -1};
  const G2DataPosition& position = data.position;
  const G2DataPosGeod& geodetic = position.geodetic;

  if (position.solutionType == kSolutionNone) {
    ShowNoPosition();
  } else {
    SetRowValue(kLatitude, units.FormatAngle(geodetic.latitude, 0, units::kDegrees, units::kLatitude, -1), false,
                false);
    SetRowValue(kLongitude, units.FormatAngle(geodetic.longitude, 0, units::kDegrees, units::kLongitude, -1), false,
                false);
    SetRowValue(kHeight, units.FormatDistance(geodetic.height, fromMetres), false, false);
    SetRowValue(kAntennaHeight, units.FormatDistance(m_source.AntennaHeight(), fromMetres), false, false);
    const double baseline =
        std::sqrt(position.baselineDx * position.baselineDx + position.baselineDy * position.baselineDy +
                  position.baselineDz * position.baselineDz);
    SetRowValue(kBaseline,
                IsBaselineShown(baseline, position.solutionType, m_source.ModelCode())
                    ? units.FormatDistance(baseline, fromMetres)
                    : CLoadStr(text::InfoNoBaseline),
                false, true);

    double north = 0, east = 0, elevation = 0;
    if (m_source.GeodeticToGrid(geodetic.latitude, geodetic.longitude, geodetic.height, north, east, elevation) ==
        kConversionBusy) {
      for (int row : {kAxis0, kAxis1, kAxis2}) SetRowValue(row, CLoadStr(text::InfoConversionBusy), true, false);
    } else {
      east = units.ConvertDistance(east, units::kMetre, units::kCurrentUnit);
      north = units.ConvertDistance(north, units::kMetre, units::kCurrentUnit);
      elevation = units.ConvertDistance(elevation, units::kMetre, units::kCurrentUnit);
      m_source.TransformPoint(east, north, elevation);
      units.SetCoordinateValues(north, east, elevation);
      for (int axis = 0; axis < 3; ++axis)
        SetRowValue(kAxis0 + axis, units.FormatCoordinate(axis, 0, 0, -1), false, false);
    }

    SetRowValue(kSolution, m_source.SolutionText(position.solutionType), false, false);
    SetRowValue(kHorizontalPrecision,
                units.FormatDistance(std::max(geodetic.sigmaLatitude, geodetic.sigmaLongitude), fromMetres), false,
                false);
    SetRowValue(kVerticalPrecision, units.FormatDistance(geodetic.sigmaHeight, fromMetres), false, false);
    SetRowValue(kPdop, QSprintf("%.2f", data.satellites.pdop), false, false);
    SetRowValue(kSatellites, QSprintf("%d", data.satellites.satellitesUsed), false, true);
  }

  SetRowValue(
      kCoordSys,
      m_source.IsLocalTransformationActive() ? CLoadStr(text::InfoLocalTransformation) : m_source.CoordSysName(), false,
      false);
  SetRowValue(kVerticalModel, m_source.GeoidModelName(), false, true);

  const QDateTime time = position.time;
  if (time.isValid() && time > GpsEpoch()) {
    const QDateTime utc = time.toUTC();
    SetRowValue(kDate, QSprintf("%04d-%02d-%02d", utc.date().year(), utc.date().month(), utc.date().day()), false,
                false);
    SetRowValue(kTime, QSprintf("%02d:%02d:%02d", utc.time().hour(), utc.time().minute(), utc.time().second()), false,
                false);
  } else {
    SetRowValue(kDate, QStringLiteral(" "), false, false);
    SetRowValue(kTime, QStringLiteral(" "), false, false);
  }
}
