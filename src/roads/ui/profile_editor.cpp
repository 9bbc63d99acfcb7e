#include "roads/ui/profile_editor.h"

#include "landxml/alignment.h"
#include "landxml/profile.h"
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
#include "roads/profile_edit.h"
#include "roads/ui/editor_buttons.h"
#include "roads/ui/road_editor_host.h"
#include "roads/ui/texts.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/menu_dialog.h"
#include "ui/prompt.h"
#include "ui/texts.h"
#include "units/survey_utility.h"

#include <QLabel>

#include <cmath>
#include <tuple>
#include <utility>

using lx::ElementKind;

namespace {

/// Cells the user may not type into.
const QColor kReadOnlyColour(230, 230, 230);
constexpr double kFitMargin = 0.05;
/// A graph range below this is widened to 2.
constexpr double kFlatRange = 0.0001;
constexpr int kHandheld = 1947;

bool IsEditable(ElementKind kind) {
  return kind == ElementKind::PVI || kind == ElementKind::ParaCurve || kind == ElementKind::UnsymParaCurve;
}

}  // namespace

CProfileEditor::CProfileEditor(IRoadEditorHost& host, QWidget* parent)
    : CKWDialog(parent), m_host(host), m_shownAgain(host.Units()), m_dStation(kUndefined), m_dElevation(kUndefined) {
  // The profile holds its stations and elevations in the project's unit. A cell open for typing keeps the grid
  // as it stands, to be shown again when it is left; a field typed into keeps what was typed.
  m_shownAgain.showAgain = [this] {
    if (!m_grid || !m_highLow) return;
    if (!m_grid->IsEditRefused() && !m_grid->indexWidget(m_grid->currentIndex())) RefillGrid();
    const std::pair<CEditEx*, QString> shown[] = {{m_station, StationText(m_dStation)},
                                                  {m_elevation, DistanceText(m_dElevation)}};
    for (const auto& [field, text] : shown)
      if (field && !field->IsRefused() && field->text() == field->CommittedText()) field->SetText(text);
  };
  SetHelpTopic(QStringLiteral("manual_entry_vertical_profile.htm"));
  // OK and Cancel share the bottom row with the two view switches, so the dialog lays out its own buttons.
  SetButtonMode(ButtonMode::None);
  const auto button = [this](int id, const Text& caption, bool checkable) {
    return road_ui::CaptionButton(Body(), id, caption, checkable);
  };
  m_add = button(kAdd, text::ProfileAdd, false);
  m_insert = button(kInsert, text::ProfileInsert, false);
  m_delete = button(kDelete, text::ProfileDelete, false);
  m_stationFields = button(kStationFields, text::ProfileStationFields, true);
  m_highLow = button(kHighLow, text::ProfileHighLow, true);
  std::tie(m_ok, m_cancel) = road_ui::OkCancelButtons(Body(), false);
  SetOwnButtons(m_ok, m_cancel);
  connect(m_add, &CBtn::clicked, this, [this] { OnAddButton(true); });
  connect(m_insert, &CBtn::clicked, this, [this] { OnAddButton(false); });
  connect(m_delete, &CBtn::clicked, this, &CProfileEditor::OnDelete);
  connect(m_stationFields, &CBtn::clicked, this, [this] {
    UpdateControls();
    LayOut();
  });
  connect(m_highLow, &CBtn::clicked, this, &CProfileEditor::OnShowHighLow);
  connect(m_ok, &CBtn::clicked, this, [this] {
    const QPointer<CProfileEditor> self(this);
    if (CommitFocusedField() && self) OnOK();
  });
  connect(m_cancel, &CBtn::clicked, this, [this] { OnCancel(); });

  m_stationLabel = new QLabel(CLoadStr(text::ProfileStationLabel), Body());
  m_elevationLabel = new QLabel(CLoadStr(text::ProfileElevationLabel), Body());
  m_station = new CEditEx(Body());
  m_station->Init(256, this);
  m_station->setMaxLength(256);
  m_station->setAccessibleName(m_stationLabel->text());
  m_elevation = new CEditEx(Body());
  m_elevation->setReadOnly(true);
  m_elevation->setAccessibleName(m_elevationLabel->text());
  connect(m_station, &CEditEx::Committed, this, [this] { OnStationKillFocus(); });

  m_grid = new CGridCtrl(Body());
  m_grid->setObjectName(QStringLiteral("ProfileGrid"));
  connect(m_grid, &CGridCtrl::CellTapped, this, &CProfileEditor::OnGridClicked);
  connect(m_grid, &CGridCtrl::CellEdited, this, &CProfileEditor::OnGridEndEdit);
  if (QLMView* view = m_host.MapView()) {
    m_graph = new CQLMControl(*view, Body());
    m_graph->setObjectName(QStringLiteral("ProfileGraph"));
    // A double tap gives the screen to the full map; its back button shows the editor again, and the road
    // settings wait for the editor to close as before.
    connect(m_graph, &CQLMControl::MapRequested, this, [this] {
      if (m_host.ShowMapViewBar(*this)) HideModeless();
    });
  }
}

