#pragma once

/// The coordinate-system side of the application: the one position conversion service and the one local
/// transformation of the run, and the screens that choose the project's system, convert between systems and
/// edit the local transformation, as the menus open them. Made at start-up, after the settings and before
/// the frame; the modeless transformation screens are made on first use and closed by `CloseScreens`.

#include "coordsys/gps_position.h"

#include <QString>

#include <memory>

class CAppCommands;
class CLTPairsDlg;
class CLTParamDlg;
class CLTParamScreen;
class CQuenterlodeApp;

class CCoordSysHost final : public ICoordSysSetup {
 public:
  explicit CCoordSysHost(CQuenterlodeApp& app);
  ~CCoordSysHost() override;
  CCoordSysHost(const CCoordSysHost&) = delete;
  CCoordSysHost& operator=(const CCoordSysHost&) = delete;

  [[nodiscard]] CGPSPosition& Position() { return m_position; }
  [[nodiscard]] CLTParamDlg& Transformation() { return *m_transformation; }

  // What the position service asks when the project's system is set up.
  [[nodiscard]] QString GetCoordSys() const override;
  [[nodiscard]] QString GetGeoidModelName() const override;
  /// The selection dialog in prompt mode with `reason`; true when a choice was confirmed and set up.
  bool RunSelectionDialog(const QString& reason) override;

  /// The settings menu's choice of the project's system and vertical model.
  void RunSelection();
  /// The calculations menu's coordinate calculator, modal.
  void RunCalculator();
  /// The calculations menu's local transformation: the parameter screen shown and refreshed.
  void ShowLocalTransformation();
  /// The pairs screen, shown with a new pair whose measured side is this position (display unit, untransformed).
  void ShowMeasuredPair(double northing, double easting, double elevation);
  /// Closes the transformation screens, at the end of the run.
  void CloseScreens();

  // The calculator's settings, "GeoCalcHorz1/2" (a name that does not locate reads as "UTM83-11") and
  // "GeoCalcVert1/2"; `side` 1 or 2.
  [[nodiscard]] QString GeoCalcHorz(int side) const;
  [[nodiscard]] QString GeoCalcVert(int side) const;
  void SetGeoCalcHorz(int side, const QString& name);
  void SetGeoCalcVert(int side, const QString& name);

 private:
  class SelectHost;
  class CalcHost;
  class TransformHost;

  CQuenterlodeApp& m_app;
  CGPSPosition m_position;
  std::unique_ptr<CLTParamDlg> m_transformation;
  std::unique_ptr<TransformHost> m_transformHost;
  std::unique_ptr<CLTParamScreen> m_paramScreen;
  std::unique_ptr<CLTPairsDlg> m_pairsScreen;
};

/// Registers the coordinate-system commands: the selection, the calculator and the local transformation.
void InstallCoordSysCommands(CQuenterlodeApp& app, CAppCommands& commands);
