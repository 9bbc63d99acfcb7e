#pragma once

/// The two screens that give a base (reference) receiver its position. From the receiver: the receiver's own
/// positions are averaged while the screen is open, and the mean becomes the reference position; on a known
/// point the mean is also stored and paired with that point, and the local transformation is fitted again.
/// From a known point: a position typed as latitude, longitude and height, typed as grid coordinates or taken
/// from a picked point, tested against where the receiver stands. Both are modeless, made once and hidden when
/// done; on OK the profile takes the reference position, the raw file its records, and the correction link
/// page opens so that the base output can start.

#include "platform/survey/pnt.h"
#include "ui/dialog.h"
#include "ui/direction_fields.h"

#include "gnss/core/base_station.h"
#include "gnss/ui/reference_host.h"

#include <QString>

class CBtn;
class CEditEx;
class QLabel;
class QRadioButton;

class CGPSDlgRefAuto : public CKWDialog {
  Q_OBJECT

 public:
  explicit CGPSDlgRefAuto(IReferenceHost& host, QWidget* parent = nullptr);

  /// A new averaging run; `knownPoint` 1 sets the base on a named stored point (mode 35), 0 here (mode 34).
  void Start(int knownPoint);
  /// "G2_Message": one epoch tested on its own and, when it passes, added to the mean.
  void OnPositionNotice();
  void RestartAveraging();

  [[nodiscard]] const ReferenceAverage& Average() const { return m_average; }
  [[nodiscard]] CEditEx* KnownPointField() const { return m_name; }
  [[nodiscard]] QLabel* StatusLabel() const { return m_status; }
  [[nodiscard]] CEditEx* LatitudeField() const { return m_latitude; }
  [[nodiscard]] CEditEx* HeightField() const { return m_height; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnExtra() override;

 private:
  void Fill(bool readBack);
  void OnKnownPointLeft();
  void OnAntenna();
  /// The mean as a new point in the display unit; nothing, after telling the user, when it can't be
  /// converted.
  std::optional<Pnt> MeanPoint();
  /// Stores the point and gives it the mean's geodetic position; true when stored.
  bool StorePoint(Pnt& point);
  void Finish(const Pnt* stored);

  IReferenceHost& m_host;
  CEditEx* m_latitude = nullptr;
  CEditEx* m_longitude = nullptr;
  CEditEx* m_height = nullptr;
  CEditEx* m_name = nullptr;
  CEditEx* m_northing = nullptr;
  CEditEx* m_easting = nullptr;
  CEditEx* m_elevation = nullptr;
  CBtn* m_antenna = nullptr;
  QLabel* m_status = nullptr;
  int m_knownPoint = 0;
  ReferenceAverage m_average;
  Pnt m_known;
  QString m_statusText;
  /// The known point and the mean, shown again in the units in force when they change.
  CDirectionFields m_shownAgain;
};

class CGPSDlgRefKnown : public CKWDialog {
  Q_OBJECT

 public:
  explicit CGPSDlgRefKnown(IReferenceHost& host, QWidget* parent = nullptr);

  /// A new entry from the profile's reference position, in latitude and longitude.
  void Reset();
  /// Converts between the two entries, shows the six values and enables what the entry allows.
  void Update();
  /// The map pick's answer; shows the screen again.
  void OnPointPicked(std::optional<ReferencePoint> point);
  void OnPickPoint();

  [[nodiscard]] bool IsGridEntry() const { return m_gridEntry; }
  [[nodiscard]] const std::optional<ReferencePoint>& PickedPoint() const { return m_picked; }
  [[nodiscard]] CEditEx* Field(int index) const { return m_fields[std::size_t(index)]; }
  [[nodiscard]] QRadioButton* GeodeticChoice() const { return m_geodetic; }
  [[nodiscard]] QRadioButton* GridChoice() const { return m_grid; }
  /// The fields, in their order.
  enum FieldIndex : int { kLatitude, kLongitude, kHeight, kNorthing, kEasting, kElevation };

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void OnFieldLeft(int index);
  void OnEntry(bool grid);
  void OnAntenna();

  IReferenceHost& m_host;
  std::array<CEditEx*, 6> m_fields{};
  QRadioButton* m_geodetic = nullptr;
  QRadioButton* m_grid = nullptr;
  CBtn* m_pick = nullptr;
  CBtn* m_antenna = nullptr;
  bool m_gridEntry = false;
  bool m_converted = false;                               ///< the last conversion between the two entries was good
  double m_latitude = 0, m_longitude = 0, m_height = 0;   ///< degrees, metres
  double m_northing = 0, m_easting = 0, m_elevation = 0;  ///< metres
  std::optional<ReferencePoint> m_picked;
  /// The position, shown again in the units in force when they change.
  CDirectionFields m_shownAgain;
};