CProfileEditor::~CProfileEditor() = default;

bool CProfileEditor::IsHandheld() const { return m_host.MachineType() == kHandheld; }

CBtn* CProfileEditor::Button(Control id) const {
  switch (id) {
    case kAdd:
      return m_add;
    case kInsert:
      return m_insert;
    case kDelete:
      return m_delete;
    case kStationFields:
      return m_stationFields;
    case kHighLow:
      return m_highLow;
    default:
      return nullptr;
  }
}

void CProfileEditor::OnInitDialog() {
  UpdateControls();
  LayOut();
}

QString CProfileEditor::StationText(double station) const {
  if (IsUndefined(station)) return {};
  DistanceFormat format;
  format.mode = 1;
  return m_host.Units().FormatDistance(station, format);
}

QString CProfileEditor::DistanceText(double value) const {
  return IsUndefined(value) ? QString() : m_host.Units().FormatDistance(value);
}

std::optional<double> CProfileEditor::ReadCell(const QString& text, bool station) const {
  const QString typed = text.trimmed();
  if (typed.isEmpty()) return kUndefined;
  // Stations are read with arithmetic off: "1+50" is the station 150, not a sum.
  return m_host.Units().ParseDistance(typed, 0, 0, true, nullptr, !station, !station);
}

void CProfileEditor::EditProfile(lx::AlignmentQV* alignment, lx::ProfAlignQV& profile, CKWDialog* owner) {
  m_pAlignment = alignment;
  m_pProfile = &profile;
  m_pSettingsDlg = owner;
  m_pSelected = nullptr;
  m_bAccepted = 0;
  SetTitle(CLoadStr(text::ProfileTitle) + profile.getName());
  m_pBackup = std::make_unique<lx::ProfAlignQV>(profile.parent());
  m_pBackup->Copy(profile);
  m_dStation = alignment && alignment->hasValue_StaStart() ? alignment->getStaStart() : 0.0;
  UpdateElevation();
  m_highLow->SetCheck(false);
  RefillGrid();
  UpdateControls();
  DrawGraph();
  ShowFields();
}

// ---------------------------------------------------------------------------------------------------------
// The grid

void CProfileEditor::RefillGrid() {
  if (m_highLow->GetCheck())
    FillHighLowTable();
  else
    FillElementGrid();
}

lx::PVI* CProfileEditor::RowElement(int row) const {
  if (row < 1 || row > m_grid->GetRowCount() || m_highLow->GetCheck()) return nullptr;
  return reinterpret_cast<lx::PVI*>(m_grid->GetItemData(row, -1));
}

int CProfileEditor::RowOf(const lx::Object* element) const {
  for (int row = 1; row <= m_grid->GetRowCount(); ++row)
    if (reinterpret_cast<const lx::Object*>(m_grid->GetItemData(row, -1)) == element) return row;
  return 0;
}

void CProfileEditor::SetReadOnly(int row, int column, bool readOnly) {
  m_grid->SetEditable(row, column, !readOnly);
  m_grid->SetItemColors(row, column, QColor(), readOnly ? kReadOnlyColour : QColor());
}

