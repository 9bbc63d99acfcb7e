#include "measure/observation_pages.h"

#include "coordsys/gps_position.h"
#include "coordsys/local_transformation.h"
#include "gnss/core/gnss_data.h"
#include "instruments/level_bubble.h"
#include "instruments/t2.h"
#include "measure/texts.h"
#include "platform/base/format.h"
#include "platform/base/undefined.h"
#include "units/survey_utility.h"

#include <algorithm>
#include <cmath>

namespace {

/// The conversion lock was held by another thread.
constexpr int kConversionBusy = 4;
/// The geographic label of an axis.
constexpr int kGeographicLabel = 2;

int PagesOf(int mode) {
  switch (mode) {
    case kObservationTotalStation:
      return 3;
    case kObservationTotalStationStaking:
    case kObservationGnss:
      return 4;
    case kObservationGnssStaking:
      return 5;
    default:
      return 0;
  }
}

}  // namespace

QString CObservationPages::AxisLabel(int axis) const {
  return m_utility.GetCoordinateLabel(axis, kGeographicLabel, false, -1);
}

void CObservationPages::SetDisplayMode(int mode) {
  {
    std::lock_guard lock(m_lock);
    if (mode < kObservationTotalStation || mode > kObservationGnssStaking || mode == m_mode) return;
    SetDisplayModeLocked(mode);
  }
  Changed();
}

void CObservationPages::SetDisplayModeLocked(int mode) {
  m_mode = mode;
  m_pageCount = PagesOf(mode);
  const auto labels = [this](int page, const QString& top, const QString& middle, const QString& bottom) {
    m_pages[page].labels = {top, middle, bottom};
  };
  const QString axes[3] = {AxisLabel(0), AxisLabel(1), AxisLabel(2)};
  if (mode == kObservationTotalStation || mode == kObservationTotalStationStaking) {
    labels(0, CLoadStr(text::ObsHorizontalAngle), CLoadStr(text::ObsZenithAngle), CLoadStr(text::ObsSlopeDistance));
    labels(1, CLoadStr(text::ObsHorizontalAngle), CLoadStr(text::ObsHorizontalDistance),
           CLoadStr(text::ObsHeightDifference));
    labels(2, axes[0], axes[1], axes[2]);
  } else {
    labels(0, CLoadStr(text::ObsLatitude), CLoadStr(text::ObsLongitude), CLoadStr(text::ObsEllipsoidalHeight));
    labels(1, axes[0], axes[1], axes[2]);
    labels(2, CLoadStr(text::ObsHorizontalPrecision), CLoadStr(text::ObsHeightPrecision), CLoadStr(text::ObsPdop));
    labels(3, CLoadStr(text::ObsSpeed), CLoadStr(text::ObsCourse), CLoadStr(text::ObsTime));
  }
  // The stake page starts empty; only the stakeout bar fills it.
  const int stakePage = mode == kObservationTotalStationStaking ? 3 : mode == kObservationGnssStaking ? 4 : -1;
  if (stakePage >= 0) m_pages[stakePage] = ObservationPage();
}

int CObservationPages::DisplayMode() const {
  std::lock_guard lock(m_lock);
  return m_mode;
}

int CObservationPages::PageCount() const {
  std::lock_guard lock(m_lock);
  return m_pageCount;
}

int CObservationPages::CurrentPage() const {
  std::lock_guard lock(m_lock);
  return m_currentPage;
}

void CObservationPages::NextPage() {
  {
    std::lock_guard lock(m_lock);
    ++m_currentPage;
    if (m_currentPage >= m_pageCount) m_currentPage = 0;
  }
  Changed();
}

void CObservationPages::SetStaking(bool on) {
  {
    std::lock_guard lock(m_lock);
    m_staking = on;
    if (on) {
      if (m_mode == kObservationTotalStation) {
        SetDisplayModeLocked(kObservationTotalStationStaking);
        m_currentPage = 3;
      } else if (m_mode == kObservationGnss) {
        SetDisplayModeLocked(kObservationGnssStaking);
        m_currentPage = 4;
      }
    } else {
      if (m_mode == kObservationTotalStationStaking)
        SetDisplayModeLocked(kObservationTotalStation);
      else if (m_mode == kObservationGnssStaking)
        SetDisplayModeLocked(kObservationGnss);
      m_currentPage = 0;
    }
  }
  Changed();
}

