// The stake dialogs, on a job staked from a setup on point 1.

#include "gallery.h"

#include "setup/setup_record.h"
#include "stakeout/ui/stake_dialogs.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

namespace {

class GalleryRobot : public IStakeTurnInstrument {
 public:
  std::optional<double> ReadHorizontalAngle() override { return 12.5; }
  bool SetHorizontalCircle(double) override { return true; }
  bool IsMotorised() const override { return true; }
  bool CanTrack() const override { return false; }
  bool CanCancel() const override { return true; }
  void StopTracking() override {}
};

CSurveyUtility& Units() {
  static CSurveyUtility units;
  static const bool metres = [] {
    units.SetDistanceUnit(units::kMetre, false);
    units.SetDistancePrecision(3, false);
    return true;
  }();
  (void)metres;
  return units;
}

}  // namespace

GALLERY_SCREEN(CStakeHgtDlg) {
  CStakeHgtDlg dialog(
      Units(), [] { return std::optional<Pnt>(); }, &gallery::Frame());
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CStakeInfoDlg) {
  GalleryRobot robot;
  COrientate setup;
  CStakeInfoDlg dialog(Units(), robot, setup, nullptr, &gallery::Frame());
  dialog.SetPointName("101");
  dialog.SetShot({45.2531, 88.4512, 24.318, 1.5});
  dialog.DoModal();
  return nullptr;
}
