#include "roads/ui/template_tool.h"

#include "landxml/document.h"
#include "landxml/grade_model.h"
#include "map/model.h"
#include "map/ui/preview_control.h"
#include "map/view.h"
#include "platform/base/format.h"
#include "platform/base/undefined.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "roads/template_edit.h"
#include "roads/ui/editor_buttons.h"
#include "roads/ui/road_editor_host.h"
#include "roads/ui/texts.h"
#include "roads/ui/zone_editor.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/menu_dialog.h"
#include "ui/prompt.h"
#include "ui/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

using lx::Zone;
using lx::ZonesQV;

namespace {

const QColor kReadOnlyColour(230, 230, 230);
constexpr int kHandheld = 1947;
/// The construction-line group of the section line across the road.
constexpr int kSectionLineGroup = 99;
/// The section line: colour index 1 (red), solid at weight 2.
constexpr int kSectionLineColour = 1;
constexpr int kSectionLineType = 8;
constexpr double kFitMargin = 0.05;
/// The centre line reaches this many vertical ranges beyond the range at both ends.
constexpr double kCentreLineReach = 20.0;
/// The zones are drawn on the map in steps of this many metres of station.
constexpr double kZoneStepMetres = 5.0;

}  // namespace

CTemplateTool::CTemplateTool(IRoadEditorHost& host, QWidget* parent)
    : CKWDialog(parent), m_host(host), m_shownAgain(host.Units()) {
  // The template holds its widths and offsets in the project's unit. A cell open for typing keeps the grid as
  // it stands, to be shown again when it is left; a station typed and not yet taken stays as typed.
  m_shownAgain.showAgain = [this] {
    if (!m_grid || !m_editStation) return;
    if (!m_grid->IsEditRefused() && !m_grid->indexWidget(m_grid->currentIndex())) FillZoneGrid(nullptr, true);
    if (IsDefined(m_dStation) && !m_editStation->IsRefused() &&
        m_editStation->text() == m_editStation->CommittedText()) {
      DistanceFormat format;
      format.mode = 1;
      m_editStation->SetText(m_host.Units().FormatDistance(m_dStation, format));
    }
  };
  SetHelpTopic(QStringLiteral("manual_entry_template.htm"));
  // OK and Cancel share the bottom row with the menu and the preview switch.
  SetButtonMode(ButtonMode::None);
  const auto button = [this](int id, const Text& caption, bool checkable) {
    return road_ui::CaptionButton(Body(), id, caption, checkable);
  };
  m_btnMenu = button(kMenu, text::TemplateMenu, false);
  m_chkPreview = button(kPreviewCheck, text::TemplatePreview, true);
  m_chkZones3D = button(kZones3D, text::Template3D, true);
  m_chkZonesPlan = button(kZonesPlan, text::TemplatePlan, true);
  m_chkFillZones = button(kFillZones, text::TemplateFilled, true);
  std::tie(m_ok, m_cancel) = road_ui::OkCancelButtons(Body(), true);
  SetOwnButtons(m_ok, m_cancel);
  connect(m_btnMenu, &CBtn::clicked, this, &CTemplateTool::OnMenu);
  for (CBtn* check : {m_chkPreview, m_chkZones3D, m_chkZonesPlan, m_chkFillZones})
    connect(check, &CBtn::clicked, this, [this, check] { OnCheck(check->Id()); });
  connect(m_ok, &CBtn::clicked, this, [this] {
    const QPointer<CTemplateTool> self(this);
    if (CommitFocusedField() && self) OnOK();
  });
  connect(m_cancel, &CBtn::clicked, this, [this] { OnCancel(); });

  m_side2 = new QRadioButton(CLoadStr(text::TemplateLeft), Body());
  m_side1 = new QRadioButton(CLoadStr(text::TemplateRight), Body());
  m_side2->setChecked(true);
  connect(m_side2, &QRadioButton::clicked, this, [this] { ShowSide(true); });
  connect(m_side1, &QRadioButton::clicked, this, [this] { ShowSide(false); });
  m_atStation = new QCheckBox(CLoadStr(text::TemplateAtStation), Body());
  connect(m_atStation, &QCheckBox::clicked, this, [this](bool on) { OnAtStation(on); });
  m_stationLabel = new QLabel(CLoadStr(text::TemplateStationLabel), Body());
  m_editStation = new CEditEx(Body());
  m_editStation->Init(256, this);
  m_editStation->setAccessibleName(m_stationLabel->text());
  connect(m_editStation, &CEditEx::Committed, this, [this] { OnStationKillFocus(); });
  m_slider = new QSlider(Qt::Horizontal, Body());
  m_slider->setAccessibleName(m_stationLabel->text());
  connect(m_slider, &QSlider::sliderMoved, this, [this] { OnSliderScroll(kThumbTrack); });
  connect(m_slider, &QSlider::sliderReleased, this, [this] { OnSliderScroll(kEndScroll); });
  // A tap on the groove or a key moves the slider at once: that scroll ends as it starts.
  connect(m_slider, &QSlider::valueChanged, this, [this] {
    if (!m_slider->isSliderDown() && !m_slider->signalsBlocked()) OnSliderScroll(kEndScroll);
  });

  m_grid = new CGridCtrl(Body());
  m_grid->setObjectName(QStringLiteral("ZoneGrid"));
  connect(m_grid, &CGridCtrl::CellTapped, this, &CTemplateTool::OnGridClicked);
  connect(m_grid, &CGridCtrl::CellEdited, this, &CTemplateTool::OnGridEndEdit);
  if (QLMView* view = m_host.MapView()) {
    m_preview = new CQLMControl(*view, Body());
    m_preview->setObjectName(QStringLiteral("TemplatePreview"));
    m_preview->SetPanEnabled(false);
    connect(m_preview, &CQLMControl::MapRequested, this, [this] {
      if (m_host.ShowMapViewBar(*this)) HideModeless();
    });
  }
  m_chkPreview->SetCheck(IsHandheld());
}

