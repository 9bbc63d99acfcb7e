#include "app/topo_toolbars.h"

#include "app/app_commands.h"
#include "app/application.h"
#include "app/linework_host.h"
#include "app/main_frame.h"
#include "app/menu_app.h"
#include "app/texts.h"

#include "data/point_store.h"
#include "landxml/cgpoints_qv.h"
#include "landxml/point_texts.h"
#include "linework/feature_library.h"
#include "linework/figures.h"
#include "measure/survey_controller.h"
#include "ui/edit.h"

#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"

#include <QLabel>

namespace {

/// Every row uses at most this many design pixels of its width, from its left edge.
constexpr int kRowWidth = 400;

int Px(int design) { return CHiDpi::Program().ScaleX(design); }
int Py(int design) { return CHiDpi::Program().ScaleY(design); }

/// The height of every topo row: two rows of tap targets, so that the map keeps its place when one row
/// takes another's, and a caption has room for two lines.
int RowsHeight() { return 2 * Py(theme::kRowHeight) + Py(1); }

CBtn* MakeButton(QWidget* parent, int id, int iconId, const QString& caption, CBtn::Align align, int iconSize,
                 const std::function<void(int)>& run) {
  auto* button = new CBtn(parent);
  button->Initialize(id, iconId, caption, align, iconSize);
  button->setObjectName(QStringLiteral("topo%1").arg(id));
  QObject::connect(button, &CBtn::Command, parent, run);
  return button;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Row 1

CTopoToolbar1::CTopoToolbar1(CQuenterlodeApp& app, QWidget* parent) : CKWToolbar(parent), m_app(app) {
  setObjectName(QStringLiteral("CTopoToolbar1"));
  SetHelpTopic(QStringLiteral("Topo_Toolbar.htm"));
  const auto run = [this](int id) { OnCommand(id); };
  m_menuHidden =
      MakeButton(this, kCmdMenuHidden, icon::TopoApps.id, CLoadStr(text::TopoMenu), CBtn::Align::IconBeside, 44, run);
  m_arc = MakeButton(this, kCmdArc, icon::ArcLinework.id, CLoadStr(text::TopoArc), CBtn::Align::IconBeside, 24, run);
  m_line =
      MakeButton(this, kCmdLine, icon::LineLinework.id, CLoadStr(text::TopoLine), CBtn::Align::IconBeside, 24, run);
  m_curve =
      MakeButton(this, kCmdCurve, icon::CurveLinework.id, CLoadStr(text::TopoCurve), CBtn::Align::IconBeside, 24, run);
  for (CBtn* toggle : {m_arc, m_line, m_curve}) toggle->setCheckable(true);
  m_figure = MakeButton(this, kCmdFigure, 0, CLoadStr(text::TopoFigure), CBtn::Align::Centred, 32, run);
  m_description = MakeButton(this, kCmdDescription, 0, CLoadStr(text::TopoDescription), CBtn::Align::Centred, 32, run);
  m_figure->EnableLargeFont();
  m_description->EnableLargeFont();
  m_row2 = MakeButton(this, kCmdRow2, icon::TopoMore.id, CLoadStr(text::TopoMore), CBtn::Align::IconBeside, 12, run);
  m_menu = MakeButton(this, kCmdMainMenu, icon::TopoMenu.id, QString(), CBtn::Align::Centred, 24, run);
  m_menu->setToolTip(CLoadStr(text::TopoMenu));
  m_menuHidden->hide();
  m_row2->hide();
  m_pointIdLabel = new QLabel(CLoadStr(text::TopoPointId), this);
  m_pointIdBox = new CEditEx(this);
  m_pointIdBox->setObjectName(QStringLiteral("pointId"));
  m_pointIdBox->Init(256, this);
  connect(m_pointIdBox, &CEditEx::Committed, this, [this] { PointIdCommitted(); });
  // A shot takes the point ID typed before its tap; the menu and the second row leave it as typed.
  new CTypingGate(*this);
  CTypingGate::LetThrough(m_menu);
  CTypingGate::LetThrough(m_row2);
  m_figureLabel = CLoadStr(text::TopoLineworkOff);
}

CBtn* CTopoToolbar1::Button(int id) const { return findChild<CBtn*>(QStringLiteral("topo%1").arg(id)); }

void CTopoToolbar1::Init() {
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->GetNextPointName(m_pointId);
  m_initialised = true;
  LoadControls();
  UpdateSwitches();
}

void CTopoToolbar1::LoadControls() {
  QString description = m_app.Linework().TopoDescription();
  if (description.isEmpty() || description == QStringLiteral(" ")) description = CLoadStr(text::NoCode);
  m_description->SetCaption(description);
  m_figure->SetCaption(m_figureLabel);
  m_pointIdBox->SetText(m_pointId);
}

QString CTopoToolbar1::GetDescription() const {
  const QString description = m_app.Linework().TopoDescription();
  return description == CLoadStr(text::NoCode) ? CLoadStr(text::NoDescription) : description;
}

void CTopoToolbar1::SetDescription(const QString& description) {
  m_app.Linework().SetTopoDescription(description);
  LoadControls();
  RefreshPointId();
}

FEATURE_CONTROL* CTopoToolbar1::GetFeature() const {
  const QString description = GetDescription();
  if (description.isEmpty()) return nullptr;
  CEdFcfDoc* library = m_app.Linework().Library();
  return library ? library->Features().FindFeature(description) : nullptr;
}

void CTopoToolbar1::SetPointId(const QString& name, bool notify) {
  m_pointId = name;
  if (notify)
    OnCommand(kCmdPointId);
  else
    RefreshPointId();
}

void CTopoToolbar1::RefreshPointId() {
  const lx::CgPointsQV* group = m_app.GetPointStore().Group();
  if (!group || !group->IsTableOpen()) return;
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->GetNextPointName(m_pointId);
  RefreshLinework();
  LoadControls();
}

bool CTopoToolbar1::IsPointIdFocused() const { return m_pointIdBox->hasFocus(); }

void CTopoToolbar1::PointIdCommitted() {
  if (!m_initialised) return;
  m_pointId = m_pointIdBox->text();
  // The controller checks the name with the point store and hands back the one the next point takes.
  if (CSurveyController* controller = m_app.GetSurveyController()) controller->SetNextPointNameString(m_pointId, 0, 1);
  RefreshPointId();
}

void CTopoToolbar1::SetActiveFigure(segment_pnt* vertex) {
  m_activeVertex = vertex;
  if (CFigures* figures = m_app.Linework().Figures()) figures->ShowActiveFigure(vertex);
}

void CTopoToolbar1::SelectFigure(linear_info* figure) {
  CFigures* figures = m_app.Linework().Figures();
  if (!figures || !figure) return;
  m_figureLabel = CFigures::GetFigureLabel(figure);
  figures->SetActiveFigure(figure->id);
  SyncWithActiveFigure();
  LoadControls();
}

segment_pnt* CTopoToolbar1::SelectFigureOfVertex(segment_pnt* vertex) {
  if (!vertex || !vertex->figure) return m_activeVertex;
  linear_info* figure = vertex->figure;
  SelectFigure(figure);
  SetDescription(figure->feature ? figure->feature->code : QString());
  m_figureLabel = CFigures::GetFigureLabel(figure);
  LoadControls();
  return m_activeVertex;
}

void CTopoToolbar1::SyncWithActiveFigure() {
  CFigures* figures = m_app.Linework().Figures();
  linear_info* active = figures ? figures->GetActiveFigure() : nullptr;
  if (active) {
    m_app.Linework().SetTopoDescription(active->feature ? active->feature->code : QString());
    m_activeVertex = CFigures::GetLastVertex(active);
  } else {
    m_app.Linework().SetTopoDescription(QString());
    m_activeVertex = nullptr;
  }
  if (figures) figures->ShowActiveFigure(m_activeVertex);
  UpdateLineworkMode();
}

void CTopoToolbar1::RefreshLinework() {
  CFigures* figures = m_app.Linework().Figures();
  const int mode = m_app.Linework().LineworkMode();
  if (mode == kLineworkOff && figures && figures->GetActiveFigure()) m_app.SetLineworkMode(kLineworkLine);
  const int now = m_app.Linework().LineworkMode();
  if (now != kLineworkLine && now != kLineworkCurve && now != kLineworkArc) {
    m_activeVertex = nullptr;
    if (figures) {
      figures->ShowActiveFigure(nullptr);
      figures->SetActiveFigure(0);
    }
    m_figureLabel = CLoadStr(text::TopoLineworkOff);
  } else {
    linear_info* active = figures ? figures->GetActiveFigure() : nullptr;
    m_figureLabel = active ? CFigures::GetFigureLabel(active) : CLoadStr(text::TopoNewFigure);
  }
  UpdateSwitches();
  LoadControls();
}

void CTopoToolbar1::UpdateLineworkMode() {
  CFigures* figures = m_app.Linework().Figures();
  const bool active = figures && figures->GetActiveFigure();
  const int mode = m_app.Linework().LineworkMode();
  if (!active) {
    const FEATURE_CONTROL* feature = GetFeature();
    if (feature && feature->Connects())
      m_app.SetLineworkMode(feature->curved ? kLineworkCurve : kLineworkLine);
    else
      m_app.SetLineworkMode(kLineworkOff);
  } else if (mode == kLineworkOff) {
    m_app.SetLineworkMode(kLineworkLine);
  }
  RefreshLinework();
}

void CTopoToolbar1::UpdateSwitches() {
  const int mode = m_app.Linework().LineworkMode();
  m_line->SetCheck(mode == kLineworkLine);
  m_curve->SetCheck(mode == kLineworkCurve);
  m_arc->SetCheck(mode == kLineworkArc);
  // An arc can't follow an arc: the switch waits while the figure ends on an arc's vertex.
  bool arcAllowed = true;
  if (CFigures* figures = m_app.Linework().Figures())
    if (linear_info* active = figures->GetActiveFigure())
      if (const segment_pnt* last = CFigures::GetLastVertex(active)) arcAllowed = last->kind < 1 || last->kind > 3;
  m_arc->setEnabled(arcAllowed);
}

void CTopoToolbar1::OnCommand(int id) {
  CMainFrame* frame = m_app.GetFrame();
  switch (id) {
    case kCmdLine:
    case kCmdCurve:
    case kCmdArc: {
      const int value = id == kCmdLine ? kLineworkLine : id == kCmdCurve ? kLineworkCurve : kLineworkArc;
      m_app.SetLineworkMode(m_app.Linework().LineworkMode() == value ? kLineworkOff : value);
      RefreshLinework();
      break;
    }
    case kCmdDescription: {
      QString code = GetDescription();
      if (m_app.Linework().PickFeatureCode(code)) {
        SetDescription(code);
        UpdateLineworkMode();
      }
      break;
    }
    case kCmdFigure: {
      CFigures* figures = m_app.Linework().Figures();
      const linear_info* before = figures ? figures->GetActiveFigure() : nullptr;
      m_app.Linework().ShowFigureList();
      if (figures && figures->GetActiveFigure() && figures->GetActiveFigure() != before)
        SelectFigure(figures->GetActiveFigure());
      break;
    }
    case kCmdMainMenu:
    case kCmdMenuHidden:
      m_app.GetMenuApp().RunMainMenu();
      break;
    case kCmdPointId:
      RefreshPointId();
      break;
    case kCmdRefresh:
      RefreshPointId();
      RefreshLinework();
      break;
    case kCmdRow2:
      if (frame) frame->ShowTopoRow2(1);
      break;
    default:
      break;
  }
}

void CTopoToolbar1::Relayout() { Layout(); }

void CTopoToolbar1::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  Layout();
}

void CTopoToolbar1::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  Layout();
}