QStringList CProfileEditor::Cells(const lx::PVI& element) const {
  const ElementKind kind = element.kind();
  const Text& label = kind == ElementKind::ParaCurve        ? text::ProfileSymmetricCurve
                      : kind == ElementKind::UnsymParaCurve ? text::ProfileUnsymmetricCurve
                      : kind == ElementKind::CircCurve      ? text::ProfileCircularCurve
                                                            : text::ProfilePvi;
  QStringList cells{
      CLoadStr(label), StationText(element.getStation()), DistanceText(element.getElevation()), QString(), QString(),
      QString()};
  if (kind == ElementKind::ParaCurve) {
    const auto& curve = static_cast<const lx::ParaCurve&>(element);
    if (curve.hasValue_Length()) cells[kLengthColumn] = DistanceText(curve.getLength());
  } else if (kind == ElementKind::UnsymParaCurve) {
    const auto& curve = static_cast<const lx::UnsymParaCurve&>(element);
    if (curve.hasValue_LengthIn()) cells[kLengthColumn] = DistanceText(curve.getLengthIn());
    if (curve.hasValue_LengthOut()) cells[kLengthOutColumn] = DistanceText(curve.getLengthOut());
  } else if (kind == ElementKind::CircCurve) {
    const auto& curve = static_cast<const lx::CircCurve&>(element);
    if (curve.hasValue_Length()) cells[kLengthColumn] = DistanceText(curve.getLength());
  }
  return cells;
}

void CProfileEditor::FillElementGrid() {
  m_grid->DeleteAllRows();
  m_grid->SetListMode(false);
  m_grid->SetColumns({CLoadStr(text::ProfileColumnKind), CLoadStr(text::ProfileColumnStation),
                      CLoadStr(text::ProfileColumnElevation), CLoadStr(text::ProfileColumnGrade),
                      CLoadStr(text::ProfileColumnLength), CLoadStr(text::ProfileColumnLengthOut)});
  m_grid->SetFixedColumnCount(1);
  if (!m_pProfile) return;
  for (const auto& element : m_pProfile->PVIElements()) {
    const ElementKind kind = element->kind();
    const int row = m_grid->InsertRow(Cells(*element));
    m_grid->SetItemData(row, -1, reinterpret_cast<std::intptr_t>(element.get()));
    // A circular curve is shown as the file gives it; the editor can't store its values.
    const bool editable = IsEditable(kind);
    SetReadOnly(row, kStationColumn, !editable);
    SetReadOnly(row, kElevationColumn, !editable);
    SetReadOnly(row, kGradeColumn, true);
    SetReadOnly(row, kLengthColumn, kind != ElementKind::ParaCurve && kind != ElementKind::UnsymParaCurve);
    SetReadOnly(row, kLengthOutColumn, kind != ElementKind::UnsymParaCurve);
  }
  RefreshGrades();
  m_grid->AutoSizeColumns();
}

void CProfileEditor::RefreshGrades() {
  if (!m_pProfile || m_highLow->GetCheck()) return;
  const std::vector<double> grades = roads::ProfileGrades(*m_pProfile);
  for (int row = 1; row <= m_grid->GetRowCount() && row <= static_cast<int>(grades.size()); ++row) {
    const double grade = grades[static_cast<std::size_t>(row - 1)];
    m_grid->SetItemText(row, kGradeColumn, IsUndefined(grade) ? QString() : QSprintf("%.4f", grade));
  }
}

void CProfileEditor::FillHighLowTable() {
  m_grid->DeleteAllRows();
  m_grid->SetFixedColumnCount(0);
  m_grid->SetColumns({CLoadStr(text::ProfileColumnPoint), CLoadStr(text::ProfileColumnStation),
                      CLoadStr(text::ProfileColumnElevation)});
  m_grid->SetListMode(true);
  if (m_pProfile)
    for (const roads::ProfileTurn& turn : roads::ProfileHighLow(*m_pProfile))
      m_grid->InsertRow({CLoadStr(turn.high ? text::ProfileHighPoint : text::ProfileLowPoint),
                         StationText(turn.station), DistanceText(turn.elevation)});
  m_grid->AutoSizeColumns();
}