CTemplateTool::~CTemplateTool() = default;

bool CTemplateTool::IsHandheld() const { return m_host.MachineType() == kHandheld; }

CBtn* CTemplateTool::Button(Control id) const {
  switch (id) {
    case kMenu:
      return m_btnMenu;
    case kPreviewCheck:
      return m_chkPreview;
    case kZones3D:
      return m_chkZones3D;
    case kZonesPlan:
      return m_chkZonesPlan;
    case kFillZones:
      return m_chkFillZones;
    default:
      return nullptr;
  }
}

void CTemplateTool::OnInitDialog() {
  if (!m_pSurface) SetTitle(CLoadStr(text::TemplateToolTitle));
  // Upright, OK and Cancel show their icons alone; their names stay as tips.
  m_ok->SetCaption(App().IsLandscape() ? CLoadStr(text::Ok) : QString());
  m_cancel->SetCaption(App().IsLandscape() ? CLoadStr(text::CancelButton) : QString());
  for (CBtn* mapOnly : {m_chkZones3D, m_chkZonesPlan, m_chkFillZones}) mapOnly->setVisible(IsHandheld());
  LayOut();
}

// ---------------------------------------------------------------------------------------------------------
// Opening

void CTemplateTool::EditTemplate(lx::GradeSurfaceQV& surface, CKWDialog* owner) {
  m_pSurface = &surface;
  m_pBackup = std::make_unique<lx::GradeSurfaceQV>(nullptr);
  m_pBackup->Copy(surface);
  SetTitle(CLoadStr(text::TemplateTitle) + surface.getName());
  m_pSettingsDlg = owner;
  m_bAccepted = 0;
  m_pSelZone = nullptr;
  m_nSelRow = 0;
  const roads::TemplateSides sides = roads::FindTemplateSides(surface);
  m_pZonesSide2 = sides.side2;
  m_pZonesSide1 = sides.side1;
  m_pAlignment = nullptr;
  if (surface.hasValue_AlignmentRef())
    if (lx::LXDocQV* document = m_host.Document()) m_pAlignment = document->FindAlignment(surface.getAlignmentRef());
  const QSignalBlocker block(m_slider);
  if (m_pAlignment) {
    const double start = m_pAlignment->hasValue_StaStart() ? m_pAlignment->getStaStart() : 0.0;
    const lx::CoordGeomQV* geometry = m_pAlignment->FirstCoordGeom();
    const double length = geometry ? geometry->getLength() : m_pAlignment->getLength();
    m_dStation = start;
    m_slider->setRange(static_cast<int>(start), static_cast<int>(start + length));
  } else {
    m_dStation = 0;
    m_slider->setRange(0, 0);
  }
  if (IsHandheld()) m_host.SetViewControlMode(0);
  m_side2->setChecked(true);
  m_bShowSide2 = true;
  FillZoneGrid(nullptr, false);
  DrawTemplate();
  ShowMembers();
  OnAtStation(m_atStation->isChecked());
  LayOut();
}

void CTemplateTool::EditTemplate(lx::AlignmentQV& road, CKWDialog* owner) {
  if (road.roadTemplate) EditTemplate(*road.roadTemplate, owner);
}

