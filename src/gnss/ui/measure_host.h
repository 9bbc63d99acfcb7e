#pragma once

/// The part of the point measurement's host that the GNSS manager answers: snapshots, the working profile,
/// the settings, the driver's raw-log events and dynamics, the position notices and the occupation. The
/// application derives from it and adds the store dialog, the raw file, the stakeout bar and the rest.
///
///   class AppMeasureHost : public G2MeasureHost { ... };
///   AppMeasureHost host(app.Gnss(), ...);
///   RunGnssMeasurement(app.Gnss(), host, mode, &frame);

#include "gnss/ui/measure_dialog.h"

class G2;

class G2MeasureHost : public IGnssMeasureHost {
 public:
  explicit G2MeasureHost(G2& manager) : m_manager(manager) {}

  bool GetLatestData(G2Data& data) override;
  [[nodiscard]] structProfileG2 WorkingProfile() const override;
  [[nodiscard]] GnssMeasureSettings Settings() const override;
  [[nodiscard]] bool IsRawLoggingActive() override;
  void WriteEvent(int code, const QString& name, const QString& description) override;
  void SetStatic(bool on) override;
  void SetPositionNotices(bool on) override;
  bool TakeMeasureEpoch(G2Data& data) override;
  [[nodiscard]] QString SolutionText(int code) const override;
  void ResetOccupation(const structToleranceG2& tolerance) override;
  int ProcessOccupationEpoch(const G2Data& snapshot, G2DataStatistics& statistics, int startRequested) override;
  [[nodiscard]] double ReduceAntennaHeight(int mode) const override;

 protected:
  G2& m_manager;
};

/// Runs one measurement in `mode`, with the manager's "G2_Message" notices reaching the dialog on the
/// screen's thread: 1 OK, 2 Cancel.
int RunGnssMeasurement(G2& manager, IGnssMeasureHost& host, int mode, QWidget* parent);
