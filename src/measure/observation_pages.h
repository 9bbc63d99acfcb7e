#pragma once

/// The observation bar's readout below the screen: up to six pages of three rows, each a label, a value and
/// the value's colour, for the instrument in use. A total-station reading fills pages 0 to 2 (angles and
/// slope distance; horizontal angle, horizontal distance and height difference; the reduced position), a
/// GNSS position pages 0 to 3; while staking the stakeout bar fills one page of its own. The readings are
/// formatted on the screen's thread, which owns the formatter's current coordinate; the stake page may be
/// written from the instrument's status thread, so the table is guarded.

#include "platform/survey/shot.h"

#include <QString>

#include <array>
#include <functional>
#include <mutex>
#include <optional>

class CGPSPosition;
class CLTParamDlg;
class CSurveyUtility;
class G2Data;
class T2;

/// What the bar shows: nothing, the total station, the total station while staking, GNSS, GNSS while staking.
enum ObservationDisplay : int {
  kObservationNone = 0,
  kObservationTotalStation = 1,
  kObservationTotalStationStaking = 2,
  kObservationGnss = 3,
  kObservationGnssStaking = 4,
};

/// Value colours as RGB colour values.
inline constexpr int kObservationBlack = 0;
inline constexpr int kObservationRed = 255;

struct ObservationPage {
  std::array<QString, 3> labels;  ///< top, middle, bottom
  std::array<QString, 3> values;
  std::array<int, 3> colours{kObservationBlack, kObservationBlack, kObservationBlack};
};

class CObservationPages {
 public:
  static constexpr int kMaxPages = 6;

  explicit CObservationPages(CSurveyUtility& utility) : m_utility(utility) {}

  /// The total-station driver whose heights, setup and level the readings use; null without one.
  void SetDriver(T2* driver) { m_driver = driver; }
  /// The grid conversion and the local transformation of GNSS positions; either may be null.
  void SetGnssConversion(CGPSPosition* position, const CLTParamDlg* local) {
    m_position = position;
    m_local = local;
  }
  /// Whether the current setup is complete with its backsight measured; without it no position is shown.
  std::function<bool()> setupComplete;
  /// Called after every change of the table, on the thread that made it: the bar shows the page again.
  std::function<void()> changed;

  /// Rebuilds the labels of modes 1 to 4; other values and the mode in force do nothing. Values stay.
  void SetDisplayMode(int mode);
  [[nodiscard]] int DisplayMode() const;
  [[nodiscard]] int PageCount() const;
  [[nodiscard]] int CurrentPage() const;
  /// The next page, wrapping to 0 after the last.
  void NextPage();
  /// Starts (true) or ends staking: modes 1 and 3 become 2 and 4 on their stake page, and back on page 0.
  void SetStaking(bool on);
  [[nodiscard]] bool IsStaking() const;

  /// Screen's thread: formats a total-station reading into pages 0 to 2. `current` gives the angles,
  /// `distance` the last shot with a distance (its target height is filled in); a message shows in red.
  void ShowTotalStationReading(const Shot& current, Shot distance, const QString& message);
  /// Screen's thread: the last total-station reading formatted again after a change of the units, its
  /// distance turned from the unit it came in into the project's unit now. A GNSS position shows again with
  /// the next epoch.
  void ShowReadingAgain();
  /// Screen's thread: formats a GNSS position into pages 0 to 3.
  void ShowGnssReading(const G2Data& snapshot);
  /// Any thread: the stake page (index 0) in modes 2 and 4; nothing in any other mode.
  void SetStakePage(int index, const std::array<QString, 3>& labels, const std::array<QString, 3>& values,
                    const std::array<int, 3>& colours);

  /// Page writers; a page index outside the page count does nothing.
  void SetPageLabels(int page, const QString& top, const QString& middle, const QString& bottom);
  void SetPageValues(int page, const QString& top, const QString& middle, const QString& bottom, int topColour,
                     int middleColour, int bottomColour);
  /// A copy of the page; an empty page for an index outside the page count.
  [[nodiscard]] ObservationPage Page(int page) const;

 private:
  void SetDisplayModeLocked(int mode);
  [[nodiscard]] QString AxisLabel(int axis) const;
  void Changed() const {
    if (changed) changed();
  }

  CSurveyUtility& m_utility;
  T2* m_driver = nullptr;
  CGPSPosition* m_position = nullptr;
  const CLTParamDlg* m_local = nullptr;

  /// The last total-station reading, its distances in `unit`.
  struct Reading {
    Shot current;
    Shot distance;
    QString message;
    int unit = 0;
  };
  std::optional<Reading> m_reading;

  mutable std::mutex m_lock;
  std::array<ObservationPage, kMaxPages> m_pages;
  int m_pageCount = 0;
  int m_currentPage = 0;
  int m_mode = kObservationNone;
  bool m_staking = false;
};