void CTemplateTool::RefreshAfterZoneEdit() {
  FillZoneGrid(nullptr, false);
  DrawTemplate();
}

// ---------------------------------------------------------------------------------------------------------
// Station and slider

void CTemplateTool::ShowMembers() {
  if (IsDefined(m_dStation)) {
    DistanceFormat format;
    format.mode = 1;
    m_editStation->SetText(m_host.Units().FormatDistance(m_dStation, format));
    const QSignalBlocker block(m_slider);
    m_slider->setValue(static_cast<int>(m_dStation));
  }
  m_atStation->setChecked(m_bAtStation);
}

bool CTemplateTool::ReadControls() {
  const QString typed = m_editStation->text().trimmed();
  m_bAtStation = m_atStation->isChecked();
  // Stations are read with arithmetic off; a text that does not read has shown its message and stays in the
  // field for mending, the station in force kept.
  const std::optional<double> station =
      typed.isEmpty() ? 0.0 : m_host.Units().ParseDistance(typed, 0, 0, true, nullptr, false, false);
  if (!station) {
    m_editStation->Refuse();
    return false;
  }
  m_dStation = *station;
  return true;
}

void CTemplateTool::OnStationKillFocus() {
  if (!ReadControls()) return;
  ShowMembers();
  DrawTemplate();
  FillZoneGrid(nullptr, true);
}

void CTemplateTool::OnSliderScroll(int code) {
  m_dStation = m_slider->value();
  if (m_pAlignment && m_pAlignment->hasValue_StaStart() && m_dStation < m_pAlignment->getStaStart())
    m_dStation = m_pAlignment->getStaStart();
  DrawTemplate();
  if (code == kEndScroll) FillZoneGrid(nullptr, true);
  ShowMembers();
}

void CTemplateTool::OnAtStation(bool on) {
  m_atStation->setChecked(on);
  ReadControls();
  m_editStation->setEnabled(m_bAtStation);
  m_slider->setEnabled(m_bAtStation);
  // The kind cells become lists or plain texts: the rows are made anew.
  FillZoneGrid(nullptr, false);
  DrawTemplate();
}

void CTemplateTool::ShowSide(bool side2) {
  m_bShowSide2 = side2;
  m_side2->setChecked(side2);
  m_side1->setChecked(!side2);
  FillZoneGrid(nullptr, false);
  DrawTemplate();
}

// ---------------------------------------------------------------------------------------------------------
// The grid

std::vector<Zone*> CTemplateTool::ZonesShown() const {
  std::vector<Zone*> shown;
  if (!m_pZones) return shown;
  for (Zone* zone : roads::ZonesByPriority(*m_pZones))
    if (zone->getStaStart() <= m_dStation && m_dStation <= zone->getStaEnd()) shown.push_back(zone);
  return shown;
}

Zone* CTemplateTool::RowZone(int row) const {
  if (row < 1 || row > m_grid->GetRowCount()) return nullptr;
  return reinterpret_cast<Zone*>(m_grid->GetItemData(row, -1));
}

void CTemplateTool::SetReadOnly(int row, int column, bool readOnly) {
  m_grid->SetEditable(row, column, !readOnly);
  m_grid->SetItemColors(row, column, QColor(), readOnly ? kReadOnlyColour : QColor());
}

void CTemplateTool::MarkSelectedRow() {
  for (int row = 1; row <= m_grid->GetRowCount(); ++row)
    m_grid->SetItemIcon(row, kNameColumn, row == m_nSelRow ? icon::Right.id : 0);
}

