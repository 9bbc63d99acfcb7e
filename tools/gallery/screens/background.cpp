// The background layer manager with a site drawing and an aerial picture, its two property dialogs and the
// DXF export.

#include "gallery.h"

#include "landxml/alignment.h"
#include "landxml/document.h"
#include "map/model.h"
#include "map/ui/background_dialogs.h"
#include "map/ui/dxf_export_dialog.h"
#include "platform/base/user_prompt.h"
#include "support/design_on_map.h"
#include "support/silent_prompt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

class Host : public IBackgroundHost {
 public:
  QString folder;
  SilentPrompt prompt{true};
  IUserPrompt& Prompt() override { return prompt; }
  bool CheckFreeMemory(int) override { return true; }
  [[nodiscard]] QString ProjectFolder() const override { return folder; }
  [[nodiscard]] int DistanceUnit() const override { return 1; }
  [[nodiscard]] double FromMetres(double metres) const override { return metres; }
  void RedrawMap() override {}
  void SaveProjectIni() override {}
  [[nodiscard]] std::vector<FEATURE_CONTROL*> ProjectFeatures() const override { return {}; }
  [[nodiscard]] FEATURE_CONTROL* DefaultFeature() const override { return nullptr; }
  [[nodiscard]] std::vector<scene::Key> ViewSegments() const override { return {}; }
  [[nodiscard]] lx::GapClosingSettings GapSettings() const override { return {}; }
  void DrawDesign() override {}
  void SetAutoFlush(bool) override {}
  [[nodiscard]] QString NextPointName() const override { return "1"; }
  bool StorePoint(const Pnt&) override { return true; }
  void SetNextPointName(const QString&, bool) override {}
};

struct Site : DesignOnMap {
  QTemporaryDir folder;
  Host host;
  std::unique_ptr<CBackGndLayers> layers;

  Site() {
    host.folder = folder.path() + "/";
    layers = std::make_unique<CBackGndLayers>(host, model, document, *dxf);
    layers->BuildInitialTree();
    Write("Site plan.dxf",
          "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nBUILDINGS\n62\n1\n0\nLAYER\n2\nKERBS\n62\n3\n"
          "0\nLAYER\n2\nTREES\n62\n3\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
          "0\nLINE\n8\nBUILDINGS\n10\n1000\n20\n2000\n11\n1020\n21\n2000\n0\nLINE\n8\nKERBS\n10\n1000\n20\n1990\n11\n10"
          "50\n"
          "21\n1990\n0\nPOINT\n8\nTREES\n10\n1010\n20\n1995\n0\nENDSEC\n0\nEOF\n");
    layers->LoadLayer("Site plan.dxf", "1,TREES");
    QImage picture(200, 100, QImage::Format_RGB888);
    picture.fill(QColor(90, 140, 70));
    picture.save(QDir(folder.path()).filePath("aerial.jpg"));
    Write("aerial.jgw", "1\n0\n0\n-1\n1000\n2000\n");
    layers->LoadLayer("aerial.jpg", "1,80");
  }
  void Write(const QString& name, const QByteArray& contents) {
    QFile file(QDir(folder.path()).filePath(name));
    if (file.open(QIODevice::WriteOnly)) file.write(contents);
  }
  RecTree* Record(RecKind kind) const { return layers->Find(kind); }
};

// Kept to the end of the run: the manager window, which the frame owns, refers to it.
Site& TheSite() {
  static Site* site = new Site;
  return *site;
}

struct Points : EmptyExportSource {
  [[nodiscard]] int CurveResolution() const override { return 10; }
};

QString Metres(double value) { return QString::number(value, 'f', 3) + " m"; }

}  // namespace

GALLERY_SCREEN(CBackGndMgrDlg) {
  auto* manager = new CBackGndMgrDlg(*TheSite().layers, {{}, Metres, {}}, &gallery::Frame());
  manager->ShowManager(1, 0);
  return manager;
}

GALLERY_SCREEN(CBackGndDXFDlg) {
  CBackGndDXFDlg dialog(&gallery::Frame());
  dialog.DoModal(*TheSite().Record(RecKind::DxfFile));
  return nullptr;
}

GALLERY_SCREEN(CBackGndImageDlg) {
  CBackGndImageDlg dialog(Metres, &gallery::Frame());
  dialog.DoModal(*TheSite().Record(RecKind::Image));
  return nullptr;
}

GALLERY_SCREEN(CDlgExportDXF) {
  static Points points;
  static DxfExportOptions options;
  options.id = options.elevation = true;
  CDlgExportDXF dialog(options, TheSite().dxf->Reader(), points, {}, &gallery::Frame());
  dialog.DoModal();
  return nullptr;
}