void CProfileEditor::OnGridEndEdit(int row, int column, const QString& text) {
  lx::PVI* element = RowElement(row);
  if (!element) return;
  const ElementKind kind = element->kind();
  // A text that does not read has shown its message, changes nothing and waits to be mended.
  const std::optional<double> typed = ReadCell(text, column == kStationColumn);
  if (!typed) {
    m_grid->SetItemText(row, column, Cells(*element)[column]);
    return m_grid->RefuseEdit();
  }
  switch (column) {
    case kStationColumn: {
      const double station = *typed;
      m_grid->SetItemText(row, column, StationText(station));
      if (IsEditable(kind)) element->setStation(station);
      break;
    }
    case kElevationColumn: {
      const double elevation = *typed;
      m_grid->SetItemText(row, column, DistanceText(elevation));
      if (IsEditable(kind)) element->setElevation(elevation);
      break;
    }
    case kLengthColumn: {
      const double length = *typed;
      m_grid->SetItemText(row, column, DistanceText(length));
      if (kind == ElementKind::ParaCurve) {
        auto& curve = static_cast<lx::ParaCurve&>(*element);
        IsUndefined(length) ? curve.resetValue_Length() : curve.setLength(length);
      } else if (kind == ElementKind::UnsymParaCurve) {
        auto& curve = static_cast<lx::UnsymParaCurve&>(*element);
        IsUndefined(length) ? curve.resetValue_LengthIn() : curve.setLengthIn(length);
      }
      break;
    }
    case kLengthOutColumn: {
      const double length = *typed;
      m_grid->SetItemText(row, column, DistanceText(length));
      if (kind == ElementKind::UnsymParaCurve) {
        auto& curve = static_cast<lx::UnsymParaCurve&>(*element);
        IsUndefined(length) ? curve.resetValue_LengthOut() : curve.setLengthOut(length);
      }
      break;
    }
    default:
      return;
  }
  // A station or an elevation changes the grades on both sides of its row.
  RefreshGrades();
  m_pSelected = element;
  if (IsEditable(kind)) {
    m_dStation = element->getStation();
    UpdateElevation();
    ShowFields();
  }
  UpdateControls();
  DrawGraph();
}

void CProfileEditor::OnGridClicked(int row, int column) {
  m_pSelected = nullptr;
  if (row < 1) return;
  if (m_highLow->GetCheck()) {
    const QString station = m_grid->GetItemText(row, kStationColumn);
    if (!station.isEmpty()) {
      m_dStation = ReadCell(station, true).value_or(kUndefined);
      if (m_pProfile)
        if (const auto elevation = roads::ProfileElevationAtStation(*m_pProfile, m_dStation)) m_dElevation = *elevation;
      ShowFields();
      DrawGraph();
    }
    return;
  }
  lx::PVI* element = RowElement(row);
  if (!element) return;
  if (column == kKindColumn) m_grid->SetSelectedRow(row);
  m_pSelected = element;
  if (IsEditable(element->kind())) {
    m_dStation = element->getStation();
    UpdateElevation();
    DrawGraph();
  }
  UpdateControls();
}

// ---------------------------------------------------------------------------------------------------------
// Adding and deleting

void CProfileEditor::OnAddButton(bool append) {
  m_bAppend = append;
  CMenu1Dlg menu(this);
  menu.SetTitle(CLoadStr(text::ProfileAddTitle));
  menu.SetButtonMode(ButtonMode::CancelOnly);
  menu.AddItem(CLoadStr(text::ProfilePvi), kNewPvi, 0);
  menu.AddItem(CLoadStr(text::ProfileSymmetricCurve), kNewSymmetric, 0);
  menu.AddItem(CLoadStr(text::ProfileUnsymmetricCurve), kNewUnsymmetric, 0);
  if (menu.DoModalMenu(false) != CMenu1Dlg::kItemChosen) return;
  AddElement(menu.GetSelectedId(), m_bAppend);
}

