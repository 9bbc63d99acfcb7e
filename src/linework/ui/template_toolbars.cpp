#include "linework/ui/template_toolbars.h"

#include "linework/ui/texts.h"
#include "map/model.h"
#include "map/redraw_suspend.h"
#include "map/view.h"
#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/button_caption.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "ui/application.h"
#include "ui/bar_field_row.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/file_browser.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {

/// The fields' entry modes: a point name with the point recalls, and a direction.
constexpr int kPointFieldMode = 312;
constexpr int kRotationFieldMode = 258;
/// The bars stop growing here, in design pixels.
constexpr int kRowWidth = 400;
constexpr char kTemplateFilter[] = "Template File (*.tpl)|*.tpl||";

QString ChooseTemplateFile(QWidget* parent, const Text& title, int flags, const QString& folder) {
  (void)parent;
  CFileBrowse browse;
  browse.SetTitle(CLoadStr(title));
  browse.SetFlags(flags);
  browse.SetFilter(QStringLiteral("*.tpl"), QString::fromLatin1(kTemplateFilter));
  browse.SetFolder(folder);
  if (browse.DoModal() != IdOk) return {};
  return browse.GetPathName();
}

CBtn* MakeButton(QWidget* parent, int id, int iconId, const Text& caption) {
  auto* button = new CBtn(parent);
  button->Initialize(id, iconId, CLoadStr(caption), CBtn::Align::Centred, 32);
  button->setObjectName(QStringLiteral("template%1").arg(id));
  button->setSizePolicy(QSizePolicy::Ignored, button->sizePolicy().verticalPolicy());
  return button;
}

CBtn* FindButton(CBtn* const* buttons, std::size_t count, int id) {
  for (std::size_t i = 0; i < count; ++i)
    if (buttons[i] && buttons[i]->objectName() == QStringLiteral("template%1").arg(id)) return buttons[i];
  return nullptr;
}

}  // namespace

// ---- The save bar ----

CTemplateSaveToolbar::CTemplateSaveToolbar(CSurveyUtility& units, CFigures& figures, ITemplateBarHost& host,
                                           QWidget* parent)
    : CKWToolbar(parent), m_units(units), m_figures(figures), m_host(host) {
  setObjectName(QStringLiteral("CTemplateSaveToolbar"));
  SetHelpTopic(QStringLiteral("template-export.htm"));
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(1, 1, 1, 1);
  m_row = new QWidget(this);
  outer->addWidget(m_row, 1);
  auto* grid = new QGridLayout(m_row);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(1);
  m_label = new QLabel(CLoadStr(text::TemplateAddLabel), m_row);
  m_selection = new CComboEx(m_row);
  m_selection->setObjectName(QStringLiteral("templateSelection"));
  m_selection->setAccessibleName(m_label->text());
  // What a pick adds: window selections first, as the bar starts with a window over points and lines.
  const struct {
    const Text& label;
    int op;
  } operators[] = {{text::TemplateByWindow, 8},
                   {text::TemplateByWindowPoints, 6},
                   {text::TemplateByTap, 4},
                   {text::TemplateByTapPoints, 2}};
  for (const auto& [label, op] : operators) m_selection->AddItem(CLoadStr(label), op);
  m_selection->setCurrentIndex(0);
  grid->addWidget(m_label, 0, 0);
  grid->addWidget(m_selection, 0, 1, 1, 2);
  m_buttons[0] = MakeButton(m_row, kClear, icon::DeleteFile.id, text::TemplateClear);
  m_buttons[1] = MakeButton(m_row, kSave, icon::AcceptSmall.id, text::TemplateSave);
  m_buttons[1]->SetDisabledIcon(icon::AcceptSmallDisabled.id);
  m_buttons[2] = MakeButton(m_row, kClose, icon::CancelSmall.id, text::LineBarClose);
  new CTypingGate(*this);
  CTypingGate::LetThrough(m_buttons[2]);
  for (int i = 0; i < 3; ++i) grid->addWidget(m_buttons[i], 1, i);
  for (int column = 0; column < 3; ++column) grid->setColumnStretch(column, 1);
  connect(m_selection, &CComboEx::SelectionChanged, this, [this] { ApplyOperator(); });
  connect(m_buttons[0], &CBtn::Command, this, [this](int) { OnClear(); });
  connect(m_buttons[1], &CBtn::Command, this, [this](int) { OnSave(); });
  connect(m_buttons[2], &CBtn::Command, this, [this](int) { OnClose(); });
  UpdateButtons();
}