void CTemplateTool::FillZoneGrid(const Zone* focus, bool inPlace) {
  const std::vector<Zone*> zones = ZonesShown();
  // Rows are written in place only while the same zones cover the station; else the grid is filled anew.
  if (inPlace && zones.size() == static_cast<std::size_t>(m_grid->GetRowCount())) {
    for (std::size_t i = 0; i < zones.size(); ++i)
      if (RowZone(static_cast<int>(i) + 1) != zones[i]) inPlace = false;
  } else {
    inPlace = false;
  }
  if (!inPlace) {
    m_grid->DeleteAllRows();
    m_pZones = m_bShowSide2 ? m_pZonesSide2 : m_pZonesSide1;
    m_grid->SetColumns({CLoadStr(m_bShowSide2 ? text::TemplateLeftZones : text::TemplateRightZones),
                        CLoadStr(text::TemplateColumnWidth), CLoadStr(text::TemplateColumnType),
                        CLoadStr(text::TemplateColumnGrade), CLoadStr(text::TemplateColumnOffset)});
  }
  const std::vector<Zone*> rows = inPlace ? zones : ZonesShown();
  const QStringList options{CLoadStr(text::TemplateColumnGrade), CLoadStr(text::TemplateColumnOffset)};
  int focusRow = 0;
  int number = 0;
  for (Zone* zone : rows) {
    ++number;
    const roads::ZoneRow values = roads::ZoneRowAt(*zone, m_dStation, m_bAtStation);
    const QStringList cells{zone->getName(), m_host.Units().FormatDistance(std::abs(values.width)),
                            values.type == lx::kVertGrade ? options[0] : options[1], QSprintf("%.3f%%", values.grade),
                            m_host.Units().FormatDistance(values.offset)};
    int row = number;
    if (inPlace) {
      for (int column = 0; column < cells.size(); ++column) m_grid->SetItemText(row, column, cells[column]);
    } else {
      row = m_grid->InsertRow(cells);
    }
    m_grid->SetItemData(row, -1, reinterpret_cast<std::intptr_t>(zone));
    // Values at the station are for reading only: the kind is then a plain text.
    if (!m_bAtStation) m_grid->SetChoiceCell(row, kTypeColumn, options);
    m_grid->SetItemText(row, kTypeColumn, cells[kTypeColumn]);
    for (int column = kNameColumn; column <= kOffsetColumn; ++column) SetReadOnly(row, column, m_bAtStation);
    if (!m_bAtStation) {
      SetReadOnly(row, kOffsetColumn, values.type == lx::kVertGrade);
      SetReadOnly(row, kGradeColumn, values.type != lx::kVertGrade);
    }
    if (zone == focus) focusRow = row;
  }
  MarkSelectedRow();
  if (focusRow) m_grid->setCurrentIndex(m_grid->model()->index(focusRow - 1, kWidthColumn));
  m_grid->AutoSizeColumns();
  LayOut();
}

void CTemplateTool::OnGridClicked(int row, int column) {
  if (row < 1) return;
  m_nSelRow = row;
  m_pSelZone = RowZone(row);
  MarkSelectedRow();
  m_grid->AutoSizeColumns();  // room for the mark
  if (IsHandheld()) HighlightZoneOnMap(m_pSelZone);
  if (m_chkPreview->GetCheck()) DrawTemplate();
  // A tap on the kind opens its list at once, as F2 would.
  if (column == kTypeColumn && !m_bAtStation) m_grid->edit(m_grid->model()->index(row - 1, column));
}

void CTemplateTool::OnGridEndEdit(int row, int column, const QString& text) {
  Zone* zone = RowZone(row);
  if (!zone) return;
  const CSurveyUtility& units = m_host.Units();
  const int type = zone->hasValue_StartVertType() ? zone->getStartVertType() : lx::kVertGrade;
  switch (column) {
    case kNameColumn:
      zone->setName(text);
      break;
    case kWidthColumn:
      // A width that does not read waits to be mended; one of zero or less is refused: the cell shows the stored
      // width again.
      if (const auto width = units.ParseDistance(text, 0, 0, true, nullptr, true, true))
        roads::SetZoneWidth(*zone, *width);
      else
        m_grid->RefuseEdit();
      break;
    case kTypeColumn: {
      const bool offset = text != CLoadStr(text::TemplateColumnGrade);
      roads::SetZoneVertType(*zone, offset ? lx::kVertOffset : lx::kVertGrade);
      break;
    }
    case kGradeColumn:
      // A grade that is no number is told and waits to be mended; the cell shows it with its percent sign.
      if (const std::optional<double> grade = road_ui::ReadGrade(text, *this))
        roads::SetZoneVertValue(*zone, *grade);
      else
        m_grid->RefuseEdit();
      break;
    case kOffsetColumn:
      if (const auto offset = units.ParseDistance(text, 0, 0, true, nullptr, true, true))
        roads::SetZoneVertValue(*zone, *offset);
      else
        m_grid->RefuseEdit();
      break;
    default:
      return;
  }
  (void)type;
  const roads::ZoneRow values = roads::ZoneRowAt(*zone, m_dStation, false);
  m_grid->SetItemText(row, kWidthColumn, units.FormatDistance(std::abs(values.width)));
  m_grid->SetItemText(row, kGradeColumn, QSprintf("%.3f%%", values.grade));
  m_grid->SetItemText(row, kOffsetColumn, units.FormatDistance(values.offset));
  SetReadOnly(row, kOffsetColumn, values.type == lx::kVertGrade);
  SetReadOnly(row, kGradeColumn, values.type != lx::kVertGrade);
  DrawTemplate();
  ShowMembers();
}

