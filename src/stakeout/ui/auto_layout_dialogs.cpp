#include "stakeout/ui/auto_layout_dialogs.h"

#include "data/point_store.h"
#include "landxml/enumerations.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/widgets/button.h"
#include "platform/widgets/icons.h"
#include "stakeout/texts.h"
#include "stakeout/ui/texts.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "units/point_lookup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace {

/// The figure types and segment kinds that can't give a straight layout line.
constexpr int kFigureFromDrawing = 6;
constexpr int kFigureType7 = 7;
bool IsArc(int kind) { return kind == 1 || kind == 2 || kind == 3; }

void Tell(const QString& title, const QString& message, QWidget* parent) {
  CPrompt prompt(title, 4, parent);
  prompt.ShowMessage(message);
}

/// A row of choice buttons that takes the width it is given: the buttons stand side by side where their
/// captions fit, otherwise two to a line.
class ChoiceRow final : public QWidget {
 public:
  ChoiceRow() {
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    // The row never widens the dialog; it wraps its buttons instead.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  void Add(QWidget* button) {
    m_buttons.push_back(button);
    Arrange(int(m_buttons.size()));
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    int needed = m_grid->spacing() * int(m_buttons.size() - 1);
    for (QWidget* button : m_buttons) needed += button->sizeHint().width();
    const int columns = needed <= width() ? int(m_buttons.size()) : 2;
    if (columns != m_columns) Arrange(columns);
  }

 private:
  void Arrange(int columns) {
    m_columns = columns;
    for (QWidget* button : m_buttons) m_grid->removeWidget(button);
    for (int i = 0; i < int(m_buttons.size()); ++i) m_grid->addWidget(m_buttons[i], i / columns, i % columns);
    for (int c = 0; c < 3; ++c) m_grid->setColumnStretch(c, c < columns ? 1 : 0);
  }

  QGridLayout* m_grid = nullptr;
  std::vector<QWidget*> m_buttons;
  int m_columns = 0;
};

}  // namespace

// ---- The shared part ----

CAutoLocLineDlg::CAutoLocLineDlg(CAutoLocator* engine, IAutoLocDialogHost& host, bool pipe, QWidget* parent)
    : CKWDialog(parent), m_engine(engine), m_host(host), m_pipe(pipe), m_mode(pipe ? 2 : 0) {
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::AutoLayoutTitle));
}

CBtn* CAutoLocLineDlg::Button(int id) const {
  for (CBtn* button : findChildren<CBtn*>())
    if (button->Id() == id) return button;
  return nullptr;
}

void CAutoLocLineDlg::BuildRows(CForm* form) {
  m_form = form;
  auto* modes = new ChoiceRow();
  m_modeRow = modes;
  const std::vector<std::pair<int, Text>> buttons =
      m_pipe ? std::vector<std::pair<int, Text>>{{kModeButton1, text::LineByPoints}, {kModeButton2, text::LineByPick}}
             : std::vector<std::pair<int, Text>>{{kModeButton1, text::WallByMeasuring},
                                                 {kModeButton2, text::LineByPoints},
                                                 {kModeButton3, text::LineByPick}};
  const int firstMode = m_pipe ? 2 : 0;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    auto* button = new CBtn();
    button->Initialize(buttons[i].first, 0, CLoadStr(buttons[i].second));
    button->setCheckable(true);
    const int mode = firstMode + int(i);
    connect(button, &CBtn::Command, this, [this, mode](int) { SetMode(mode); });
    modes->Add(button);
    m_modeButtons.push_back(button);
  }
  form->AddRow(CLoadStr(m_pipe ? text::PipeDefinition : text::DefinitionMode), m_modeRow);
  m_modeLabel = m_pipe ? nullptr : form->AddNote(QString());
  m_first = form->AddPointName(m_pipe ? text::PipeFirstPoint : text::WallFirstPoint);
  m_second = form->AddPointName(m_pipe ? text::PipeSecondPoint : text::WallSecondPoint);
  for (CEditEx* field : {m_first, m_second})
    connect(field, &CEditEx::Committed, this, [this](const QString&) { Refresh(); });
  m_pickLine = new CBtn();
  m_pickLine->Initialize(kPickLine, icon::ShowMap.id, CLoadStr(text::PickLineButton));
  connect(m_pickLine, &CBtn::Command, this, [this](int) {
    HideModeless();
    m_host.PickLine(m_pipe);
  });
  form->AddRow(CLoadStr(text::PickedLineLabel), m_pickLine);
  m_description = form->AddNote(CLoadStr(text::NoLinePicked));
}