void CTopoToolbar1::showEvent(QShowEvent* event) {
  CKWToolbar::showEvent(event);
  UpdateSwitches();
}

void CTopoToolbar1::Layout() {
  // Two rows of tap targets: the switches and the figure above; the menu, the next point's name and the code
  // below. Each caption keeps its own place, in the left part of the bar that every row uses.
  setMinimumHeight(RowsHeight());
  const int width = std::min(this->width(), Px(kRowWidth));
  const int gap = Px(1);
  const int row = (height() - gap) / 2;
  const int lower = row + gap;
  // The switches show their pictures beside their captions where the widest of them has room for it, and
  // all three their captions alone otherwise.
  const struct {
    CBtn* button;
    const Text& caption;
    const Icon& picture;
  } switches[] = {{m_line, text::TopoLine, icon::LineLinework},
                  {m_curve, text::TopoCurve, icon::CurveLinework},
                  {m_arc, text::TopoArc, icon::ArcLinework}};
  int widest = 0;
  for (const auto& [button, caption, picture] : switches)
    widest = std::max(widest, button->fontMetrics().horizontalAdvance(CLoadStr(caption)) +
                                  Px(theme::kButtonIconSize + 4) + Px(6) + gap);
  const int toggle = std::min(widest, width / 6);
  int x = 0;
  for (const auto& [button, caption, picture] : switches) {
    button->SetIcon(toggle >= widest ? picture.id : 0);
    button->setGeometry(x, 0, toggle - gap, row);
    FitCaption(*button, CLoadStr(caption));
    x += toggle;
  }
  m_figure->setGeometry(x, 0, std::max(0, width - x), row);

  const int menu = Px(32);
  m_menu->setGeometry(0, lower, menu - gap, row);
  const int pad = Px(3);
  const int labelWidth = m_pointIdLabel->fontMetrics().horizontalAdvance(m_pointIdLabel->text()) + 2 * pad;
  m_pointIdLabel->setGeometry(menu + pad, lower, labelWidth - pad, row);
  // The box holds a point name of a few characters and its button.
  const int boxX = menu + labelWidth;
  const int boxWidth = std::min(Px(90), std::max(0, (width - boxX) * 2 / 5));
  // The box stands in its row as the buttons beside it do; the fields' style would make it a row high inside
  // its border and so push it past the bar's foot.
  m_pointIdBox->ensurePolished();
  m_pointIdBox->setMinimumHeight(0);
  m_pointIdBox->setGeometry(boxX, lower, boxWidth, row);
  const int codeX = boxX + boxWidth + gap;
  m_description->setGeometry(codeX, lower, std::max(0, width - codeX), row);
}

