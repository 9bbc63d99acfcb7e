#include "roads/ui/alignment_editor.h"

#include "roads/ui/road_host.h"
#include "roads/ui/road_texts.h"

#include "map/ui/preview_control.h"
#include "map/view.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "ui/application.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"

#include <QHeaderView>
#include <QMenu>

#include <cmath>

namespace {

constexpr int kAlignmentIcon = 387;
constexpr int kMenuIcon = 723;
const QColor kShadedRow(245, 245, 255);

const Text& KindText(lx::ElementKind kind) {
  switch (kind) {
    case lx::ElementKind::Line:
      return text::ElementLine;
    case lx::ElementKind::Curve:
      return text::ElementCurve;
    case lx::ElementKind::Spiral:
      return text::ElementSpiral;
    case lx::ElementKind::Chain:
      return text::ElementChain;
    default:
      return text::ElementIrregularLine;
  }
}

}  // namespace

CAlignEditor::CAlignEditor(IRoadHost& host, QWidget* parent)
    : CKWDialog(parent),
      m_host(host),
      m_lineEditor(std::make_unique<CLineEditor>(host, parent)),
      m_curveEditor(std::make_unique<CCurveEditor>(host, parent)),
      m_scsEditor(std::make_unique<CSCSEditor>(host, parent)),
      m_spiralEditor(std::make_unique<CSpiralEditor>(host, parent)),
      m_chainEditor(std::make_unique<CChainEditor>(host, parent)) {
  SetTitle(CLoadStr(text::AlignEditorTitle));
  SetHelpTopic(QStringLiteral("manual_entry_alignment_c_l.htm"));
  if (!App().IsLandscape()) {
    SetOkButton(QString(), icon::Ok.id);
    SetCancelButton(QString(), icon::Cancel.id);
    SetOkTooltip(GetDefaultOkText());
    SetCancelTooltip(GetDefaultRightCaption());
  }
}

CAlignEditor::~CAlignEditor() = default;

void CAlignEditor::OnInitDialog() {
  m_grid = new CGridCtrl(Body());
  m_grid->setAccessibleName(CLoadStr(text::AlignEditorTitle));
  m_grid->SetColumns(
      {CLoadStr(text::AlignEditorKind), CLoadStr(text::AlignEditorLength), CLoadStr(text::AlignEditorStation)});
  m_grid->SetListMode(true);
  m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  connect(m_grid, &CGridCtrl::CellTapped, this, [this](int row, int) { OnGridClick(row); });
  connect(m_grid, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { OnGridDoubleClick(index.row() + 1); });
  const struct {
    int id;
    const Text& caption;
    const Text& tip;
    int icon;
  } buttons[] = {{kAdd, text::AlignEditorAdd, text::AlignEditorAddTip, kMenuIcon},
                 {kDelete, text::AlignEditorDelete, text::AlignEditorDeleteTip, 0},
                 {kEdit, text::AlignEditorEdit, text::AlignEditorEditTip, 0},
                 {kView, text::AlignEditorView, text::AlignEditorView, 0},
                 {kMap, text::AlignEditorMap, text::AlignEditorMap, 0}};
  for (int i = 0; i < 5; ++i) {
    m_buttons[i] = new CBtn(Body());
    m_buttons[i]->Initialize(buttons[i].id, buttons[i].icon, CLoadStr(buttons[i].caption));
    m_buttons[i]->setToolTip(CLoadStr(buttons[i].tip));
    connect(m_buttons[i], &CBtn::Command, this, [this](int id) { OnCommand(id); });
  }
  m_addMenu = new QMenu(this);
  const struct {
    int id;
    const Text& caption;
  } adds[] = {{kAddLine, text::AddLine},
              {kAddCurve, text::AddCurve},
              {kAddSpiral, text::AddSpiral},
              {kAddSpiralCurveSpiral, text::AddSpiralCurveSpiral},
              {kAddChain, text::AddChain}};
  for (const auto& add : adds)
    m_addMenu->addAction(CLoadStr(add.caption), this, [this, id = add.id] { OnCommand(id); });
  if (QLMView* view = m_host.MapView()) {
    m_preview = new CQLMControl(*view, Body());
    m_preview->hide();
    connect(m_preview, &CQLMControl::MapRequested, this, [this] { OnCommand(kMap); });
  }
  FillGrid();
  UpdateButtons();
  LayOut();
}

void CAlignEditor::Open(lx::AlignmentQV& alignment, std::function<void(bool)> closed) {
  m_closed = std::move(closed);
  SetTitle(CLoadStr(text::AlignEditorTitlePrefix) + alignment.getName());
  m_edit.SetSettings(m_host.EditSettings());
  m_edit.Open(alignment);
  m_host.AlignmentDrawingChanged(alignment, true);
  if (m_grid) {
    FillGrid();
    UpdateButtons();
  }
  Draw();
}