bool CObservationPages::IsStaking() const {
  std::lock_guard lock(m_lock);
  return m_staking;
}

void CObservationPages::ShowReadingAgain() {
  if (!m_reading) return;
  Reading reading = *m_reading;
  const int unit = m_utility.GetDistanceUnit(false);
  if (reading.unit != unit && IsDefined(reading.distance.slopeDistance))
    reading.distance.slopeDistance = m_utility.ConvertDistance(reading.distance.slopeDistance, reading.unit, unit);
  ShowTotalStationReading(reading.current, reading.distance, reading.message);
}

void CObservationPages::ShowTotalStationReading(const Shot& current, Shot distance, const QString& message) {
  m_reading = Reading{current, distance, message, m_utility.GetDistanceUnit(false)};
  if (!IsStaking()) SetDisplayMode(kObservationTotalStation);
  QString angle = m_utility.FormatAngle(current.horizontalAngle, 0, 0, 0, -1);
  QString zenith = m_utility.FormatAngle(current.zenith, 0, 0, 0, -1);
  QString slope, horizontal, height, axes[3];
  int colour = kObservationBlack;

  QString warning = message;
  if (warning.isEmpty() && m_driver && m_driver->CurrentProfile().GetCheckLevel() &&
      m_driver->ShowsLevelInObservationBar()) {
    CLevelBubbleLogic level(*m_driver);
    QString levelText;
    if (level.Refresh(&levelText) == 0) warning = levelText;
  }
  if (!warning.isEmpty()) {
    angle = axes[0] = warning;
    zenith.clear();
    colour = kObservationRed;
  } else if (IsDefined(distance.slopeDistance) && IsDefined(distance.zenith)) {
    const double sd = distance.slopeDistance;
    slope = m_utility.FormatDistance(sd);
    const double z = m_utility.ConvertAngle(distance.zenith, units::kDegrees, units::kRadians);
    // A face-two zenith gives a negative sine; the horizontal distance is its size.
    horizontal = m_utility.FormatDistance(std::fabs(sd * std::sin(z)));
    height = m_utility.FormatDistance(sd * std::cos(z));
    if (m_driver && setupComplete && setupComplete()) {
      const double metres = m_driver->GetHeight(m_driver->GetCurrentHeightKind());
      distance.targetHeight = m_utility.ConvertDistance(metres, units::kMetre, units::kCurrentUnit);
      Pnt reduced;
      if (m_driver->ReduceShot(distance, &reduced, 0) == 1) {
        m_utility.SetCoordinate(reduced);
        for (int axis = 0; axis < 3; ++axis) axes[axis] = m_utility.FormatCoordinate(axis, 0, 0, -1);
      }
    }
  }
  {
    std::lock_guard lock(m_lock);
    m_pages[0].values = {angle, zenith, slope};
    m_pages[1].values = {angle, horizontal, height};
    m_pages[2].values = {axes[0], axes[1], axes[2]};
    for (int page = 0; page < 3; ++page) m_pages[page].colours = {colour, kObservationBlack, kObservationBlack};
  }
  Changed();
}

