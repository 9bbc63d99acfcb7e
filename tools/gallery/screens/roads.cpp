// The road editors: the profile editor, the template tool and its zone editor, on a road 300 long with a crest
// curve and a two-lane template.

#include "gallery.h"

#include "landxml/document.h"
#include "landxml/grade_model.h"
#include "landxml/reader.h"
#include "map/map_host.h"
#include "map/model.h"
#include "map/view.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "roads/template_edit.h"
#include "roads/ui/profile_editor.h"
#include "roads/ui/road_editor_host.h"
#include "roads/ui/template_tool.h"
#include "roads/ui/zone_editor.h"

namespace {

constexpr char kRoad[] = R"(<LandXML>
 <Alignments name="A"><Alignment name="Main Street" staStart="0">
  <CoordGeom><Line><Start>1000 1000</Start><End>1300 1000</End></Line></CoordGeom>
  <Profile name="P"><ProfAlign name="Finished grade">
   <PVI>0 100</PVI><ParaCurve length="100">150 103</ParaCurve><UnsymParaCurve lengthIn="40" lengthOut="60">230 101</UnsymParaCurve>
   <PVI>300 101.5</PVI>
  </ProfAlign></Profile>
 </Alignment></Alignments>
 <GradeModel name="M"><GradeSurface name="Two lanes" alignmentRef="Main Street">
  <Zones side="left">
   <Zone name="Lane" priority="1000" staStart="0" staEnd="300" startWidth="3.5" endWidth="3.5"
         startVertValue="-2" startVertType="slope" endVertValue="-2" endVertType="slope"/>
   <Zone name="Shoulder" priority="2000" staStart="0" staEnd="300" startWidth="1.5" endWidth="1.5"
         startVertValue="-0.06" startVertType="elevation" endVertValue="-0.06" endVertType="elevation">
    <ZoneWidth staStart="100" staEnd="150" startWidth="1.5" endWidth="2.5"/>
    <ZoneSlope staStart="100" staEnd="150" startVertValue="-4" startVertType="slope" endVertValue="-0.1" endVertType="elevation"/>
   </Zone>
  </Zones>
  <Zones side="right">
   <Zone name="Lane" priority="1000" staStart="0" staEnd="300" startWidth="3.5" endWidth="3.5"
         startVertValue="-2" startVertType="slope" endVertValue="-2" endVertType="slope"/>
  </Zones>
 </GradeSurface></GradeModel>
</LandXML>)";

/// The road, its map and the gallery's metric units; kept for the run, since the editors refer to them.
class GalleryRoad : public IRoadEditorHost {
 public:
  GalleryRoad() {
    lx::LandXML reader;
    reader.LoadBytes(QByteArray(kRoad), document);
    road = document.FindAlignment("Main Street");
    view.Init();
  }
  const CSurveyUtility& Units() const override { return gallery::MetricUnits(); }
  QLMView* MapView() const override { return &view; }
  lx::LXDocQV* Document() const override { return &document; }
  int MachineType() const override { return 0; }
  void SetViewControlMode(int) override {}

  lx::ProfAlignQV* Profile() const {
    for (const auto& p : *road->GetProfiles())
      for (const auto& v : *p.value->GetProfAligns()) return v.value.get();
    return nullptr;
  }
  lx::GradeSurfaceQV* Template() const {
    return document.GetGradeModels()->GetHead()->GetGradeSurfaces()->Lookup("Grade surface 1");
  }

  mutable lx::LXDocQV document;
  lx::AlignmentQV* road = nullptr;
  scene::Scene scene;
  QLMModel model{scene};
  QLMBasicHost mapHost;
  mutable QLMView view{model, mapHost};
};

GalleryRoad& Road() {
  static auto* road = new GalleryRoad;
  return *road;
}

}  // namespace

// Each editor is opened on its object before it shows: the gallery pictures a dialog as it opens.
GALLERY_SCREEN(CProfileEditor) {
  auto* editor = new CProfileEditor(Road(), &gallery::Frame());
  editor->EditProfile(Road().road, *Road().Profile(), nullptr);
  editor->OnGridClicked(2, 1);
  editor->ShowModeless();
  return nullptr;
}

GALLERY_SCREEN(CTemplateTool) {
  auto* tool = new CTemplateTool(Road(), &gallery::Frame());
  tool->EditTemplate(*Road().Template(), nullptr);
  tool->Button(CTemplateTool::kPreviewCheck)->click();
  tool->OnGridClicked(2, 0);
  tool->ShowModeless();
  return nullptr;
}

GALLERY_SCREEN(CZoneEditorDlg) {
  auto* editor = new CZoneEditorDlg(Road(), &gallery::Frame());
  lx::Zone* shoulder = roads::FindTemplateSides(*Road().Template()).side2->zone().GetAt(1);
  editor->EditZone(*shoulder, nullptr);
  editor->Button(CZoneEditorDlg::kSlopes)->click();
  editor->ShowModeless();
  return nullptr;
}