void CAlignEditor::FillGrid() {
  if (!m_grid) return;
  const CSurveyUtility& units = m_host.Units();
  // The grid asks for the rows it shows, each in O(log n).
  m_grid->SetVirtualRows(m_edit.Count(), [this, &units](int row, int column) -> QString {
    if (row < 1 || row > m_edit.Count()) return {};
    const roads::ElementRow r = m_edit.Row(row - 1);
    if (column == 0) return CLoadStr(KindText(r.kind));
    if (column == 1) return QString::fromStdString(Sprintf("%.4f", r.length));
    return units.FormatDistance(r.endStation, {1});
  });
  m_grid->SetVirtualIcons([](int, int column) { return column == 0 ? kAlignmentIcon : 0; });
  m_grid->SetVirtualBackgrounds([](int row, int) { return row % 2 ? QColor(Qt::white) : kShadedRow; });
  m_grid->SetSelectedRow(m_edit.CurrentIndex() + 1);
  if (m_viewToggle) DrawStationMarks(false);
}

void CAlignEditor::DrawStationMarks(bool erase) {
  QLMView* view = m_host.MapView();
  lx::AlignmentQV* alignment = m_edit.Alignment();
  if (m_host.MachineType() != 1947 || !view || !alignment) return;
  QLMModel& model = view->Model();
  const CSurveyUtility& units = m_host.Units();
  if (erase || !m_edit.Geometry()) {
    model.ClearBitmapMarkers(7);
    model.ClearBitmapMarkers(8);
  } else {
    alignment->DrawStationMarks(
        model, *m_edit.Geometry(), view->Host().LegacyBitmaps(),
        [&units](double station) { return units.FormatDistance(station, {1}); },
        [&units](double distance) { return units.FormatDistance(distance); });
  }
  view->Update();
}

void CAlignEditor::UpdateButtons() {
  if (!m_buttons[0]) return;
  const bool current = m_edit.Current() != nullptr;
  m_buttons[1]->setEnabled(current);
  m_buttons[2]->setEnabled(current);
  const bool handheld = m_host.MachineType() == 1947;
  const Text& caption = handheld ? (m_viewToggle ? text::AlignEditorMarksOff : text::AlignEditorMarksOn)
                                 : (m_viewToggle ? text::AlignEditorPreviewOff : text::AlignEditorPreviewOn);
  m_buttons[3]->SetCaption(CLoadStr(caption));
  m_buttons[4]->setEnabled(m_preview && m_preview->GetKey() != 0);
}

void CAlignEditor::OnGridClick(int row) {
  m_edit.SetCurrent(row - 1);
  UpdateButtons();
  Draw();
}

void CAlignEditor::OnGridDoubleClick(int row) {
  if (row < 1) return;
  m_edit.SetCurrent(row - 1);
  EditCurrent();
}

void CAlignEditor::OnCommand(int id) {
  switch (id) {
    case kAdd:
      if (m_addMenu) m_addMenu->popup(m_buttons[0]->mapToGlobal(QPoint(0, m_buttons[0]->height())));
      return;
    case kAddLine:
    case kAddCurve:
    case kAddSpiral:
    case kAddChain: {
      const lx::ElementKind kind = id == kAddLine     ? lx::ElementKind::Line
                                   : id == kAddCurve  ? lx::ElementKind::Curve
                                   : id == kAddSpiral ? lx::ElementKind::Spiral
                                                      : lx::ElementKind::Chain;
      if (!m_edit.Insert(kind)) return;
      FillGrid();
      EditCurrent();
      return;
    }
    case kAddSpiralCurveSpiral: {
      const auto group = m_edit.InsertSpiralCurveSpiral();
      if (!group[0]) return;
      // Each of the three was made current as it went in: the exit spiral is current now.
      FillGrid();
      OpenPanel(*m_scsEditor);
      m_scsEditor->EditGroup(static_cast<lx::Spiral*>(group[0]), static_cast<lx::Curve*>(group[1]),
                             static_cast<lx::Spiral*>(group[2]), this);
      return;
    }
    case kEdit:
      EditCurrent();
      return;
    case kDelete: {
      if (!m_edit.Current()) return;
      CPrompt prompt(CLoadStr(text::AlignEditorDeleteTitle), 4, this);
      if (prompt.AskYesNo(QSprintf(text::AlignEditorDeleteQuestion, m_edit.CurrentIndex() + 1)) != IdOk) return;
      m_edit.DeleteCurrent();
      FillGrid();
      UpdateButtons();
      LayOut();
      Draw();
      return;
    }
    case kView:
      m_viewToggle = !m_viewToggle;
      DrawStationMarks(!m_viewToggle);
      if (m_preview && m_viewToggle && !m_previewLinked && m_preview->GetKey() != 0) {
        scene::Scene& s = m_preview->View().Model().GetScene();
        if (s.OpenByKey(m_preview->GetKey()) != scene::kFailed) {
          s.Include(m_preview->View().Model().SceneSegment());
          s.Close();
        }
        m_previewLinked = true;
      }
      LayOut();
      if (m_preview && m_viewToggle) {
        m_preview->View().RedrawEverything(m_preview->GetKey());
        m_preview->Redraw();
      }
      UpdateButtons();
      return;
    case kMap:
      if (!m_preview || m_preview->GetKey() == 0) return;
      HideModeless();
      m_host.ShowMapViewBar(*this);
      return;
    default:
      return;
  }
}

