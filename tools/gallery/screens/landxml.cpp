// The parcel screens, on a design file of one block of three lots.

#include "gallery.h"

#include "landxml/reader.h"
#include "landxml/ui/parcel_tool.h"
#include "landxml/ui/parcels_dialog.h"
#include "map/map_host.h"
#include "map/view.h"

namespace {

lx::LXDocQV& Design() {
  static lx::LXDocQV document;
  static const bool read = [] {
    lx::LandXML reader;
    return reader.LoadBytes(QByteArray(R"(<LandXML><Parcels name="Riverside block 7">
      <Parcel name="Lot 1" desc="Corner lot" owner="R. and M. Hale"><Center>5012 3012</Center><CoordGeom>
        <Line><Start>5000 3000</Start><End>5000 3025</End></Line><Line><Start>5000 3025</Start><End>5024 3025</End></Line>
        <Line><Start>5024 3025</Start><End>5024 3000</End></Line><Line><Start>5024 3000</Start><End>5000 3000</End></Line>
      </CoordGeom></Parcel>
      <Parcel name="Lot 2" desc="River lot"/><Parcel name="Lot 3" desc="Reserve"/></Parcels>
      <Parcels name="Riverside block 8"><Parcel name="Lot 9"/></Parcels></LandXML>)"),
                            document);
  }();
  (void)read;
  return document;
}

struct GalleryParcelsHost : IParcelsHost, IParcelToolHost {
  bool AskYesNo(const QString&, const QString&) override { return false; }
  void StoreBoundary(const lx::CoordGeomQV&, bool) override {}
  void HideParcelTool() override {}
  void PostCommand(int) override {}
};

GalleryParcelsHost& Host() {
  static GalleryParcelsHost host;
  return host;
}

}  // namespace

GALLERY_SCREEN(CParcelsDlg) {
  auto* dialog = new CParcelsDlg(*Design().GetParcels(), Host(), &gallery::Frame());
  dialog->ShowModeless(true);
  dialog->OnGridClick(1, 1);
  dialog->OnGridClick(2, 1);
  return dialog;
}

GALLERY_SCREEN(CParcelTool) {
  static scene::Scene scene;
  static QLMModel model(scene, QLMModelSettings{});
  static QLMBasicHost mapHost;
  static QLMView view(model, mapHost);
  static const bool ready = [] {
    view.Init();
    return true;
  }();
  (void)ready;
  auto* bar = new CParcelTool(view, Host(), &gallery::Frame());
  bar->SetParcel(Design().GetParcels()->Lookup("Riverside block 7")->GetParcels()->Lookup("Lot 1"));
  return bar;
}
