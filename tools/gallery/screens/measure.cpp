// The measurement screens, on an instrument in auto-location mode.

#include "gallery.h"

#include "instruments/profile.h"
#include "measure/ui/auto_location_dialog.h"
#include "units/survey_utility.h"

GALLERY_SCREEN(CAutoLocTHDlg) {
  CTH_Data record;
  record.SetMode(2);
  record.SetHeight(2, 0.3);
  CAutoLocTHDlg dialog(gallery::MetricUnits());
  dialog.SetTargetHeightData(record, CAutoLocTHDlg::kLaserDotOffset);
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CAutoLocTHDlgInaccessible) {
  CAutoLocTHDlg dialog(gallery::MetricUnits());
  dialog.SetTargetHeightData(CTH_Data(), CAutoLocTHDlg::kInaccessiblePoint);
  dialog.DoModal();
  return nullptr;
}
