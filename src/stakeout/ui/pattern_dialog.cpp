#include "stakeout/ui/pattern_dialog.h"

#include "map/ui/preview_control.h"
#include "map/view.h"
#include "platform/base/format.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "stakeout/ui/map_tool_host.h"
#include "stakeout/ui/texts.h"
#include "ui/application.h"
#include "ui/file_browser.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"

#include <QHeaderView>

namespace {

constexpr int kDeleteRowCommand = 1188;
constexpr int kOpenFlags = 2;
constexpr int kSaveFlags = 20;
constexpr double kAxisReach = 1.05;
constexpr double kFitMargin = 0.05;

}  // namespace

QString ChoosePatternFile(QWidget* parent, const QString& folder, bool save, const QString& title) {
  (void)parent;
  CFileBrowse browse;
  if (!title.isEmpty()) browse.SetTitle(title);
  browse.SetFlags(save ? kSaveFlags : kOpenFlags);
  browse.SetFolder(folder);
  browse.SetFilter(QStringLiteral("*.pattern"), QStringLiteral("Pattern File(*.pattern)|*.pattern||"));
  browse.SetFileName(QStringLiteral("*.pattern"));
  if (browse.DoModal() != IdOk) return {};
  return browse.GetPathName();
}

CPatternDlg::CPatternDlg(const CSurveyUtility& units, IMapToolHost& host, std::function<QString()> projectFolder,
                         QWidget* parent)
    : CKWDialog(parent), m_units(units), m_host(host), m_projectFolder(std::move(projectFolder)) {
  SetTitle(CLoadStr(text::PatternEditorTitle));
  SetHelpTopic(QStringLiteral("Point_Patterns.htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(CLoadStr(text::PatternOpen), 0);
  SetExtraButton(CLoadStr(text::PatternSaveAs), 0);
  SetCancelButton(GetAltRightCaption());
}

CPatternDlg::~CPatternDlg() = default;

void CPatternDlg::OnInitDialog() {
  m_deleteRow = new CBtn(Body());
  m_deleteRow->Initialize(kDeleteRowCommand, 0, CLoadStr(text::PatternDeleteRow));
  connect(m_deleteRow, &CBtn::Command, this, [this](int) { OnDeleteRow(); });
  m_grid = new CGridCtrl(Body());
  m_grid->SetColumns({CLoadStr(text::PatternColumnX), CLoadStr(text::PatternColumnY)});
  m_grid->SetListMode(true);
  // The two columns share the grid's width.
  m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(m_grid, &CGridCtrl::CellEdited, this, &CPatternDlg::OnEndLabelEdit);
  if (QLMView* view = m_host.MapView()) {
    m_preview = new CQLMControl(*view, Body());
    m_preview->SetPanEnabled(false);
    // A double tap gives the screen to the full map; its back button shows the pattern again.
    connect(m_preview, &CQLMControl::MapRequested, this, [this] {
      HideModeless();
      m_host.ShowMapViewBar(*this);
    });
  }
  FillGrid();
  DrawPreview();
  LayOut();
}

void CPatternDlg::LoadFile(const QString& path) {
  m_patternPath = path;
  ReadPatternFile();
  m_modified = false;
  if (m_grid) FillGrid();
  DrawPreview();
}

void CPatternDlg::ReadPatternFile() { m_patterns = ::ReadPatternFile(m_patternPath); }

bool CPatternDlg::WritePatternFile() {
  const WriteResult written = ::WritePatternFile(m_patternPath, m_patterns);
  if (!written) {
    CPrompt prompt(GetTitle(), 1, this);
    prompt.ShowMessage(QSprintf(text::PatternNotSaved, m_patternPath, written.error));
  }
  return written.ok;
}

void CPatternDlg::FillGrid() {
  m_grid->DeleteAllRows();
  for (const Pattern& point : m_patterns)
    m_grid->InsertRow({m_units.FormatDistance(point.x), m_units.FormatDistance(point.y)});
  // The entry row, in which a new point is typed.
  const int entry = m_grid->InsertRow({QString(), QString()});
  for (int row = 1; row <= entry; ++row)
    for (int column = 0; column < 2; ++column) m_grid->SetEditable(row, column, true);
}

void CPatternDlg::OnEndLabelEdit(int row, int column, const QString& text) {
  // A text that does not read has shown its message, leaves the cell as it was and waits to be mended.
  const std::optional<double> value = m_units.ParseDistance(text, 0, 0, true, nullptr, true, true);
  if (!value) return m_grid->RefuseEdit();
  if (row == static_cast<int>(m_patterns.size()) + 1) m_patterns.push_back({});
  if (row < 1 || row > static_cast<int>(m_patterns.size())) return;
  Pattern& point = m_patterns[std::size_t(row - 1)];
  const bool completes = column == 0 ? !point.xDefined && point.yDefined : point.xDefined && !point.yDefined;
  (column == 0 ? point.x : point.y) = *value;
  (column == 0 ? point.xDefined : point.yDefined) = true;
  m_modified = true;
  // The grid shows the value as the program reads it once the edit has ended.
  QMetaObject::invokeMethod(
      this,
      [this, row, column, completes] {
        if (row > static_cast<int>(m_patterns.size())) return;
        const Pattern& edited = m_patterns[std::size_t(row - 1)];
        m_grid->SetItemText(row, column, m_units.FormatDistance(column == 0 ? edited.x : edited.y));
        if (completes && row == m_grid->GetRowCount()) {
          const int entry = m_grid->InsertRow({QString(), QString()});
          m_grid->SetEditable(entry, 0, true);
          m_grid->SetEditable(entry, 1, true);
          m_grid->setCurrentIndex(m_grid->model()->index(row - 1, 1));
          m_grid->scrollToBottom();
        }
      },
      Qt::QueuedConnection);
  DrawPreview();
}

void CPatternDlg::OnDeleteRow() {
  const int row = m_grid->GetSelectedRow();
  if (row < 1 || row > static_cast<int>(m_patterns.size())) return;
  m_patterns.erase(m_patterns.begin() + (row - 1));
  FillGrid();
  DrawPreview();
  m_modified = true;
}

void CPatternDlg::OnOK() {
  const QString path = ChoosePatternFile(this, m_projectFolder(), false, CLoadStr(text::PatternOpenTitle));
  if (!path.isEmpty()) {
    m_patternPath = path;
    ReadPatternFile();
    m_modified = false;
  }
  FillGrid();
  DrawPreview();
}

void CPatternDlg::OnSaveAs() {
  const QString path = ChoosePatternFile(this, m_projectFolder(), true, CLoadStr(text::PatternSaveTitle));
  if (path.isEmpty()) return;
  m_patternPath = path;
  // A file that could not be written keeps the list marked as changed, so that closing still asks.
  if (WritePatternFile()) m_modified = false;
}

void CPatternDlg::OnExtra() { OnSaveAs(); }

void CPatternDlg::OnCancel() {
  // A text the field refuses is no change to keep: Cancel goes on.
  (void)CommitFocusedField();
  if (m_modified) {
    CPrompt prompt(GetTitle(), 4, this);
    if (prompt.AskYesNo(CLoadStr(text::PatternDiscardQuestion)) != 1) return;
  }
  HideModeless();
}

void CPatternDlg::DrawPreview() {
  if (!m_preview || m_preview->GetKey() == 0) return;
  QLMView& view = m_preview->View();
  scene::Scene& s = view.GetScene();
  if (s.OpenByKey(m_preview->GetKey()) == scene::kFailed) return;
  s.Flush(m_preview->GetKey(), scene::Filter::Parse(QStringLiteral("geometry,segments")));
  s.SetVisibility(QStringLiteral("markers=on,lines=on"));
  s.OpenSubsegment(QStringLiteral("pattern"));
  s.SetMarkerSymbol(QStringLiteral("(*)"));
  s.SetMarkerSize(1.0);
  s.SetColour(QStringLiteral("markers=red"));
  for (const Pattern& point : m_patterns)
    if (point.IsComplete()) s.InsertMarker(scene::Vec3{point.x, point.y, 0});
  s.Close();
  const pattern::Extents extents = pattern::PreviewExtents(m_patterns);
  s.OpenSubsegment(QStringLiteral("axis"));
  s.SetLineWeight(1.0);
  s.SetLinePattern(QStringLiteral("----"));
  s.SetColour(QStringLiteral("lines=blue"));
  InsertPreviewLine(s, -kAxisReach * extents.maxX, 0, kAxisReach * extents.maxX, 0);
  InsertPreviewLine(s, 0, -kAxisReach * extents.maxY, 0, kAxisReach * extents.maxY);
  s.Close();
  s.Close();
  m_preview->FitCameraToBox(-extents.maxX, extents.maxX, -extents.maxY, extents.maxY, kFitMargin, 0);
  view.RedrawEverything(m_preview->GetKey());
  m_preview->Redraw();
}

void CPatternDlg::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  LayOut();
}

void CPatternDlg::LayOut() {
  if (!m_grid) return;
  const QRect area = Body()->rect();
  const int buttonHeight = App().GetHiDpi().ScaleY(20) * 2;
  const int gap = 1;
  const bool landscape = width() > height();
  if (landscape) {
    const int half = area.width() / 2;
    m_deleteRow->setGeometry(0, 0, half - gap, buttonHeight);
    m_grid->setGeometry(0, buttonHeight + gap, half - gap, area.height() - buttonHeight - gap);
    if (m_preview) m_preview->setGeometry(half + gap, 0, area.width() - half - gap, area.height());
  } else {
    m_deleteRow->setGeometry(0, 0, area.width(), buttonHeight);
    const int rest = area.height() - buttonHeight - gap;
    const int gridHeight = m_preview ? rest / 2 : rest;
    m_grid->setGeometry(0, buttonHeight + gap, area.width(), gridHeight);
    if (m_preview)
      m_preview->setGeometry(0, buttonHeight + 2 * gap + gridHeight, area.width(), rest - gridHeight - gap);
  }
}
