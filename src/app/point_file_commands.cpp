#include "app/point_file_commands.h"

#include "app/application.h"
#include "app/document.h"
#include "app/document_view.h"
#include "app/main_frame.h"
#include "coordsys/gps_position.h"
#include "data/ui/coordinate_export_dialog.h"
#include "data/ui/coordinate_import_dialog.h"
#include "measure/survey_controller.h"

namespace {

/// The project's coordinate system for the conversion of geodetic rows; a failed set-up is only told.
class ProjectCoordSys : public ICoordSysSetup {
 public:
  explicit ProjectCoordSys(CQuenterlodeApp& app) : m_app(app) {}
  [[nodiscard]] QString GetCoordSys() const override { return m_app.GetCoordSys(); }
  [[nodiscard]] QString GetGeoidModelName() const override { return m_app.GetGeoidModel(); }
  bool RunSelectionDialog(const QString&) override { return false; }

 private:
  CQuenterlodeApp& m_app;
};

}  // namespace

void RunImportCoordinates(CQuenterlodeApp& app) {
  ProjectCoordSys coordSys(app);
  CGPSPosition position;
  position.SetCollaborators(&app.Prompt(), &coordSys);
  CDlgImportXYZ dialog(app.GetPointStore(), app.Units(), &app.RawFile(), &position, app.GetFrame());
  dialog.SetStartFolder(app.GetDataPath());
  dialog.SetNextNameHandler([&app](const QString& name) {
    if (CSurveyController* controller = app.GetSurveyController()) controller->SetNextPointName(name);
  });
  dialog.DoModal();
  if (CMainFrame* frame = app.GetFrame()) frame->DocumentView().ZoomExtents();
}

void RunExportCoordinates(CQuenterlodeApp& app) {
  CDlgExportXYZ dialog(app.GetPointStore(), app.Units(), &app.RawFile(), app.GetFrame());
  dialog.SetStartFolder(app.GetDocument().GetProjectFolder());
  dialog.DoModal();
}
