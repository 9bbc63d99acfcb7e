// The measurement screens, on an instrument in auto-location mode.

#include "gallery.h"

#include "instruments/profile.h"
#include "measure/ui/auto_location_dialog.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

namespace {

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

GALLERY_SCREEN(CAutoLocTHDlg) {
  CTH_Data record;
  record.SetMode(2);
  record.SetHeight(2, 0.3);
  CAutoLocTHDlg dialog(Units());
  dialog.SetTargetHeightData(record, CAutoLocTHDlg::kLaserDotOffset);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CAutoLocTHDlgInaccessible) {
  CAutoLocTHDlg dialog(Units());
  dialog.SetTargetHeightData(CTH_Data(), CAutoLocTHDlg::kInaccessiblePoint);
  dialog.DoModal();
  return nullptr;
}