void CProfileEditor::AddElement(int command, bool append) {
  if (!m_pProfile) return;
  m_bAppend = append;
  std::unique_ptr<lx::PVI> element;
  switch (command) {
    case kNewPvi:
      element = std::make_unique<lx::PVIQV>(m_pProfile);
      break;
    case kNewSymmetric:
      element = std::make_unique<lx::ParaCurve>(m_pProfile);
      break;
    case kNewUnsymmetric:
      element = std::make_unique<lx::UnsymParaCurve>(m_pProfile);
      break;
    default:
      return;
  }
  auto& list = m_pProfile->PVIElements();
  if (append) {
    list.AddTail(std::move(element));
  } else {
    const int at = m_pSelected ? list.IndexOf(static_cast<const lx::PVI*>(m_pSelected)) : -1;
    if (at < 0) return;
    list.InsertAt(at, std::move(element));
  }
  m_pSelected = nullptr;
  RefillGrid();
  UpdateControls();
  DrawGraph();
}

void CProfileEditor::OnDelete() {
  if (!m_pSelected || !m_pProfile) return;
  auto& list = m_pProfile->PVIElements();
  const int at = list.IndexOf(static_cast<const lx::PVI*>(m_pSelected));
  if (at < 0) return;
  const lx::PVI& element = *list.GetAt(at);
  CPrompt prompt(CLoadStr(text::ProfileDeleteTitle), 4, this);
  const QString question = QSprintf(text::ProfileDeleteQuestion, StationText(lx::ProfAlign::GetStation(element)),
                                    DistanceText(lx::ProfAlign::GetElev(element)));
  if (prompt.AskYesNo(question, true) != 1) return;
  list.RemoveAt(at);
  m_pSelected = nullptr;
  RefillGrid();
  UpdateControls();
  DrawGraph();
}

// ---------------------------------------------------------------------------------------------------------
// The station fields and the graph

void CProfileEditor::ShowFields() {
  m_station->SetText(StationText(m_dStation));
  m_elevation->SetText(DistanceText(m_dElevation));
}

bool CProfileEditor::ReadFields() {
  const QString typed = m_station->text().trimmed();
  if (typed.isEmpty()) return true;
  const std::optional<double> station = ReadCell(typed, true);
  if (!station) {
    m_station->Refuse();
    return false;
  }
  m_dStation = *station;
  return true;
}

void CProfileEditor::UpdateElevation() {
  m_dElevation = kUndefined;
  if (m_pProfile && IsDefined(m_dStation))
    if (const auto elevation = roads::ProfileElevationAtStation(*m_pProfile, m_dStation)) m_dElevation = *elevation;
}

void CProfileEditor::OnStationKillFocus() {
  if (!ReadFields()) return;
  UpdateElevation();
  m_pSelected = nullptr;
  ShowFields();
  UpdateControls();
  DrawGraph();
}

void CProfileEditor::OnShowHighLow() {
  m_pSelected = nullptr;
  RefillGrid();
  UpdateControls();
}

void CProfileEditor::UpdateControls() {
  const bool table = m_highLow->GetCheck();
  m_add->setEnabled(!table);
  m_insert->setEnabled(!table && m_pSelected);
  m_delete->setEnabled(!table && m_pSelected);
  if (IsHandheld()) {
    m_stationFields->hide();
    for (QWidget* w : {static_cast<QWidget*>(m_stationLabel), static_cast<QWidget*>(m_elevationLabel),
                       static_cast<QWidget*>(m_station), static_cast<QWidget*>(m_elevation)})
      w->show();
    if (m_graph) m_graph->show();
    return;
  }
  const bool fields = m_stationFields->GetCheck();
  for (QWidget* w : {static_cast<QWidget*>(m_stationLabel), static_cast<QWidget*>(m_elevationLabel),
                     static_cast<QWidget*>(m_station), static_cast<QWidget*>(m_elevation)})
    w->setVisible(fields);
  if (m_graph) m_graph->setVisible(!fields);
}