void CAutoLocLineDlg::SetMode(int mode) {
  m_mode = mode;
  Refresh();
}

void CAutoLocLineDlg::ResetLine() {
  m_picked.reset();
  if (m_description) m_description->setText(CLoadStr(text::NoLinePicked));
}

void CAutoLocLineDlg::Refresh() {
  if (!m_form) return;
  const int firstMode = m_pipe ? 2 : 0;
  for (std::size_t i = 0; i < m_modeButtons.size(); ++i) m_modeButtons[i]->SetCheck(m_mode == firstMode + int(i));
  const bool points = m_mode == PointsMode();
  const bool line = m_mode == LineMode();
  m_form->SetRowVisible(m_first, points);
  m_form->SetRowVisible(m_second, points);
  m_form->SetRowVisible(m_pickLine, line);
  m_description->setVisible(line);
  QString description = CLoadStr(text::NoLinePicked);
  if (const std::optional<PickedSegmentInfo> segment = CurrentLine(); segment && m_record) {
    CAutoLocPipeData named;
    named.SetNames(segment->firstName, segment->nextName, segment->segmentKey);
    named.GetDescription(description, m_host.Segments());
  }
  m_description->setText(description);
}

std::optional<Pnt> CAutoLocLineDlg::Stored(const QString& name) const {
  if (name.trimmed().isEmpty()) return std::nullopt;
  return m_host.Points().FindPoint(name.trimmed());
}

std::optional<PickedSegmentInfo> CAutoLocLineDlg::CurrentLine() {
  if (!m_picked) return std::nullopt;
  std::optional<PickedSegmentInfo> segment = m_host.ResolveLine(*m_picked);
  // The figure was edited or deleted since the pick: the line is forgotten, and a new one must be picked.
  if (!segment || !segment->hasNext) ResetLine();
  return segment && segment->hasNext ? segment : std::nullopt;
}

void CAutoLocLineDlg::Refuse(const QString& message, const QString& title) { Tell(title, message, this); }

void CAutoLocLineDlg::SetLine(const std::optional<PickedLine>& picked) {
  m_mode = LineMode();
  ResetLine();
  if (picked) {
    if (const std::optional<PickedSegmentInfo> segment = m_host.ResolveLine(*picked)) {
      const QString title = CLoadStr(m_pipe ? text::PipeLineTitle : text::WallLineTitle);
      if (segment->figureType == kFigureFromDrawing) {
        Refuse(CLoadStr(m_pipe ? text::PipeLineFromDrawing : text::WallLineFromDrawing), title);
      } else if (segment->figureType == kFigureType7) {
        Refuse(CLoadStr(m_pipe ? text::PipeLineType7 : text::WallLineType7), title);
      } else if (segment->hasNext && IsArc(segment->nextKind)) {
        Refuse(CLoadStr(m_pipe ? text::PipeLineArc : text::WallLineArc), title);
      } else if (!segment->hasNext) {
        Refuse(CLoadStr(m_pipe ? text::PipeLineNoNext : text::WallLineNoNext), title);
      } else {
        m_picked = picked;
        if (m_record) m_record->SetNames(segment->firstName, segment->nextName, segment->segmentKey);
      }
    }
  }
  Refresh();
  ShowModeless(true);
}

// ---- Point on a wall ----

CAutoLocWallDlg::CAutoLocWallDlg(CAutoLocator* engine, IAutoLocDialogHost& host, QWidget* parent)
    : CAutoLocLineDlg(engine, host, false, parent) {
  SetTitle(CLoadStr(text::WallDialogTitle));
  SetHelpTopic(QStringLiteral("Measurement_Mode_AutoLayout_Point-on-wall.htm"));
}

void CAutoLocWallDlg::SetData(CAutoLocPipeData* record, const Pnt* design) {
  m_record = record;
  if (design) {
    m_designName = design->name;
    if (m_design) m_design->SetText(m_designName);
  }
  if (m_initialised) {
    Refresh();
  } else {
    ResetLine();
  }
}

void CAutoLocWallDlg::OnInitDialog() {
  CForm* form = AddForm();
  m_design = form->AddPointName(text::WallDesignPoint);
  m_design->SetText(m_designName);
  connect(m_design, &CEditEx::Committed, this, [this](const QString& typed) {
    m_designName = typed.trimmed();
    Refresh();
  });
  BuildRows(form);
  Refresh();
  m_initialised = true;
}

void CAutoLocWallDlg::Refresh() {
  CAutoLocLineDlg::Refresh();
  if (!m_modeLabel) return;
  const Text* notes[] = {&text::WallByMeasuringNote, &text::WallByPointsNote, &text::WallByPickNote};
  m_modeLabel->setText(CLoadStr(*notes[std::clamp(m_mode, 0, 2)]));
}

