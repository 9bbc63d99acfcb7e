#pragma once

/// Two small stake dialogs: the design elevation to stake, and the angles and distances to a design point
/// before the instrument turns to it, with zero on point.

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"
#include "stakeout/zero_on_point.h"
#include "ui/dialog.h"

#include <functional>
#include <optional>

class CEditEx;
class CStaticEx;
class CSurveyUtility;
class COrientate;
class CTDSRaw;
class QCheckBox;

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
  /// The instrument follows the prism; OK switches prism lock and tracking off first.
  [[nodiscard]] virtual bool CanTrack() const = 0;
  /// The connection lets the user decline the turn.
  [[nodiscard]] virtual bool CanCancel() const = 0;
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