void CObservationPages::ShowGnssReading(const G2Data& snapshot) {
  if (!IsStaking()) SetDisplayMode(kObservationGnss);
  std::array<std::array<QString, 3>, 4> rows;
  for (auto& row : rows) row = {CLoadStr(text::ObsNoPosition), CLoadStr(text::ObsWaitingForSolution), QString()};
  const G2DataPosition& position = snapshot.position;
  if (position.solutionType != kSolutionNone) {
    const G2DataPosGeod& geodetic = position.geodetic;
    const DistanceFormat fromMetres{0, units::kMetre, units::kCurrentUnit, -1};
    rows[0] = {m_utility.FormatAngle(geodetic.latitude, 0, 0, units::kLatitude, -1),
               m_utility.FormatAngle(geodetic.longitude, 0, 0, units::kLongitude, -1),
               m_utility.FormatDistance(geodetic.height, fromMetres)};

    double north = 0, east = 0, elevation = 0;
    const int converted = m_position ? m_position->GeodeticToGrid(geodetic.latitude, geodetic.longitude,
                                                                  geodetic.height, &north, &east, &elevation)
                                     : 0;
    if (!m_position) {
      // Without a coordinate system there is no grid position to show.
    } else if (converted == kConversionBusy) {
      rows[1] = {CLoadStr(text::ObsNoPosition), CLoadStr(text::ObsConversionBusy),
                 CLoadStr(text::ObsConversionBusyMore)};
    } else {
      double n = m_utility.ConvertDistance(north, units::kMetre, units::kCurrentUnit);
      double e = m_utility.ConvertDistance(east, units::kMetre, units::kCurrentUnit);
      double z =
          IsDefined(elevation) ? m_utility.ConvertDistance(elevation, units::kMetre, units::kCurrentUnit) : kUndefined;
      if (m_local) m_local->TransformPoint(e, n, z);
      m_utility.SetCoordinateValues(n, e, z);
      rows[1] = {m_utility.FormatCoordinate(0, 0, 0, -1), m_utility.FormatCoordinate(1, 0, 0, -1),
                 m_utility.FormatCoordinate(2, 0, 0, -1)};
    }

    rows[2] = {m_utility.FormatDistance(std::max(geodetic.sigmaLatitude, geodetic.sigmaLongitude), fromMetres),
               m_utility.FormatDistance(geodetic.sigmaHeight, fromMetres), QSprintf("%.2f", snapshot.satellites.pdop)};

    const QDateTime utc = position.time.toUTC();
    const bool known = utc.isValid();
    const QTime time = utc.time();
    rows[3] = {m_utility.FormatDistance(position.speed, fromMetres) + QStringLiteral("/s"),
               m_utility.FormatDirection(position.course, 0),
               QSprintf("%02d:%02d:%02d (UTC)\n", known ? time.hour() : -1, known ? time.minute() : -1,
                        known ? time.second() : -1)};
  }
  {
    std::lock_guard lock(m_lock);
    for (int page = 0; page < 4; ++page) {
      m_pages[page].values = rows[page];
      m_pages[page].colours = {kObservationBlack, kObservationBlack, kObservationBlack};
    }
  }
  Changed();
}

void CObservationPages::SetStakePage(int index, const std::array<QString, 3>& labels,
                                     const std::array<QString, 3>& values, const std::array<int, 3>& colours) {
  {
    std::lock_guard lock(m_lock);
    int page = -1;
    if (m_mode == kObservationTotalStationStaking) page = index + 3;
    if (m_mode == kObservationGnssStaking) page = index + 4;
    if (page < 0 || page >= m_pageCount) return;
    m_pages[page] = {labels, values, colours};
  }
  Changed();
}

void CObservationPages::SetPageLabels(int page, const QString& top, const QString& middle, const QString& bottom) {
  {
    std::lock_guard lock(m_lock);
    if (page < 0 || page >= m_pageCount) return;
    m_pages[page].labels = {top, middle, bottom};
  }
  Changed();
}

void CObservationPages::SetPageValues(int page, const QString& top, const QString& middle, const QString& bottom,
                                      int topColour, int middleColour, int bottomColour) {
  {
    std::lock_guard lock(m_lock);
    if (page < 0 || page >= m_pageCount) return;
    m_pages[page].values = {top, middle, bottom};
    m_pages[page].colours = {topColour, middleColour, bottomColour};
  }
  Changed();
}

ObservationPage CObservationPages::Page(int page) const {
  std::lock_guard lock(m_lock);
  if (page < 0 || page >= m_pageCount) return {};
  return m_pages[page];
}
