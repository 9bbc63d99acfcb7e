#pragma once

/// Two small stake dialogs: the design elevation to stake, and the angles and distances to a design point
/// before the instrument turns to it, with zero on point.

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"
#include "stakeout/next_point.h"
#include "stakeout/zero_on_point.h"
#include "ui/dialog.h"
#include "ui/direction_fields.h"

#include <array>
#include <functional>
#include <optional>

class CEditEx;
class CStaticEx;
class CSurveyUtility;
class COrientate;
class CTDSRaw;
class CBtn;
class QCheckBox;
class QLabel;
class StkManager;

/// The design elevation to stake, typed or taken from a stored point.
class CStakeHgtDlg : public CKWDialog {
  Q_OBJECT

 public:
  /// `pickPoint` lets the user pick a stored point from the point list; nothing when none was picked.
  CStakeHgtDlg(const CSurveyUtility& units, std::function<std::optional<Pnt>()> pickPoint, QWidget* parent = nullptr);

  /// In the current distance unit; kUndefined after a pick of a point without elevation.
  [[nodiscard]] double Elevation() const { return m_elevation; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowElevation();
  void ReadElevation(const QString& text);
  void Pick();

  const CSurveyUtility& m_units;
  std::function<std::optional<Pnt>()> m_pickPoint;
  double m_elevation = 0.0;
  CEditEx* m_field = nullptr;
};

/// What the turn dialog asks of the instrument.
class IStakeTurnInstrument : public ICircleInstrument {
 public:
  [[nodiscard]] virtual bool IsMotorised() const = 0;
  /// The instrument follows the prism; OK switches prism lock and tracking off first, unless the instrument
  /// turns while it tracks.
  [[nodiscard]] virtual bool CanTrack() const = 0;
  /// The connection lets the user decline the turn.
  [[nodiscard]] virtual bool CanCancel() const = 0;
  /// The link carries the turn with tracking on, so OK leaves tracking as it is.
  [[nodiscard]] virtual bool TurnsWhileTracking() const { return false; }
  virtual void StopTracking() = 0;
};

/// The angles and distances to the design point, whether to turn to it, and zero on point.
class CStakeInfoDlg : public CKWDialog {
  Q_OBJECT

 public:
  CStakeInfoDlg(const CSurveyUtility& units, IStakeTurnInstrument& instrument, COrientate& setup, CTDSRaw* raw,
                QWidget* parent = nullptr);

  void SetPointName(const QString& name) { m_pointName = name; }
  void SetShot(const Shot& shot) { m_shot = shot; }
  [[nodiscard]] const Shot& GetShot() const { return m_shot; }
  /// 1 when the instrument is to turn.
  [[nodiscard]] int Turn() const { return m_turn; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnExtra() override;

 private:
  void ShowValues();

  const CSurveyUtility& m_units;
  IStakeTurnInstrument& m_instrument;
  COrientate& m_setup;
  CTDSRaw* m_raw;
  QString m_pointName;
  Shot m_shot{0, 0, 0, 0};
  int m_turn = 1;
  CStaticEx* m_horizontalAngle = nullptr;
  CStaticEx* m_verticalAngle = nullptr;
  CStaticEx* m_slopeDistance = nullptr;
  CStaticEx* m_horizontalDistance = nullptr;
  QCheckBox* m_turnBox = nullptr;
};

/// What the stake point dialog asks of the program.
class IStakePointHost {
 public:
  virtual ~IStakePointHost() = default;
  /// The points, the setup and the prompt that the choice of a point reads.
  [[nodiscard]] virtual NextPointContext NextPoints() = 0;
  /// Where the rover is, or the total station's last point; nothing without either.
  [[nodiscard]] virtual std::optional<Pnt> CurrentPosition() = 0;
  /// A GNSS receiver is active, or a connected total station has a last point.
  [[nodiscard]] virtual bool HasPosition() const = 0;
  [[nodiscard]] virtual bool CanOpenStakeList() const = 0;
  virtual void OpenStakeList(const Pnt& design) = 0;
  /// The guidance bar for the point, as a point of the list.
  virtual void StakePoint(const Pnt& point) = 0;
  /// Back to the main menu.
  virtual void MainMenu() = 0;
};

/// The design point to stake before the guidance starts: typed, stepped to the previous or next point, or
/// the nearest to the current position, with a plan offset that stays for the following points. Shown
/// modeless, once for each point; OK and Cancel hide it.
class CStkPntDlg : public CKWDialog {
  Q_OBJECT

 public:
  CStkPntDlg(StkManager& settings, const CSurveyUtility& units, IStakePointHost& host, QWidget* parent = nullptr);

  /// Starts on a point; without one a drawing point or a point of another group cancels the dialog.
  void SetPoint(const Pnt* point);
  /// The offset distance or direction differs from 0.
  [[nodiscard]] bool HasOffset() const;
  /// The project closed: the dialog goes without a point or an offset, and opens nothing else.
  void ForgetProject();
  [[nodiscard]] const Pnt& DesignPoint() const { return m_design; }
  /// The design point moved by the offset: what is staked.
  [[nodiscard]] const Pnt& OffsetPoint() const { return m_offsetPoint; }

  /// The buttons' handlers.
  void OnPrevious();
  void OnNext();
  void OnNearest();
  void OnStakeList();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void showEvent(QShowEvent* event) override;

 private:
  void Refresh();
  /// The offset point's coordinates and the design point's description.
  void ShowCoordinates();
  void NameChanged(const QString& text);
  void Choose(const std::optional<Pnt>& found);
  [[nodiscard]] bool IsProjectPoint() const;

  StkManager& m_settings;
  const CSurveyUtility& m_units;
  IStakePointHost& m_host;
  Pnt m_design;
  Pnt m_offsetPoint;
  double m_offsetDirection = 0;  ///< Decimal degrees, an azimuth.
  double m_offsetDistance = 0;   ///< Current distance unit.
  bool m_list = true;
  CEditEx* m_name = nullptr;
  CEditEx* m_direction = nullptr;
  CEditEx* m_distance = nullptr;
  std::array<CStaticEx*, 3> m_coordinates{};
  std::array<QLabel*, 3> m_coordinateLabels{};
  CStaticEx* m_description = nullptr;
  CBtn* m_previous = nullptr;
  CBtn* m_next = nullptr;
  CBtn* m_nearest = nullptr;
  CBtn* m_stakeList = nullptr;
  QCheckBox* m_listBox = nullptr;
  QCheckBox* m_hideBox = nullptr;
  CDirectionFields m_directions;
};