void CProfileEditor::DrawGraph() {
  if (!m_graph || m_graph->GetKey() == 0 || !m_pProfile) return;
  QLMView& view = m_graph->View();
  scene::Scene& s = view.GetScene();
  if (s.OpenByKey(m_graph->GetKey()) == scene::kFailed) return;
  s.Flush(m_graph->GetKey(), scene::Filter::Parse(QStringLiteral("geometry,segments")));
  s.SetVisibility(QStringLiteral("markers=on,lines=on"));
  s.SetColour(QStringLiteral("lines=blue"));
  m_pProfile->DrawGraph(view.Model(), 1.0, view.Host().ForegroundColourIndex());
  const double lowest = m_pProfile->GraphElevationMin();

  s.OpenSubsegment(QStringLiteral("sta"));
  s.SetColour(QStringLiteral("lines=red,markers=black"));
  s.SetMarkerSymbol(QStringLiteral("()"));
  s.SetMarkerSize(1.0);
  if (const auto elevation = roads::ProfileElevationAtStation(*m_pProfile, m_dStation)) {
    InsertPreviewLine(s, m_dStation, lowest, m_dStation, *elevation);
    s.InsertMarker(scene::Vec3{m_dStation, *elevation, 0});
    const auto* element = dynamic_cast<const lx::PVI*>(m_pSelected);
    if (const auto reach = element ? roads::VerticalCurveReach(*element) : std::nullopt) {
      const bool symmetric = element->kind() == ElementKind::ParaCurve;
      const auto mark = [&](const QString& name, double station) {
        const auto at = roads::ProfileElevationAtStation(*m_pProfile, station);
        if (!at) return;
        s.OpenSubsegment(name);
        s.SetColour(QStringLiteral("lines=grey"));
        if (symmetric) s.SetMarkerSymbol(QStringLiteral("x"));
        s.InsertMarker(scene::Vec3{station, *at, 0});
        InsertPreviewLine(s, station, *at, station, lowest);
        s.Close();
      };
      mark(QStringLiteral("bvc"), m_dStation - reach->behind);
      mark(QStringLiteral("evc"), m_dStation + reach->ahead);
    }
  }
  s.Close();
  s.Close();

  double minStation = m_pProfile->GraphStationMin(), maxStation = m_pProfile->GraphStationMax();
  double minElevation = lowest, maxElevation = m_pProfile->GraphElevationMax();
  if (std::abs(maxElevation - minElevation) < kFlatRange) maxElevation = minElevation + 2.0;
  if (std::abs(maxStation - minStation) < kFlatRange) maxStation = minStation + 2.0;
  // A profile of fewer than two elements has no extents and gets no camera.
  if (m_pProfile->GraphStationMax() > -99999998.0 && m_pProfile->GraphElevationMax() > -99999998.0) {
    m_graphBox = {minStation, maxStation, minElevation, maxElevation};
    m_graph->FitCameraToBox(minStation, maxStation, minElevation, maxElevation, kFitMargin, 0);
  }
  view.RedrawEverything(m_graph->GetKey());
  m_graph->Redraw();
}

// ---------------------------------------------------------------------------------------------------------
// Closing

void CProfileEditor::OnOK() {
  if (!m_pProfile) return;
  const lx::PVI* fault = roads::FindProfileFault(*m_pProfile);
  if (!fault) {
    m_bAccepted = 1;
    Close();
    return;
  }
  CPrompt prompt(GetTitle(), 4, this);
  prompt.ShowInfo(CLoadStr(text::ProfileInvalid));
  m_highLow->SetCheck(false);
  RefillGrid();
  UpdateControls();
  if (const int row = RowOf(fault)) {
    m_grid->setCurrentIndex(m_grid->model()->index(row - 1, kStationColumn));
    m_grid->SetSelectedRow(row);
    m_pSelected = const_cast<lx::PVI*>(fault);
    UpdateControls();
  }
}

void CProfileEditor::OnCancel() {
  if (m_pProfile && m_pBackup) m_pProfile->Copy(*m_pBackup);
  m_bAccepted = 0;
  Close();
}

void CProfileEditor::Close() {
  m_pBackup.reset();
  m_pSelected = nullptr;
  HideModeless();
  if (m_pSettingsDlg) m_pSettingsDlg->ShowModeless();
  emit Closed(m_bAccepted);
}

// ---------------------------------------------------------------------------------------------------------
// Layout

void CProfileEditor::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  LayOut();
}

