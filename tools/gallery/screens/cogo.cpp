// The calculation bars and screens, on a small site of stored points: a building corner, a kerb line and the
// control points around them.

#include "gallery.h"

#include "cogo/ui/cogo_bars.h"
#include "cogo/ui/cogo_dialogs.h"
#include "cogo/ui/texts.h"
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/ui/coordinate_database_dialog.h"
#include "data/ui/store_point_dialog.h"
#include "support/point_record.h"
#include "ui/edit.h"
#include "units/survey_utility.h"

#include <QComboBox>
#include <QTemporaryDir>

namespace {

class GalleryCogo final : public ICogoHost {
 public:
  GalleryCogo() {
    raw.OpenProjectRaw(folder.filePath(QStringLiteral("Harbour Wall.raw")));
    auto group = std::make_unique<lx::CgPointsQV>();
    group->OpenTable(folder.filePath(QStringLiteral("Harbour Wall.dbf")));
    store.SetGroup(std::move(group));
    gallery::UseMetres(units);
    for (Pnt point :
         {Record("100", 5000.000, 2000.000, 12.410, "CP"), Record("101", 5000.000, 2080.000, 12.655, "CP"),
          Record("102", 5060.000, 2080.000, 13.020, "CP"), Record("103", 5060.000, 2000.000, 12.890, "CP"),
          Record("210", 5031.250, 2032.500, 12.730, "BLD"), Record("211", 5085.000, 2050.000, 13.105, "KERB")})
      store.StorePoint(&point, 0, 0, 1, 0, 0, 1, 0, 0, 0);
  }
  CSurveyUtility& Units() override { return units; }
  CSvPnts& Store() override { return store; }
  IStorePointHost& StoreHost() override { return storeHost; }
  CTDSRaw* Raw() override { return &raw; }
  QWidget* Window() override { return &gallery::Frame(); }
  void AppendHistory(const QString&) override {}
  void CloseBar(CKWToolbar&) override {}
  std::optional<Pnt> CrewPosition() const override {
    Pnt crew;
    crew.northing = 5042.318;
    crew.easting = 2061.204;
    crew.elevation = 12.950;
    return crew;
  }

  QTemporaryDir folder;
  CTDSRaw raw{nullptr};
  CSvPnts store{nullptr, nullptr, &raw};
  CSurveyUtility units;
  IStorePointHost storeHost;
};

GalleryCogo& Site() {
  static GalleryCogo site;
  return site;
}

/// Docks a bar across the frame, as tall as it asks at that width.
QWidget* Docked(CKWToolbar* bar) {
  bar->resize(gallery::Frame().width(), bar->heightForWidth(gallery::Frame().width()));
  bar->show();
  return bar;
}

void Type(CCogoBar& bar, const Text& label, const char* typed) {
  if (CEditEx* field = bar.Field(label)) {
    field->setText(QString::fromLatin1(typed));
    field->Commit();
  }
}

}  // namespace

GALLERY_SCREEN(CInverseToolbar) {
  auto* bar = new CInverseToolbar(Site(), &gallery::Frame());
  Pnt from;
  from.name = QStringLiteral("100");
  bar->Start(&from);
  Type(*bar, text::CogoTo, "210");
  return Docked(bar);
}

GALLERY_SCREEN(CInvertTool) {
  auto* bar = new CInvertTool(Site(), &gallery::Frame());
  bar->Start(QStringLiteral("210"));
  return Docked(bar);
}

GALLERY_SCREEN(COffsetX) {
  auto* bar = new COffsetX(Site(), &gallery::Frame());
  bar->Start();
  Type(*bar, text::CogoStart, "100");
  Type(*bar, text::CogoEnd, "101");
  Type(*bar, text::CogoPoint, "210");
  return Docked(bar);
}

