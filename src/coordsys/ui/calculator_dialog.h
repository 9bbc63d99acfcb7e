#pragma once

/// The coordinate calculator: one position converted between two freely chosen systems, each with its own
/// vertical model, in either direction, with each side's system summary, grid scale factor and meridian
/// convergence at the position on request. The systems and models are chosen in a second dialog and outlive
/// the calculator as settings; the values do not. Values are held in metres and degrees, as the position
/// service converts them, and shown in the project's units.

#include "coordsys/ui/coordsys_screens.h"
#include "platform/base/undefined.h"
#include "ui/dialog.h"

#include <array>

class CBtn;
class CComboEx;
class CEditEx;
class QLabel;

/// The calculator's settings, in the ini section "DEFAULTS".
class ICoordCalcHost : public ICoordSysScreens {
 public:
  /// "GeoCalcHorz1", "GeoCalcVert1", "GeoCalcHorz2", "GeoCalcVert2".
  [[nodiscard]] virtual QString GetGeoCalcHorz(int side) const = 0;
  [[nodiscard]] virtual QString GetGeoCalcVert(int side) const = 0;
  virtual void SetGeoCalcHorz(int side, const QString& name) = 0;
  virtual void SetGeoCalcVert(int side, const QString& name) = 0;
  virtual bool SaveSettings() = 0;
};

class CGeoCalcDlg : public CKWDialog {
  Q_OBJECT
 public:
  explicit CGeoCalcDlg(ICoordCalcHost& app, QWidget* parent = nullptr);

  /// The value box of `side` (1 or 2) and `axis` (0 first, 1 second, 2 third) as shown.
  [[nodiscard]] CEditEx* ValueBox(int side, int axis) const;
  [[nodiscard]] QString ValueLabel(int side, int axis) const;
  /// Values in metres or degrees; `kUndefined` while unset.
  [[nodiscard]] double Value(int side, int axis) const;

  /// Converts side 1 into side 2 (direction 1) or side 2 into side 1 (0).
  void ConvertSides(int direction);
  void ShowSystemInfo(int side);
  /// Runs the choice of the systems; 1 when confirmed, the values then cleared.
  int ChooseSystems();

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  struct Side {
    std::array<double, 3> values{kUndefined, kUndefined, kUndefined};
    bool geographic = false;
    QString system, model;
    std::array<CEditEx*, 3> boxes{};
    std::array<QLabel*, 3> labels{};
    CBtn* info = nullptr;  ///< Captioned with the side's system; shows its information.
  };
  void LoadSystems();
  void UpdateDisplay();
  void ReadBox(int side, int axis);
  [[nodiscard]] QString SystemName(int side) const;

  ICoordCalcHost& m_app;
  std::array<Side, 2> m_sides;
};

/// The choice of the calculator's two systems and vertical models, by group.
class CGeoCalcSelectDlg : public CKWDialog {
  Q_OBJECT
 public:
  explicit CGeoCalcSelectDlg(ICoordSysScreens& app, QWidget* parent = nullptr);

  void Init(const QString& system1, const QString& model1, const QString& system2, const QString& model2);
  void GetChoice(QString& system1, QString& model1, QString& system2, QString& model2) const;

  [[nodiscard]] CComboEx* GroupCombo(int side) const { return m_sides[side - 1].groups; }
  [[nodiscard]] CComboEx* SystemCombo(int side) const { return m_sides[side - 1].systems; }
  [[nodiscard]] CComboEx* ModelCombo(int side) const { return m_sides[side - 1].models; }

 protected:
  void OnInitDialog() override;

 private:
  struct Side {
    CComboEx* groups = nullptr;
    CComboEx* systems = nullptr;
    CComboEx* models = nullptr;
    QLabel* description = nullptr;
    QString system, model, group;
  };
  void Refresh(int side, bool groupChanged, bool description);

  ICoordSysScreens& m_app;
  std::array<Side, 2> m_sides;
};
