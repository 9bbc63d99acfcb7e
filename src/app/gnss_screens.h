#pragma once

/// The point measurement's host in the program: the store dialog, the point store, the raw file, the
/// project's calibration, the check shot, the point pairs of the local transformation and the linework
/// answer the measurement dialog here. The GNSS screens hang on the application through
/// `InstallGnssScreenCommands`.

#include "gnss/ui/measure_host.h"

class CAppCommands;
class CQuenterlodeApp;

class CAppGnssMeasureHost : public G2MeasureHost {
 public:
  CAppGnssMeasureHost(CQuenterlodeApp& app, G2& manager);

  [[nodiscard]] bool ReceiverNeedsPointName() const override;
  void RunConfigurationSheet() override;
  void RunRawLoggingDialog() override;

  CSurveyUtility& Units() override;
  void TransformPoint(double& easting, double& northing, double& elevation) override;
  void SuspendMapRedraws(bool suspend) override;
  void PlaySound(int sound) override;
  int RunStorePoint(Pnt& point, int flags, const G2DataStatistics* statistics,
                    const std::function<bool(const Pnt& stored)>& writeRecords) override;
  void SetGeodetic(const QString& name, const G2DataPosGeod& geodetic) override;
  bool WriteGnssStatistics(const Pnt& point, double trueHeight, double measuredHeight, int timeOfDay,
                           const G2DataStatistics& statistics, const RawGnssOffset& offset, bool stake) override;

  bool GetCheckPoint(Pnt& point) override;
  bool RunCheckShot(const Pnt& checkPoint, const Pnt& measured) override;
  void EndCheckShot() override;
  void ShowPairs(double northing, double easting, double elevation) override;
  /// Staking a GNSS position is not offered (the stakeout bar judges none): refused, nothing stored.
  int ShowStakeResults(Pnt& point) override;
  bool FillStakeRecord(const Pnt& point) override;
  void AfterStore(const Pnt& point) override;

  [[nodiscard]] QString TopoDescription() const override;
  [[nodiscard]] bool TopoFeatureIsLine() const override;
  void NoteActiveFigure() override;
  [[nodiscard]] QString NextPointName() const override;
  void AdvanceNextPointName(const QString& stored) override;
  [[nodiscard]] GnssNameRules NameRules() const override;
  [[nodiscard]] bool PointExists(const QString& name) const override;
  bool StoreMeasuredPoint(const Pnt& point, int codeKind,
                          const std::function<bool(const Pnt& stored)>& writeRecords) override;
  void AddToLinework(const Pnt& point) override;

 private:
  CQuenterlodeApp& m_app;
  bool m_suspended = false;
};

/// The receiver's face of the instrument bar, the GNSS screens and the observation bar's GNSS readings.
/// Installed after the instrument tools, whose total-station face it keeps beside the receiver's.
void InstallGnssScreenCommands(CQuenterlodeApp& app, CAppCommands& commands);