GALLERY_SCREEN(CBaselineToolbar) {
  auto* bar = new CBaselineToolbar(Site(), &gallery::Frame());
  bar->Start(QStringLiteral("100"), QStringLiteral("101"), {});
  Type(*bar, text::CogoStation, "25");
  Type(*bar, text::CogoOffset, "-4.5");
  return Docked(bar);
}

GALLERY_SCREEN(CTravIntersect) {
  auto* bar = new CTravIntersect(Site(), &gallery::Frame());
  bar->Start();
  bar->SetMethod(CTravIntersect::kDistances);
  Type(*bar, text::CogoPointA, "100");
  Type(*bar, text::CogoDistanceA, "45");
  Type(*bar, text::CogoPointB, "101");
  Type(*bar, text::CogoDistanceB, "52.5");
  return Docked(bar);
}

GALLERY_SCREEN(CAreaToolbar) {
  auto* bar = new CAreaToolbar(Site(), &gallery::Frame());
  bar->Start();
  for (const char* name : {"100", "101", "102", "103"}) {
    Pnt point;
    Site().store.GetPntByName(point, QString::fromLatin1(name));
    bar->AddPoint(point);
  }
  return Docked(bar);
}

GALLERY_SCREEN(CAreaCalcDlg) {
  auto* dialog = new CAreaCalcDlg(Site(), &gallery::Frame());
  dialog->ShowModeless(true);
  dialog->AddVertex(QStringLiteral("100"), cogo::VertexKind::Corner);
  dialog->AddVertex(QStringLiteral("101"), cogo::VertexKind::Corner);
  dialog->AddVertex(QStringLiteral("102"), cogo::VertexKind::Corner);
  dialog->AddVertex(QStringLiteral("211"), cogo::VertexKind::ArcThrough);
  dialog->AddVertex(QStringLiteral("103"), cogo::VertexKind::Corner);
  return dialog;
}

GALLERY_SCREEN(CTriangleDlg) {
  auto* dialog = new CTriangleDlg(Site(), &gallery::Frame());
  dialog->ShowModeless(true);
  const struct {
    const char* label;
    const char* typed;
  } typed[] = {{"Side a", "8"}, {"Side b", "10"}, {"Angle A", "40"}};
  for (const auto& [label, value] : typed)
    for (CEditEx* field : dialog->findChildren<CEditEx*>())
      if (field->accessibleName() == QString::fromLatin1(label)) {
        field->setText(QString::fromLatin1(value));
        field->Commit();
      }
  return dialog;
}

GALLERY_SCREEN(CPageRotTrans) {
  auto* page = new CPageRotTrans(Site(), &gallery::Frame());
  page->ShowModeless(true);
  page->SetSourceGrid({QStringLiteral("210"), QStringLiteral("211")});
  for (CEditEx* field : page->findChildren<CEditEx*>()) {
    if (field->accessibleName() == u"About point") {
      field->setText(QStringLiteral("100"));
      field->Commit();
    }
    if (field->accessibleName() == u"Rotation") field->setText(QStringLiteral("30"));
    if (field->accessibleName() == u"Scale") field->setText(QStringLiteral("1.0001"));
  }
  return page;
}

GALLERY_SCREEN(CCalculatorDlg) {
  CCalculatorDlg dialog(&gallery::Frame());
  dialog.SetInitialText(QStringLiteral("sqrt(31.25^2+32.5^2)"));
  dialog.SetMode(1);
  dialog.DoModal();
  return nullptr;
}

/// The coordinate database's second row of commands, with the rotate, translate and scale page there.
GALLERY_SCREEN(CCgPointDBFDlgRotate) {
  struct RotateHost : ICoordinateDatabaseHost {
    bool HasRotateTranslateScale() const override { return true; }
  };
  static RotateHost host;
  auto* dialog =
      new CCgPointDBFDlg(Site().store, Site().units, Site().storeHost, &Site().raw, host, nullptr, &gallery::Frame());
  dialog->ShowManage();
  dialog->OnCommand(CCgPointDBFDlg::kMore);
  return dialog;
}