// ---------------------------------------------------------------------------------------------------------
// Row 2

CTopoToolbar2::CTopoToolbar2(CQuenterlodeApp& app, QWidget* parent) : CKWToolbar(parent), m_app(app) {
  setObjectName(QStringLiteral("CTopoToolbar2"));
  SetHelpTopic(QStringLiteral("Topo_Toolbar.htm"));
  setMinimumHeight(RowsHeight());
  const auto run = [this](int id) { OnCommand(id); };
  m_buttons = {
      MakeButton(this, kCmdRow1, icon::TopoBack.id, CLoadStr(text::TopoBack), CBtn::Align::IconBeside, 12, run),
      MakeButton(this, kCmdMainMenu, 0, CLoadStr(text::ProgramTitle) + CLoadStr(text::TopoMenuSuffix),
                 CBtn::Align::Centred, 32, run),
      MakeButton(this, kCmdViewControl, 0, CLoadStr(text::TopoViewControl), CBtn::Align::Centred, 16, run),
      MakeButton(this, kCmdInstrumentBar, 0, CLoadStr(text::TopoInstrumentBar), CBtn::Align::Centred, 16, run)};
  m_buttons[2]->setCheckable(true);
  m_buttons[3]->setCheckable(true);
}

CBtn* CTopoToolbar2::Button(int id) const { return findChild<CBtn*>(QStringLiteral("topo%1").arg(id)); }