void CAutoLocWallDlg::OnOK() {
  if (!CommitFocusedField()) return;
  const QString title = CLoadStr(text::WallCheckTitle);
  m_designName = m_design->text().trimmed();
  const std::optional<Pnt> design = Stored(m_designName);
  if (!design) return Refuse(CLoadStr(text::WallDesignNotStored), title);
  // A design point without elevation gives the layout line none: the search would aim at nothing.
  if (!design->HasElevation()) return Refuse(QSprintf(text::WallDesignNoElevation, m_designName), title);
  std::optional<std::pair<Pnt, Pnt>> wall;
  if (m_mode == PointsMode()) {
    const std::optional<Pnt> first = Stored(m_first->text());
    if (!first) return Refuse(CLoadStr(text::WallFirstNotStored), title);
    const std::optional<Pnt> second = Stored(m_second->text());
    if (!second) return Refuse(CLoadStr(text::WallSecondNotStored), title);
    wall.emplace(*first, *second);
  } else if (m_mode == LineMode()) {
    const std::optional<PickedSegmentInfo> segment = CurrentLine();
    if (!segment) return Refuse(CLoadStr(text::PickALine), title);
    wall.emplace(segment->first, segment->next);
  }
  if (wall && !(dist(wall->first, wall->second) > 0)) return Refuse(CLoadStr(text::WallPointsCoincide), title);
  if (m_record) {
    m_record->SetWallPoints(nullptr, nullptr);
    if (wall) m_record->SetWallPoints(&wall->first, &wall->second);
  }
  HideModeless();
  if (m_engine) m_engine->RunWall(0, m_record, &*design);
}

void CAutoLocWallDlg::OnCancel() {
  HideModeless();
  if (m_engine) m_engine->RunWall(1, m_record, nullptr);
}

// ---- A pipe through a wall ----

CAutoLocPipeDlg::CAutoLocPipeDlg(CAutoLocator* engine, IAutoLocDialogHost& host, QWidget* parent)
    : CAutoLocLineDlg(engine, host, true, parent) {
  SetTitle(CLoadStr(text::PipeDialogTitle));
  SetHelpTopic(QStringLiteral("Measurement_Mode_AutoLayout_Pipe-through-wall.htm"));
}

void CAutoLocPipeDlg::SetData(CAutoLocPipeData* record, const Pnt* design) {
  m_record = record;
  if (design) {
    m_mode = PointsMode();
    if (m_first) {
      m_first->SetText(design->name);
      m_second->SetText(QString());
    } else {
      m_pendingFirst = design->name;
    }
  }
  if (m_initialised) {
    Refresh();
  } else {
    ResetLine();
  }
}

void CAutoLocPipeDlg::OnInitDialog() {
  CForm* form = AddForm();
  BuildRows(form);
  m_first->SetText(m_pendingFirst);
  auto* aims = new QWidget();
  auto* row = new QHBoxLayout(aims);
  row->setContentsMargins(0, 0, 0, 0);
  const std::pair<int, Text> buttons[] = {{kModeButton3, text::AimWherePointing}, {kAimMiddle, text::AimAtMiddle}};
  for (int aim = 0; aim < 2; ++aim) {
    m_aimButtons[aim] = new CBtn();
    m_aimButtons[aim]->Initialize(buttons[aim].first, 0, CLoadStr(buttons[aim].second));
    m_aimButtons[aim]->setCheckable(true);
    connect(m_aimButtons[aim], &CBtn::Command, this, [this, aim](int) { SetAim(aim); });
    row->addWidget(m_aimButtons[aim]);
  }
  form->AddRow(CLoadStr(text::FirstShotAim), aims);
  m_aimLabel = form->AddNote(QString());
  Refresh();
  m_initialised = true;
}

void CAutoLocPipeDlg::SetAim(int aim) {
  m_aim = aim;
  Refresh();
}

void CAutoLocPipeDlg::Refresh() {
  CAutoLocLineDlg::Refresh();
  for (int aim = 0; aim < 2; ++aim)
    if (m_aimButtons[aim]) m_aimButtons[aim]->SetCheck(m_aim == aim);
  if (m_aimLabel) m_aimLabel->setText(CLoadStr(m_aim == 1 ? text::AimAtMiddleNote : text::AimWherePointingNote));
}