CTemplateSaveToolbar::~CTemplateSaveToolbar() = default;

CBtn* CTemplateSaveToolbar::Button(int id) const { return FindButton(m_buttons, std::size(m_buttons), id); }

void CTemplateSaveToolbar::Start() {
  m_selection->setFocus();
  ApplyOperator();
  m_template.Clear();
  UpdateButtons();
  Redraw();
  LayOut();
}

void CTemplateSaveToolbar::ApplyOperator() {
  m_operator = static_cast<int>(m_selection->GetSelectedData());
  if (QLMView* view = m_host.MapView()) view->SetStatusText(CLoadStr(text::TemplateSaveStatus), 0);
  m_host.SetMouseOperator(m_operator);
}

void CTemplateSaveToolbar::PointPicked(const Pnt& point) {
  m_template.AddPoint(point, point, 0);
  UpdateButtons();
  if (m_operator == 2 || m_operator == 4) Redraw();
}

void CTemplateSaveToolbar::FigurePicked(const linear_info& figure) {
  // Its points go in with it, as far as they are stored.
  for (const segment_pnt& vertex : figure.vertices) {
    std::optional<Pnt> point;
    if (m_units.ResolvePoint(vertex.pnt.name, &point, false) && point) m_template.AddPoint(*point, *point, 0);
  }
  m_template.AddFigure(figure);
  UpdateButtons();
  if (m_operator == 4) Redraw();
}

void CTemplateSaveToolbar::WindowPickEnded() { Redraw(); }

void CTemplateSaveToolbar::OnClear() {
  m_template.Clear();
  UpdateButtons();
  Redraw();
}

void CTemplateSaveToolbar::OnSave() {
  if (m_template.IsEmpty()) return;
  CFileBrowse browse;
  browse.SetTitle(CLoadStr(text::TemplateSaveTitle));
  browse.SetFlags(kBrowseSave | kBrowseReplace);
  browse.SetFilter(QStringLiteral("*.tpl"), QString::fromLatin1(kTemplateFilter));
  browse.SetFolder(m_host.ProjectFolder());
  if (browse.DoModal() != IdOk) return;
  QString path = browse.GetPathName();
  if (browse.GetFileExt().isEmpty()) path += QStringLiteral(".tpl");
  QString error;
  if (!m_template.writeTemplate(path, &error)) {
    // The bar stays with its template, so that the user can save it elsewhere.
    CPrompt prompt(CLoadStr(text::TemplateSaveTitle), 4, this);
    prompt.ShowMessage(QSprintf(text::TemplateNotWritten, path, error));
    return;
  }
  browse.ShowSavedMessage();
  m_host.EndPickStep();
  Redraw(true);
  m_host.HideBar();
}

void CTemplateSaveToolbar::OnClose() {
  m_host.EndPickStep();
  Redraw(true);
  m_host.HideBar();
}

void CTemplateSaveToolbar::Redraw(bool hiding) {
  QLMView* view = m_host.MapView();
  if (!view) return;
  QLMModel& model = view->Model();
  model.RemoveSketchSegment(QString::fromLatin1(kSketchSegment));
  if (!hiding && m_host.BarShown()) {
    const Key segment = model.ResetSketchSegment(QString::fromLatin1(kSketchSegment));
    m_template.Draw(model, segment, m_figures);
  }
  view->Update();
}

void CTemplateSaveToolbar::UpdateButtons() {
  for (int id : {kClear, kSave})
    if (CBtn* button = Button(id)) button->setEnabled(!m_template.IsEmpty());
}

void CTemplateSaveToolbar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  LayOut();
}

void CTemplateSaveToolbar::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  LayOut();
}

void CTemplateSaveToolbar::LayOut() {
  m_row->setMaximumWidth(App().GetHiDpi().ScaleX(kRowWidth));
  const Text* captions[] = {&text::TemplateClear, &text::TemplateSave, &text::LineBarClose};
  for (int i = 0; i < 3; ++i) FitCaption(*m_buttons[i], CLoadStr(*captions[i]));
}

// ---- The open bar ----