void CAlignEditor::OpenPanel(CKWDialog& panel) {
  HideModeless();
  panel.ShowModeless(true);
}

void CAlignEditor::EditCurrent() {
  lx::CoordGeomType* element = m_edit.Current();
  if (!element) return;
  switch (element->kind()) {
    case lx::ElementKind::Line:
      OpenPanel(*m_lineEditor);
      m_lineEditor->EditLine(static_cast<lx::Line*>(element), this);
      break;
    case lx::ElementKind::Curve:
      OpenPanel(*m_curveEditor);
      m_curveEditor->EditCurve(static_cast<lx::Curve*>(element), this);
      break;
    case lx::ElementKind::Spiral:
      OpenPanel(*m_spiralEditor);
      m_spiralEditor->EditSpiral(static_cast<lx::Spiral*>(element), this);
      break;
    case lx::ElementKind::Chain:
      OpenPanel(*m_chainEditor);
      m_chainEditor->EditChain(static_cast<lx::Chain*>(element), m_edit.Alignment(), this);
      break;
    default:
      break;
  }
}

void CAlignEditor::ElementEdited(const lx::CoordGeomType* element, double directionChange, bool rotateFollowing,
                                 int groupSize) {
  ShowModeless(true);
  m_edit.ElementEdited(element, directionChange, rotateFollowing, groupSize);
  FillGrid();
  UpdateButtons();
  Draw();
}

void CAlignEditor::Draw() {
  QLMView* view = m_host.MapView();
  if (!view || !m_edit.IsOpen()) return;
  m_drawing.Draw(view->Model(), m_edit, m_host.ViewResolution());
  view->Update(0);
  if (m_preview && m_viewToggle) m_preview->Redraw();
}

void CAlignEditor::OnOK() { Close(true); }

void CAlignEditor::OnCancel() { Close(false); }

void CAlignEditor::Close(bool accepted) {
  lx::AlignmentQV* alignment = m_edit.Alignment();
  DrawStationMarks(true);
  if (accepted)
    m_edit.Accept();
  else
    m_edit.Drop();
  if (QLMView* view = m_host.MapView()) roads::ClearAlignmentWorkArea(view->Model());
  m_drawing.Forget();
  if (alignment) m_host.AlignmentDrawingChanged(*alignment, false);
  if (m_grid) m_grid->SetVirtualRows(0, {});
  HideModeless();
  if (auto closed = std::exchange(m_closed, nullptr)) closed(accepted);
}

void CAlignEditor::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  LayOut();
}

void CAlignEditor::LayOut() {
  if (!m_grid) return;
  const QRect area = Body()->rect();
  const CHiDpi& hidpi = CHiDpi::Program();
  const int height = hidpi.ScaleY(32);
  const int gap = hidpi.ScaleX(1);
  const bool preview = m_preview && m_viewToggle && m_host.MachineType() != 1947;
  const int last = area.bottom() + 1 - height;
  const int rows = preview ? 3 : 1;
  const int gridBottom = last - gap - rows * (height + gap);
  m_grid->setGeometry(area.left(), area.top(), area.width(), std::max(0, gridBottom - area.top()));
  if (preview) {
    const int column = area.width() / 4;
    const int left = area.width() - column;
    m_preview->show();
    m_preview->setGeometry(area.left(), gridBottom + gap, left - gap, rows * (height + gap) - gap);
    for (int i = 0; i < 3; ++i) m_buttons[i]->setGeometry(left, gridBottom + gap + i * (height + gap), column, height);
  } else {
    if (m_preview) m_preview->hide();
    const int third = area.width() / 3;
    for (int i = 0; i < 3; ++i)
      m_buttons[i]->setGeometry(area.left() + i * third, gridBottom + gap,
                                i == 2 ? area.width() - 2 * third : third - gap, height);
  }
  const int half = area.width() / 2;
  m_buttons[3]->setGeometry(area.left(), last, half - gap, height);
  m_buttons[4]->setGeometry(area.left() + half, last, area.width() - half, height);
}