void CAutoLocPipeDlg::OnOK() {
  if (!CommitFocusedField()) return;
  const QString title = CLoadStr(text::PipeCheckTitle);
  Pnt start, end;
  QString startName, endName;
  std::optional<int> segmentKey;
  if (m_mode == PointsMode()) {
    const std::optional<Pnt> first = Stored(m_first->text());
    if (!first) return Refuse(CLoadStr(text::PipeStartNotStored), title);
    const std::optional<Pnt> second = Stored(m_second->text());
    if (!second) return Refuse(CLoadStr(text::PipeEndNotStored), title);
    start = *first;
    end = *second;
    startName = first->name;
    endName = second->name;
  } else {
    const std::optional<PickedSegmentInfo> segment = CurrentLine();
    if (!segment) return Refuse(CLoadStr(text::PickALine), title);
    start = segment->first;
    end = segment->next;
    startName = segment->firstName;
    endName = segment->nextName;
    segmentKey = segment->segmentKey;
  }
  // A pipe needs the height of both ends and two ends apart in plan; otherwise its line has no direction.
  for (const auto& [point, name] : {std::pair{start, startName}, std::pair{end, endName}})
    if (!point.HasElevation()) return Refuse(QSprintf(text::PipePointNoElevation, name), title);
  if (!(dist(start, end) > 0)) return Refuse(CLoadStr(text::PipePointsCoincide), title);
  if (m_record) {
    m_record->SetStart(start.easting, start.northing, start.elevation);
    m_record->SetEnd(end.easting, end.northing, end.elevation);
    m_record->SetNames(startName, endName, segmentKey.value_or(-1));
    m_record->SetAimAtMidpoint(m_aim);
  }
  HideModeless();
  if (m_engine && m_record) m_engine->RunPipe(0, m_record);
}

void CAutoLocPipeDlg::OnCancel() {
  HideModeless();
  if (m_engine && m_record) m_engine->RunPipe(1, m_record);
}

// ---- The results ----

CAutoLocResultsDlg::CAutoLocResultsDlg(CSvPnts& store, const Pnt& design, const QString& nextName, QWidget* parent)
    : CKWDialog(parent), m_store(store), m_designPnt(design), m_nextName(nextName) {
  SetButtonMode(ButtonMode::OkCancel);
  SetHelpTopic(QStringLiteral("AutoLayout_Results.htm"));
}

void CAutoLocResultsDlg::SetResults(CAutoLocator* engine, int kind) {
  m_kind = kind;
  m_record = engine ? engine->GetPipeData() : nullptr;
  if (engine) m_description = kind == kPipe ? engine->GetPipeDescription() : engine->GetWallDescription();
}

void CAutoLocResultsDlg::GetResults(QString& name, QString& description, int& overwrite) const {
  name = m_pointName;
  description = m_description;
  overwrite = m_overwrite;
}

void CAutoLocResultsDlg::OnInitDialog() {
  SetTitle(CLoadStr(m_kind == kPipe ? text::PipeResultsTitle : text::WallResultsTitle));
  SetOkButton(CLoadStr(text::ResultsStore));
  SetCancelButton(CLoadStr(text::ResultsSkip), icon::Ok.id);
  UpdateButtons();
  CForm* form = AddForm();
  if (m_kind == kWall)
    for (const Text* note : {&text::ResultsWallNote1, &text::ResultsWallNote2, &text::ResultsWallNote3})
      form->AddNote(CLoadStr(*note));
  m_laidOut[0] = form->AddNote(QString());
  m_laidOut[1] = form->AddNote(QString());
  m_name = form->AddPointName(text::ResultsPointName);
  m_descriptionField = form->AddText(text::ResultsDescription);
  m_descriptionField->SetText(m_description);
  if (!m_record) return;
  if (m_kind == kPipe) {
    m_laidOut[0]->setText(CLoadStr(text::ResultsPipeStart) + m_record->GetStartName());
    m_laidOut[1]->setText(CLoadStr(text::ResultsPipeEnd) + m_record->GetEndName());
  } else {
    m_laidOut[0]->setText(CLoadStr(text::ResultsDesignName) + m_designPnt.name);
    m_laidOut[1]->setText(CLoadStr(text::ResultsDesignDescription) + m_designPnt.description);
  }
  m_pointName = m_nextName;
  m_name->SetText(m_pointName);
}

void CAutoLocResultsDlg::OnOK() {
  if (!CommitFocusedField()) return;
  QString name = m_name->text().trimmed();
  int overwrite = 0;
  if (m_store.CheckNewPointName(name, overwrite, true) != 1) return;
  m_pointName = name;
  m_name->SetText(name);
  m_description = m_descriptionField->text();
  m_overwrite = overwrite;
  EndDialog(IdOk);
}