// ---------------------------------------------------------------------------------------------------------
// Commands

void CTemplateTool::OnMenu() {
  CMenu1Dlg menu(this);
  menu.SetTitle(CLoadStr(text::TemplateMenuTitle));
  menu.SetButtonMode(ButtonMode::CancelOnly);
  const struct {
    const Text& caption;
    Command command;
    bool enabled;
  } entries[] = {{text::TemplateAddZone, kAddZone, m_pZones != nullptr},
                 {text::TemplateEditZone, kEditZone, true},
                 {text::TemplateDeleteZone, kDeleteZone, m_pSelZone != nullptr},
                 {text::TemplateDeleteAllZones, kDeleteAll, m_pZones != nullptr},
                 {text::TemplateMoveOut, kMoveOut, m_pSelZone != nullptr},
                 {text::TemplateMoveIn, kMoveIn, m_pSelZone != nullptr},
                 {text::TemplateCopyToRight, kCopySide2To1, true},
                 {text::TemplateCopyToLeft, kCopySide1To2, true}};
  for (const auto& entry : entries)
    menu.SetItemEnabled(menu.AddItem(CLoadStr(entry.caption), entry.command, 0), entry.enabled);
  if (menu.DoModalMenu(false) != CMenu1Dlg::kItemChosen) return;
  RunCommand(menu.GetSelectedId());
}

QString CTemplateTool::SideText() const {
  return CLoadStr(m_pZones && m_pZones->getSide() == 2 ? text::TemplateSideLeft : text::TemplateSideRight);
}

void CTemplateTool::RunCommand(int command) {
  switch (command) {
    case kAddZone: {
      if (!m_pZones) return;
      double start = 0, end = 0;
      if (m_pAlignment) {
        start = m_pAlignment->hasValue_StaStart() ? m_pAlignment->getStaStart() : 0.0;
        const lx::CoordGeomQV* geometry = m_pAlignment->FirstCoordGeom();
        end = m_pAlignment->DistanceToStation(geometry ? geometry->getLength() : m_pAlignment->getLength());
      }
      const Zone* zone =
          roads::AddZone(*m_pZones, QSprintf(text::TemplateNewZone, m_pZones->zone().GetCount() + 1), start, end);
      FillZoneGrid(zone, false);
      return;
    }
    case kDeleteZone: {
      if (!m_pSelZone || !m_pZones) return;
      CPrompt prompt(GetTitle(), 4, this);
      if (prompt.Ask(QSprintf(text::TemplateDeleteQuestion, SideText(), m_pSelZone->getName())) != 1) return;
      // A zone selected on the other side is in neither the rows nor the list shown: nothing is deleted.
      if (m_pZones->zone().IndexOf(m_pSelZone) >= 0) DeleteZones({m_pSelZone});
      m_pSelZone = nullptr;
      m_nSelRow = 0;
      FillZoneGrid(nullptr, false);
      DrawTemplate();
      return;
    }
    case kDeleteAll: {
      if (!m_pZones) return;
      CPrompt prompt(GetTitle(), 4, this);
      if (prompt.Ask(QSprintf(text::TemplateDeleteAllQuestion, SideText())) != 1) return;
      std::vector<Zone*> all;
      for (const auto& zone : m_pZones->zone()) all.push_back(zone.get());
      DeleteZones(all);
      FillZoneGrid(nullptr, false);
      DrawTemplate();
      return;
    }
    case kCopySide2To1:
    case kCopySide1To2:
      CopySide(command == kCopySide2To1);
      return;
    case kMoveOut:
    case kMoveIn:
      MoveZone(command == kMoveOut);
      return;
    case kEditZone: {
      if (!m_pSelZone) {
        CPrompt prompt(GetTitle(), 4, this);
        prompt.ShowMessage(CLoadStr(text::TemplateSelectZone));
        return;
      }
      if (!m_pZoneEditor) m_pZoneEditor = std::make_unique<CZoneEditorDlg>(m_host, nullptr);
      HideModeless();
      m_pZoneEditor->ShowModeless();
      m_pZoneEditor->EditZone(*m_pSelZone, this);
      return;
    }
    default:
      return;
  }
}