void CTopoToolbar2::Init() {
  if (CMainFrame* frame = m_app.GetFrame()) {
    m_buttons[2]->SetCheck(frame->Row2ViewControl());
    m_buttons[3]->SetCheck(frame->Row2InstrumentBar());
  }
}

void CTopoToolbar2::OnCommand(int id) {
  CMainFrame* frame = m_app.GetFrame();
  switch (id) {
    case kCmdMainMenu:
      m_app.GetMenuApp().RunMainMenu();
      break;
    case kCmdRow1:
      if (frame) frame->ShowTopoRow2(0);
      break;
    case kCmdViewControl:
      if (frame) frame->SetRow2ViewControl(m_buttons[2]->isChecked() ? 1 : 0);
      break;
    case kCmdInstrumentBar:
      if (frame) frame->SetRow2InstrumentBar(m_buttons[3]->isChecked() ? 1 : 0);
      break;
    default:
      break;
  }
}

void CTopoToolbar2::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  setMinimumHeight(RowsHeight());
  resizeEvent(nullptr);
}

void CTopoToolbar2::showEvent(QShowEvent* event) {
  CKWToolbar::showEvent(event);
  Init();
}

void CTopoToolbar2::resizeEvent(QResizeEvent* event) {
  if (event) CKWToolbar::resizeEvent(event);
  const int width = std::min(this->width(), Px(kRowWidth));
  const int each = width / 4 - Px(1);
  // The order on the row differs from the order of creation.
  const std::array<CBtn*, 4> order = {m_buttons[0], m_buttons[1], m_buttons[2], m_buttons[3]};
  int x = 0;
  for (CBtn* button : order) {
    button->setGeometry(x, 0, each, height());
    x += each + Px(1);
  }
  // The captions read whole on the row's narrow buttons, broken or in smaller type where they must.
  const QString captions[] = {CLoadStr(text::TopoBack), CLoadStr(text::ProgramTitle) + CLoadStr(text::TopoMenuSuffix),
                              CLoadStr(text::TopoViewControl), CLoadStr(text::TopoInstrumentBar)};
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i]->setFont(font());
    FitCaption(*m_buttons[i], captions[i], CaptionFit::ReadWhole);
  }
  // Where the product's name is wider than its button, the menu says only what it is.
  if (!m_buttons[1]->CaptionFits()) {
    m_buttons[1]->setFont(font());
    FitCaption(*m_buttons[1], CLoadStr(text::TopoMenu), CaptionFit::ReadWhole);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Row 3

CTopoToolbar3::CTopoToolbar3(CQuenterlodeApp& app, QWidget* parent) : CKWToolbar(parent), m_app(app) {
  setObjectName(QStringLiteral("CTopoToolbar3"));
  SetHelpTopic(QStringLiteral("Topo_Toolbar.htm"));
  setMinimumHeight(RowsHeight());
  const auto run = [this](int id) { OnCommand(id); };
  const struct {
    int id;
    const Icon& icon;
    const Text& tip;
  } buttons[] = {
      {kCmdMainMenu, icon::Close, text::TopoMenu},         {kCmdDraw, icon::TopoDraw, text::TopoDraw},
      {kCmdStaking, icon::TopoStaking, text::TopoStaking}, {kCmdInverse, icon::TopoInverse, text::TopoInverse},
      {kCmdOffset, icon::TopoOffset, text::TopoOffset},    {kCmdPattern, icon::TopoPattern, text::TopoPattern}};
  std::size_t i = 0;
  for (const auto& [id, glyph, tip] : buttons) {
    m_buttons[i] = MakeButton(this, id, glyph.id, QString(), CBtn::Align::Centred, 32, run);
    m_buttons[i]->setToolTip(CLoadStr(tip));
    ++i;
  }
  // The cross leaves for the main menu, and says so: a bare cross would read as closing the bar.
  FitCaption(*m_buttons[0], CLoadStr(text::TopoMenu), CaptionFit::ReadWhole);
}

CBtn* CTopoToolbar3::Button(int id) const { return findChild<CBtn*>(QStringLiteral("topo%1").arg(id)); }

void CTopoToolbar3::UpdateButtons() {
  // The tools of the row that the program does not build stay greyed.
  for (const int id : {kCmdDraw, kCmdStaking, kCmdInverse, kCmdOffset, kCmdPattern})
    if (CBtn* button = Button(id)) button->setEnabled(m_app.Commands().HasCommand(id));
}

void CTopoToolbar3::OnCommand(int id) {
  if (id == kCmdMainMenu) {
    m_app.GetMenuApp().RunMainMenu();
    return;
  }
  if (m_app.Commands().HasCommand(id)) m_app.Commands().RunCommand(id);
}

void CTopoToolbar3::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  setMinimumHeight(RowsHeight());
  resizeEvent(nullptr);
}

void CTopoToolbar3::showEvent(QShowEvent* event) {
  CKWToolbar::showEvent(event);
  UpdateButtons();
}

void CTopoToolbar3::resizeEvent(QResizeEvent* event) {
  if (event) CKWToolbar::resizeEvent(event);
  const int width = std::min(this->width(), Px(kRowWidth));
  const int each = width / 6 - Px(1);
  int x = 0;
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    const int w = i + 1 == m_buttons.size() ? std::max(0, width - x) : each;
    m_buttons[i]->setGeometry(x, 0, w, height() - Py(1));
    x += each + Px(1);
  }
  // Read whole: where the row is too low for its two lines beside the cross, the caption stands alone.
  m_buttons[0]->setFont(font());
  FitCaption(*m_buttons[0], CLoadStr(text::TopoMenu), CaptionFit::ReadWhole);
}
