// The surface screens, on a job with its stockpile built from the stored points and a loaded ground
// surface file.

#include "gallery.h"

#include "landxml/cgpoints_qv.h"
#include "landxml/document.h"
#include "platform/base/user_prompt.h"
#include "platform/surface/surface_library.h"
#include "roads/surface_settings.h"
#include "roads/ui/surface_dialogs.h"
#include "support/silent_prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QTemporaryDir>

namespace {

class GallerySurfaces final : public ISurfaceHost, public ISurfaceScreens {
 public:
  GallerySurfaces() : m_manager(*this) {
    utility.SetDistanceUnit(units::kMetre, false);
    SetSurfaceDefaults(library);
    document.InitDocument(0);
    auto owned = std::make_unique<lx::CgPointsQV>(document.GetCgPoints());
    lx::CgPointsQV* group = owned.get();
    document.GetCgPoints()->SetAt("Quarry East", std::move(owned));
    document.SetMainPointGroup(group);
    int n = 100;
    for (auto [e, nn, z] : {std::tuple{5000.0, 2000.0, 211.2},
                            {5040.0, 2000.0, 210.8},
                            {5040.0, 2040.0, 211.0},
                            {5000.0, 2040.0, 211.4},
                            {5020.0, 2020.0, 216.9},
                            {5010.0, 2030.0, 214.1}}) {
      auto p = std::make_unique<lx::CgPointQV>(group);
      const QString name = QString::number(++n);
      p->setName(name);
      p->setCoordinates(nn, e, z);
      group->AddPoint(name, std::move(p));
    }
    // The ground before the stockpile, as a surface file.
    SurfaceLibrary before;
    before.twAddListStart("ground");
    for (auto [e, nn] : {std::pair{4990.0, 1990.0}, {5050.0, 1990.0}, {5050.0, 2050.0}, {4990.0, 2050.0}})
      before.twAddListPnt(e, nn, 210.5);
    before.twAddListEnd();
    const QString path = folder.filePath("Original ground.twb");
    before.twWriteTWBfile("ground", path, "Original ground");
    m_manager.LoadFile(path);
    for (auto& entry : *document.GetSurfaces())
      for (auto& surface : *entry.value->GetSurfaces()) m_manager.ToggleSurface(*surface.value);
    m_manager.TogglePart(*document.GetPointDatabaseSurface(), SurfacePart::Contours);
  }

  lx::LXDocQV& Document() override { return document; }
  lx::SurfaceBuildContext BuildContext() override {
    lx::SurfaceBuildContext context;
    context.library = &library;
    context.formatter = &utility;
    return context;
  }
  lx::SurfaceQV* ActiveSurface() const override { return active; }
  void SetActiveSurface(lx::SurfaceQV* surface) override { active = surface; }
  void SetSurfaceElevations(bool) override {}
  QString ProjectFolder() const override { return folder.path(); }
  QString DataFolder() const override { return folder.path(); }
  const CSurveyUtility& Utility() const override { return utility; }
  bool PreserveTin() const override { return true; }
  bool FaceColours() const override { return true; }
  void SetSurfaceDisplaySettings(bool, bool) override {}

  CSurfaceMgrDlg& SurfaceManagerDialog() override {
    if (!m_dialog) m_dialog = new CSurfaceMgrDlg(m_manager, *this, &gallery::Frame());
    return *m_dialog;
  }
  CSurfaceVolumeDlg& SurfaceVolumeDialog() override {
    if (!m_volumes) m_volumes = new CSurfaceVolumeDlg(*this, *this, &gallery::Frame());
    return *m_volumes;
  }
  void ShowSurfaceToolbar(int) override {}
  void SetMouseOperator(int, CSurfaceToolbar*) override {}
  void ResetMouseOperator() override {}
  void ReturnToMainMenu() override {}

  QTemporaryDir folder;
  SurfaceLibrary library;
  CSurveyUtility utility;
  SilentPrompt prompt;
  lx::LXDocQV document;
  lx::SurfaceQV* active = nullptr;

 private:
  CSurfaceManager m_manager;
  CSurfaceMgrDlg* m_dialog = nullptr;
  CSurfaceVolumeDlg* m_volumes = nullptr;
};

GallerySurfaces& Surfaces() {
  static GallerySurfaces surfaces;
  return surfaces;
}

}  // namespace

GALLERY_SCREEN(CSurfaceMgrDlg) {
  auto* dialog = new CSurfaceMgrDlg(Surfaces().SurfaceManagerDialog().Manager(), Surfaces(), &gallery::Frame());
  dialog->ShowModeless(true);
  dialog->RefreshTree();
  return dialog;
}

GALLERY_SCREEN(CSurfaceVolumeDlg) {
  auto* dialog = new CSurfaceVolumeDlg(Surfaces(), Surfaces(), &gallery::Frame());
  dialog->ShowModeless(true);
  dialog->Refresh();
  return dialog;
}

GALLERY_SCREEN(CSurfaceSettingDlg) {
  CSurfaceSettingDlg dialog(Surfaces(), &gallery::Frame());
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CSurfaceSelectDlg) {
  CSurfaceSelectDlg dialog(Surfaces(), Surfaces(), &gallery::Frame());
  dialog.DoModal();
  return nullptr;
}

GALLERY_SCREEN(CSurfaceToolbar) {
  auto* bar = new CSurfaceToolbar(Surfaces(), Surfaces().prompt, &gallery::Frame());
  bar->Show();
  // Docked across the frame, as tall as its label asks.
  bar->resize(gallery::Frame().width(), bar->heightForWidth(gallery::Frame().width()));
  return bar;
}
