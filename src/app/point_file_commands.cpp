#include "app/point_file_commands.h"

#include "app/application.h"
#include "app/coordsys_host.h"
#include "app/document.h"
#include "app/document_view.h"
#include "app/main_frame.h"
#include "data/ui/coordinate_export_dialog.h"
#include "data/ui/coordinate_import_dialog.h"
#include "data/ui/cut_sheet_dialog.h"
#include "measure/survey_controller.h"

void ImportAsciiCoordinates(CQuenterlodeApp& app) {
  // Geodetic rows go to grid through the project's system; a failed set-up offers the selection.
  CDlgImportXYZ dialog(app.GetPointStore(), app.Units(), &app.RawFile(), &app.CoordSys().Position(), app.GetFrame());
  dialog.SetStartFolder(app.GetDataPath());
  dialog.SetNextNameHandler([&app](const QString& name) {
    if (CSurveyController* controller = app.GetSurveyController()) controller->SetNextPointName(name);
  });
  dialog.DoModal();
  if (CMainFrame* frame = app.GetFrame()) frame->DocumentView().ZoomExtents();
}

void ExportAsciiCoordinates(CQuenterlodeApp& app) {
  CDlgExportXYZ dialog(app.GetPointStore(), app.Units(), &app.RawFile(), app.GetFrame());
  dialog.SetStartFolder(app.GetDocument().GetProjectFolder());
  dialog.DoModal();
}

void RunCutSheetReport(CQuenterlodeApp& app) {
  CCutSheetRpt dialog(app.RawFile(), app.GetDocument().GetProjectFolder(), app.GetFrame());
  dialog.DoModal();
}