CTemplateOpenToolbar::CTemplateOpenToolbar(CSurveyUtility& units, CFigures& figures, ITemplateBarHost& host,
                                           ITemplatePlacement& placement, QWidget* parent)
    : CKWToolbar(parent), m_units(units), m_figures(figures), m_host(host), m_placement(placement), m_angles(units) {
  setObjectName(QStringLiteral("CTemplateOpenToolbar"));
  SetHelpTopic(QStringLiteral("template-import.htm"));
  const CBarFieldRow fields =
      MakeBarFieldRow(this, text::TemplatePointLabel, kPointFieldMode, text::TemplateRotationLabel, kRotationFieldMode);
  m_row = fields.row;
  QGridLayout* grid = fields.grid;
  m_pointLabel = fields.firstLabel;
  m_pointField = fields.firstField;
  m_rotationLabel = fields.secondLabel;
  m_rotationField = fields.secondField;
  m_angles.AddAngle(m_rotationField);
  m_angles.showAgain = [this] {
    if (!m_rotationUnread) m_rotationField->SetText(m_units.FormatAngle(m_rotation, 0, 0, 0, -1));
  };
  m_buttons[0] = MakeButton(m_row, kNext, icon::AcceptSmall.id, text::TemplateNext);
  m_buttons[0]->SetDisabledIcon(icon::AcceptSmallDisabled.id);
  m_buttons[1] = MakeButton(m_row, kClose, icon::CancelSmall.id, text::LineBarClose);
  new CTypingGate(*this);
  CTypingGate::LetThrough(m_buttons[1]);
  grid->addWidget(m_buttons[0], 1, 0, 1, 2);
  grid->addWidget(m_buttons[1], 1, 2, 1, 2);
  m_pointField->installEventFilter(this);
  connect(m_buttons[0], &CBtn::Command, this, [this](int) { OnNext(); });
  connect(m_buttons[1], &CBtn::Command, this, [this](int) { OnClose(); });
  connect(m_pointField, &QLineEdit::textEdited, this, [this](const QString& typed) { PointTyped(typed); });
  connect(m_pointField, &CEditEx::Committed, this, [this](const QString& typed) {
    if (m_started) PointTyped(typed);
  });
  connect(m_rotationField, &QLineEdit::textEdited, this, [this](const QString& typed) { RotationTyped(typed, false); });
  connect(m_rotationField, &CEditEx::Committed, this, [this](const QString& typed) {
    if (m_started) RotationTyped(typed, true);
  });
  UpdateButtons();
}

CTemplateOpenToolbar::~CTemplateOpenToolbar() = default;

CBtn* CTemplateOpenToolbar::Button(int id) const { return FindButton(m_buttons, std::size(m_buttons), id); }

bool CTemplateOpenToolbar::eventFilter(QObject* watched, QEvent* event) {
  // Picking the insertion point on the map goes with the point field.
  if (watched == m_pointField && event->type() == QEvent::FocusIn && m_started && m_step == kChooseInsertion)
    m_host.SetMouseOperator(2);
  return CKWToolbar::eventFilter(watched, event);
}

void CTemplateOpenToolbar::Start() {
  m_started = false;
  m_template.Clear();
  const QString path = ChooseTemplateFile(this, text::TemplateOpenTitle, kBrowseOpen, m_host.ProjectFolder());
  if (path.isEmpty() || !OpenFile(path)) OnClose();
}

bool CTemplateOpenToolbar::OpenFile(const QString& path) {
  int unreadLine = 0;
  if (!m_template.readTemplate(path, &unreadLine)) {
    if (unreadLine > 0) {
      CPrompt prompt(CLoadStr(text::TemplateOpenTitle), 4, this);
      prompt.ShowMessage(QSprintf(text::TemplateLineUnread, unreadLine, path));
    }
    return false;
  }
  m_started = true;
  m_insertion.reset();
  // A new template starts from the rotation last taken.
  m_rotationUnread = false;
  GoToStep(kChooseInsertion);
  LayOut();
  return true;
}

void CTemplateOpenToolbar::GoToStep(int step) {
  m_step = step;
  if (QLMView* view = m_host.MapView())
    view->SetStatusText(CLoadStr(step == kChooseInsertion ? text::TemplateChooseInsertion : text::TemplateChooseBase),
                        0);
  if (step == kChooseBase) m_host.EndPickStep();
  m_host.SetMouseOperator(step == kChooseInsertion ? 2 : 5);
  RefreshFields();
  m_pointField->setEnabled(step == kChooseInsertion);
  if (step == kChooseInsertion) m_pointField->setFocus();
}

void CTemplateOpenToolbar::PointPicked(const Pnt& point) {
  if (m_step != kChooseInsertion) return;
  m_insertion = point;
  TransformToInsertion();
  RefreshFields();
}

