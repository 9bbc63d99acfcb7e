#pragma once

/// What the coordinate-system screens need of the application: the position service, the project's current
/// system and the default offered when a project has none, the units and the backup of the user-defined
/// systems. The application implements it.

#include "coordsys/gps_position.h"

class CSurveyUtility;

#include <QString>

class ICoordSysScreens {
 public:
  virtual ~ICoordSysScreens() = default;
  [[nodiscard]] virtual CGPSPosition& GetPosition() = 0;
  /// The project's current system, empty when none is chosen.
  [[nodiscard]] virtual QString GetCoordSys() const = 0;
  /// The "DatumHorz" default of the ini section "DEFAULTS".
  [[nodiscard]] virtual QString GetDefaultHorzCoordSys() const = 0;
  /// The project's units, through which the detail fields show and read their values.
  [[nodiscard]] virtual CSurveyUtility& GetUnits() = 0;
  /// Rewrites "BackupUserCoordSys.csmap" with every user-defined system.
  virtual void BackupUserCoordSys() = 0;
};

/// A combo box of the screen kit as the position service's choice lists fill it.
class CComboEx;
class CComboChoices final : public IChoiceList {
 public:
  explicit CComboChoices(CComboEx& combo) : m_combo(combo) {}
  void ResetContent() override;
  int AddString(const QString& text) override;
  void SetItemData(int position, int data) override;
  void SetCurSel(int position) override;

 private:
  CComboEx& m_combo;
};