void CTemplateTool::DeleteZones(const std::vector<Zone*>& zones) {
  if (!m_pZones) return;
  QLMView* view = m_host.MapView();
  for (Zone* zone : zones) {
    const int at = m_pZones->zone().IndexOf(zone);
    if (at < 0) continue;
    if (zone == m_pSelZone) {
      m_pSelZone = nullptr;
      m_nSelRow = 0;
    }
    if (view && zone->segmentKey()) view->DeleteByKey(zone->segmentKey());
    m_pZones->zone().RemoveAt(at);
  }
}

void CTemplateTool::CopySide(bool side2To1) {
  ZonesQV* source = side2To1 ? m_pZonesSide2 : m_pZonesSide1;
  ZonesQV* target = side2To1 ? m_pZonesSide1 : m_pZonesSide2;
  if (source && target) {
    if (!target->zone().IsEmpty()) {
      CPrompt prompt(CLoadStr(text::TemplateCopyTitle), 4, this);
      if (prompt.AskYesNo(CLoadStr(side2To1 ? text::TemplateCopyLeftToRight : text::TemplateCopyRightToLeft)) != 1)
        return;
    }
    QLMView* view = m_host.MapView();
    for (const auto& zone : target->zone()) {
      if (zone.get() == m_pSelZone) {
        m_pSelZone = nullptr;
        m_nSelRow = 0;
      }
      if (view && zone->segmentKey()) view->DeleteByKey(zone->segmentKey());
    }
    roads::CopyZones(*source, *target);
    FillZoneGrid(nullptr, false);
  }
  DrawTemplate();
}

void CTemplateTool::MoveZone(bool outward) {
  // Only the zone of the selected row of the side shown moves; one selected on the other side stays.
  if (!m_pSelZone || RowZone(m_nSelRow) != m_pSelZone) return;
  const int neighbourRow = outward ? m_nSelRow + 1 : m_nSelRow - 1;
  if (outward ? m_nSelRow >= m_grid->GetRowCount() : m_nSelRow < 2) return;
  Zone* neighbour = RowZone(neighbourRow);
  if (!neighbour) return;
  const int priority = m_pSelZone->getPriority();
  m_pSelZone->setPriority(neighbour->getPriority());
  neighbour->setPriority(priority);
  FillZoneGrid(nullptr, false);
  for (int row = 1; row <= m_grid->GetRowCount(); ++row)
    if (RowZone(row) == m_pSelZone) m_nSelRow = row;
  MarkSelectedRow();
  DrawTemplate();
}