void CTemplateOpenToolbar::MarkerPicked(Key marker) {
  if (m_step != kChooseBase || marker == 0) return;
  m_template.SelectBaseByKey(marker);
  TransformToInsertion();
  Redraw();
}

void CTemplateOpenToolbar::PointTyped(const QString& text) {
  std::optional<Pnt> found;
  if (!text.trimmed().isEmpty() && m_units.ResolvePoint(text.trimmed(), &found, false) && found) {
    m_insertion = found;
    TransformToInsertion();
  } else {
    m_insertion.reset();
  }
  UpdateButtons();
  Redraw();
}

void CTemplateOpenToolbar::RotationTyped(const QString& text, bool leaving) {
  // The rotation is an angle turned about the insertion point, not a direction: "130" is 130 in every project.
  // An empty rotation is none; one that can't be read holds the template back until it is mended.
  const std::optional<double> rotation =
      text.trimmed().isEmpty() ? 0.0 : m_units.ParseAngle(text, 0, 0, leaving, nullptr, true, true, true);
  m_rotationUnread = !rotation;
  if (rotation) m_rotation = *rotation;
  if (m_insertion) TransformToInsertion();
  Redraw();
  if (!leaving) return UpdateButtons();
  if (m_rotationUnread) {
    UpdateButtons();
    return m_rotationField->Refuse();
  }
  RefreshFields();
}

void CTemplateOpenToolbar::TransformToInsertion() {
  if (m_insertion) m_template.Transform(*m_insertion, m_rotation);
}

void CTemplateOpenToolbar::RefreshFields() {
  m_pointField->SetText(m_insertion ? m_insertion->name : QString());
  // A rotation that does not read stays in its field for mending, and still holds the template back.
  if (!m_rotationUnread) m_rotationField->SetText(m_units.FormatAngle(m_rotation, 0, 0, 0, -1));
  UpdateButtons();
  Redraw();
}

void CTemplateOpenToolbar::UpdateButtons() {
  CBtn* next = Button(kNext);
  if (!next) return;
  const QString caption = CLoadStr(m_step == kChooseInsertion ? text::TemplateNext : text::TemplatePlace);
  if (next->text() != caption) FitCaption(*next, caption);
  next->setEnabled(!m_rotationUnread && (m_step == kChooseBase || m_insertion.has_value()));
}

void CTemplateOpenToolbar::OnNext() {
  if (m_rotationUnread) return;
  if (m_step == kChooseInsertion) {
    if (m_insertion) GoToStep(kChooseBase);
    return;
  }
  // The insertion point is taken as the store holds it now.
  std::optional<Pnt> insertion;
  if (m_insertion && m_units.ResolvePoint(m_insertion->name, &insertion, true) && insertion) {
    const CRedrawSuspend suspend;
    m_template.Transform(*insertion, m_rotation);
    m_template.Place(*insertion, m_placement, m_figures);
  }
  OnClose();
}

void CTemplateOpenToolbar::OnClose() {
  m_host.EndPickStep();
  m_started = false;
  m_template.Clear();
  m_insertion.reset();
  m_step = kChooseInsertion;
  Redraw(true);
  m_host.HideBar();
}

void CTemplateOpenToolbar::Redraw(bool hiding) {
  QLMView* view = m_host.MapView();
  if (!view) return;
  QLMModel& model = view->Model();
  model.RemoveSketchSegment(QString::fromLatin1(kSketchSegment));
  if (!hiding && m_host.BarShown()) {
    const Key segment = model.ResetSketchSegment(QString::fromLatin1(kSketchSegment));
    if (m_insertion && !m_template.IsEmpty()) {
      m_template.Draw(model, segment, m_figures);
      // Only the template's markers answer a tap: the second step picks one of them.
      model.SetSketchSelectability(segment, 1, 0);
    }
    if (m_insertion) model.DrawSketchMarker(segment, &*m_insertion, 1, QStringLiteral("(*)"), 4, 0, 0);
  }
  view->Update();
}

void CTemplateOpenToolbar::ApplyScaling() {
  CKWToolbar::ApplyScaling();
  LayOut();
}

void CTemplateOpenToolbar::resizeEvent(QResizeEvent* event) {
  CKWToolbar::resizeEvent(event);
  LayOut();
}

void CTemplateOpenToolbar::LayOut() {
  m_row->setMaximumWidth(App().GetHiDpi().ScaleX(kRowWidth));
  FitCaption(*m_buttons[1], CLoadStr(text::LineBarClose));
  UpdateButtons();
}