void CProfileEditor::LayOut() {
  if (!m_grid) return;
  const CHiDpi& dpi = App().GetHiDpi();
  const QRect area = Body()->rect();
  const int gap = dpi.ScaleX(1);
  const int barHeight = GetButtonBarHeight();
  const int bottom = area.bottom() + 1 - barHeight;
  const auto row = [&](const std::vector<CBtn*>& buttons, int top, int height, int maxWidth) {
    const int count = static_cast<int>(buttons.size());
    int left = area.left();
    for (int i = 0; i < count; ++i) {
      const bool last = i + 1 == count;
      int width = (area.width() - (count - 1) * gap) / count;
      if (maxWidth > 0 && !last) width = std::min(width, maxWidth);
      if (last) width = area.right() + 1 - left;
      buttons[static_cast<std::size_t>(i)]->setGeometry(left, top, width, height);
      left += width + gap;
    }
  };
  const auto placeFields = [&](const QRect& room) {
    const int fieldHeight = std::min(barHeight, std::max(0, room.height() / 2 - gap));
    const int labelWidth = room.width() / 3;
    const int y1 = room.top() + room.height() / 3 - fieldHeight / 2;
    const int y2 = room.top() + 2 * room.height() / 3 - fieldHeight / 2;
    m_stationLabel->setGeometry(room.left(), y1, labelWidth, fieldHeight);
    m_station->setGeometry(room.left() + labelWidth, y1, room.width() - labelWidth, fieldHeight);
    m_elevationLabel->setGeometry(room.left(), y2, labelWidth, fieldHeight);
    m_elevation->setGeometry(room.left() + labelWidth, y2, room.width() - labelWidth, fieldHeight);
  };

  if (IsHandheld()) {
    row({m_ok, m_add, m_insert, m_delete, m_highLow, m_cancel}, bottom, barHeight, dpi.ScaleX(100));
    const int graphHeight = (bottom - area.top()) / 4;
    if (m_graph) m_graph->setGeometry(area.left(), area.top(), area.width(), graphHeight - gap);
    const int fieldsTop = area.top() + graphHeight;
    const int quarter = area.width() / 4;
    m_stationLabel->setGeometry(area.left(), fieldsTop, quarter - gap, barHeight);
    m_station->setGeometry(area.left() + quarter, fieldsTop, quarter - gap, barHeight);
    m_elevationLabel->setGeometry(area.left() + 2 * quarter, fieldsTop, quarter - gap, barHeight);
    m_elevation->setGeometry(area.left() + 3 * quarter, fieldsTop, area.width() - 3 * quarter, barHeight);
    const int gridTop = fieldsTop + barHeight + gap;
    m_grid->setGeometry(area.left(), gridTop, area.width(), std::max(0, bottom - gap - gridTop));
    return;
  }
  row({m_ok, m_stationFields, m_highLow, m_cancel}, bottom, barHeight, 0);
  const bool landscape = width() > height();
  int lowerTop = 0;
  if (landscape) {
    const int buttonsWidth = area.width() / 6;
    for (int i = 0; CBtn * button : {m_add, m_insert, m_delete})
      button->setGeometry(area.left(), area.top() + (i++) * (barHeight + gap), buttonsWidth - gap, barHeight);
    const int gridHeight = 3 * barHeight + 2 * gap;
    m_grid->setGeometry(area.left() + buttonsWidth, area.top(), area.width() - buttonsWidth, gridHeight);
    lowerTop = area.top() + gridHeight + gap;
  } else {
    const int third = (area.width() - 2 * gap) / 3;
    for (int i = 0; CBtn * button : {m_add, m_insert, m_delete}) {
      const int left = area.left() + i * (third + gap);
      const int width = i == 2 ? area.right() + 1 - left : third;
      button->setGeometry(left, area.top(), width, barHeight);
      ++i;
    }
    const int gridTop = area.top() + barHeight + gap;
    const int gridHeight = (bottom - gridTop) / 2;
    m_grid->setGeometry(area.left(), gridTop, area.width(), gridHeight);
    lowerTop = gridTop + gridHeight + gap;
  }
  const QRect lower(area.left(), lowerTop, area.width(), std::max(0, bottom - gap - lowerTop));
  if (m_graph) m_graph->setGeometry(lower);
  placeFields(lower);
}