void CTemplateTool::OnCheck(int id) {
  switch (id) {
    case kZonesPlan:
      if (m_chkZonesPlan->GetCheck()) m_chkZones3D->SetCheck(false);
      DrawTemplate();
      break;
    case kZones3D:
      if (m_chkZones3D->GetCheck()) m_chkZonesPlan->SetCheck(false);
      DrawTemplate();
      break;
    case kFillZones:
      DrawTemplate();
      break;
    case kPreviewCheck:
      LayOut();
      update();
      if (m_chkPreview->GetCheck()) DrawTemplate();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------------------
// Drawing

void CTemplateTool::DrawTemplate() {
  if (!m_preview || m_preview->GetKey() == 0 || !m_pSurface) return;
  QLMView& view = m_preview->View();
  scene::Scene& s = view.GetScene();
  if (s.OpenByKey(m_preview->GetKey()) == scene::kFailed) return;
  const bool handheld = IsHandheld();
  s.Flush(m_preview->GetKey(), scene::Filter::Parse(QStringLiteral("geometry,segments")));
  s.SetColour(QStringLiteral("markers=blue,lines=dark blue"));
  s.SetMarkerSymbol(QStringLiteral("[*]"));
  s.SetLineWeight(1.0);
  s.SetMarkerSize(handheld ? 2.0 : 3.0);
  s.SetVisibility(QStringLiteral("lines=on,markers=on"));
  m_pSurface->DrawSections(view.Model(), m_dStation, 1.0, m_bAtStation ? 1 : 0, view.Host().LegacyBitmaps());
  const roads::TemplateView extents = roads::CompleteTemplateExtents(*m_pSurface);
  const double range = extents.maxY - extents.minY;

  s.OpenSubsegment(QStringLiteral("cl"));
  s.SetColour(QStringLiteral("line=black"));
  s.SetLineWeight(1.0);
  m_centreLine = {extents.minY - kCentreLineReach * range, extents.maxY + kCentreLineReach * range};
  InsertPreviewLine(s, 0, m_centreLine[0], 0, m_centreLine[1]);
  s.Close();

  m_zoneMarker.reset();
  if (m_pSelZone && m_pZones) {
    double offset = m_pZones->getZoneOffset(m_pSelZone, m_dStation, m_bAtStation ? 1 : 0);
    const double vertical = m_pZones->getZoneVertOffset(m_pSelZone, m_dStation, nullptr, m_bAtStation ? 1 : 0);
    if (m_pZones->getSide() == 2) offset = -offset;
    s.OpenSubsegment(QStringLiteral("currentzone"));
    s.SetColour(QStringLiteral("marker=red"));
    s.SetLinePattern(QStringLiteral("..."));
    s.SetMarkerSymbol(QStringLiteral("[*]"));
    s.SetMarkerSize(handheld ? 6.0 : 4.0);
    s.InsertMarker(scene::Vec3{offset, vertical, 0});
    s.Close();
    m_zoneMarker = std::array<double, 2>{offset, vertical};
  }
  s.Close();

  const roads::TemplateView box = roads::PreviewCameraBox(extents);
  m_previewBox = {box.minX, box.maxX, box.minY, box.maxY};
  m_preview->FitCameraToBox(box.minX, box.maxX, box.minY, box.maxY, kFitMargin, 0);
  view.RedrawEverything(m_preview->GetKey());
  m_preview->Redraw();

  if (!handheld) return;
  DrawZonesOnMap();
  QLMModel& model = view.Model();
  if (m_pAlignment) {
    Pnt left, right;
    if (m_pAlignment->PointAtStation(left, m_dStation, extents.minX, 0) &&
        m_pAlignment->PointAtStation(right, m_dStation, extents.maxX, 0)) {
      left.elevation = right.elevation = model.Origin()[2];
      model.ClearConstructionLines(kSectionLineGroup);
      model.DrawConstructionLine(&left, &right, kSectionLineColour, kSectionLineType, kSectionLineGroup);
    }
  }
  // The cross-section is built for this drawing only and goes with it.
  std::unique_ptr<lx::CrossSectQV> section;
  if (lx::CrossSectSurfQV* line = m_pSurface->BuildCrossSection(m_dStation, 0, &section)) {
    if (s.OpenByKey(model.SceneSegment()) != scene::kFailed) {
      s.OpenSubsegment(QStringLiteral("workarea"));
      const scene::Key xsect = s.OpenSubsegment(QStringLiteral("xsect"));
      s.Flush(xsect, scene::Filter::Parse(QStringLiteral("everything")));
      if (m_chkZones3D->GetCheck()) {
        s.SetLineWeight(3.0);
        s.SetColour(QStringLiteral("lines=red"));
        line->DrawPlanLine(model);
      }
      s.Close();
      s.Close();
      s.Close();
    }
  }
  view.Update(0);
}

void CTemplateTool::DrawZonesOnMap() {
  QLMView* view = m_host.MapView();
  if (!view || !m_pSurface) return;
  QLMModel& model = view->Model();
  if (m_chkZonesPlan->GetCheck() || m_chkZones3D->GetCheck()) {
    const double step = m_host.Units().ConvertDistance(kZoneStepMetres, units::kMetre, 0);
    m_pSurface->DrawZones(model, m_chkZones3D->GetCheck() ? 1 : 0, m_chkFillZones->GetCheck() ? 1 : 0, step,
                          view->Host().ForegroundColourIndex());
    if (!m_hZonesInMap && m_pSurface->segmentKey()) m_hZonesInMap = view->IncludeInWorkarea(m_pSurface->segmentKey());
    if (m_pAlignment) {
      const CSurveyUtility& units = m_host.Units();
      m_pAlignment->DrawStationMarks(
          model, false, view->Host().LegacyBitmaps(),
          [&units](double station) {
            DistanceFormat format;
            format.mode = 1;
            return units.FormatDistance(station, format);
          },
          [&units](double distance) { return units.FormatDistance(distance); });
    }
  } else {
    m_pSurface->FlushZoneGraphics(model);
  }
  view->Update(0);
}

void CTemplateTool::HighlightZoneOnMap(const Zone* zone) {
  QLMView* view = m_host.MapView();
  if (!view) return;
  scene::Scene& s = view->GetScene();
  for (ZonesQV* group : {m_pZonesSide1, m_pZonesSide2}) {
    if (!group) continue;
    for (const auto& each : group->zone())
      if (each->segmentKey() && s.OpenByKey(each->segmentKey()) != scene::kFailed) {
        s.UnsetFacePattern();
        s.Close();
      }
  }
  if (zone && zone->segmentKey() && s.OpenByKey(zone->segmentKey()) != scene::kFailed) {
    s.SetFacePattern(QStringLiteral("//"));
    s.Close();
  }
  view->Update(0);
}

// ---------------------------------------------------------------------------------------------------------
// Closing

void CTemplateTool::OnOK() {
  if (QLMView* view = m_host.MapView(); view && m_pSurface) m_pSurface->FlushZoneGraphics(view->Model());
  m_bAccepted = 1;
  Close();
}

void CTemplateTool::OnCancel() {
  m_bAccepted = 0;
  if (QLMView* view = m_host.MapView(); view && m_pSurface) m_pSurface->FlushZoneGraphics(view->Model());
  if (m_pSurface && m_pBackup) m_pSurface->Copy(*m_pBackup);
  Close();
}

void CTemplateTool::Close() {
  QLMView* view = m_host.MapView();
  if (m_hZonesInMap) {
    if (view) view->DeleteByKey(m_hZonesInMap);
    m_hZonesInMap = 0;
  }
  m_pBackup.reset();
  // The groups and zones may have been replaced by the copy: nothing of them is kept.
  m_pZonesSide1 = m_pZonesSide2 = m_pZones = nullptr;
  m_pSelZone = nullptr;
  m_nSelRow = 0;
  m_grid->DeleteAllRows();
  HideModeless();
  if (m_pSettingsDlg) m_pSettingsDlg->ShowModeless();
  emit Closed(m_bAccepted);
  // Only the handheld drew on the map.
  if (IsHandheld() && view) {
    QLMModel& model = view->Model();
    model.ClearConstructionLines(kSectionLineGroup);
    scene::Scene& s = view->GetScene();
    if (s.OpenByKey(model.SceneSegment()) != scene::kFailed) {
      s.OpenSubsegment(QStringLiteral("workarea"));
      const scene::Key xsect = s.OpenSubsegment(QStringLiteral("xsect"));
      s.Flush(xsect, scene::Filter::Parse(QStringLiteral("everything")));
      s.Close();
      s.Close();
      s.Close();
    }
    if (m_pAlignment) m_pAlignment->DrawStationMarks(model, true, view->Host().LegacyBitmaps(), {}, {});
    m_host.SetViewControlMode(1);
    view->Update(0);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Layout

void CTemplateTool::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  LayOut();
}

void CTemplateTool::LayOut() {
  if (!m_grid) return;
  const CHiDpi& dpi = App().GetHiDpi();
  const QRect area = Body()->rect();
  const int gap = dpi.ScaleX(1);
  const int barHeight = GetButtonBarHeight();
  const auto row = [&](const std::vector<QWidget*>& widgets, int top, int height) {
    const int count = static_cast<int>(widgets.size());
    int left = area.left();
    const int width = (area.width() - (count - 1) * gap) / count;
    for (int i = 0; i < count; ++i) {
      const int w = i + 1 == count ? area.right() + 1 - left : width;
      widgets[static_cast<std::size_t>(i)]->setGeometry(left, top, w, height);
      left += w + gap;
    }
  };
  int bottom = area.bottom() + 1 - barHeight;
  row({m_ok, m_btnMenu, m_chkPreview, m_cancel}, bottom, barHeight);
  if (IsHandheld()) {
    bottom -= barHeight + gap;
    row({m_chkZonesPlan, m_chkZones3D, m_chkFillZones}, bottom, barHeight);
  }
  row({m_side2, m_side1, m_atStation}, area.top(), barHeight);
  const int stationTop = area.top() + barHeight + gap;
  const int labelWidth = area.width() / 4;
  const int fieldWidth = area.width() / 3;
  m_stationLabel->setGeometry(area.left(), stationTop, labelWidth - gap, barHeight);
  m_editStation->setGeometry(area.left() + labelWidth, stationTop, fieldWidth - gap, barHeight);
  const int sliderLeft = area.left() + labelWidth + fieldWidth;
  m_slider->setGeometry(sliderLeft, stationTop, std::max(0, area.right() + 1 - dpi.ScaleX(5) - sliderLeft), barHeight);
  const bool preview = m_preview && m_chkPreview->GetCheck();
  const int previewHeight = preview ? barHeight * (IsHandheld() ? 2 : 3) / 2 : 0;
  const int gridTop = stationTop + barHeight + gap;
  const int gridBottom = bottom - gap - (preview ? previewHeight : 0);
  m_grid->setGeometry(area.left(), gridTop, area.width(), std::max(0, gridBottom - gridTop));
  if (m_preview) {
    m_preview->setVisible(preview);
    if (preview) m_preview->setGeometry(area.left(), gridBottom + gap, area.width(), std::max(0, previewHeight - gap));
  }
}
