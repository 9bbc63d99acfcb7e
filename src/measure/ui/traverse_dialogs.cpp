#include "measure/ui/traverse_dialogs.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/raw_processing.h"
#include "landxml/cgpoint_qv.h"
#include "measure/survey_controller.h"
#include "measure/texts.h"
#include "measure/traverse.h"
#include "measure/ui/setup_mode_texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QLabel>
#include <QRadioButton>

namespace {

constexpr int kValueEntry = 0x100;
constexpr int kPickIcon = 633;
constexpr int kQuestionIcon = 4;

/// The closure type that each closing mode gives.
constexpr int kClosureOfMode[] = {kClosureOnPoint, kClosureOnReference, kClosureOnPoint};

}  // namespace

// ---- The definition -------------------------------------------------------------------------------------

CTravDefineDlg::CTravDefineDlg(CSurveyController& controller, CTDSRaw& raw, CSvPnts& store,
                               const CSurveyUtility& utility, TraverseDrawing drawing, QWidget* parent)
    : CKWDialog(parent),
      m_controller(controller),
      m_raw(raw),
      m_store(store),
      m_utility(utility),
      m_drawing(std::move(drawing)) {
  SetTitle(CLoadStr(text::TraverseTitle));
  SetOkButton(CLoadStr(text::TraverseClosureButton));
  SetCancelButton(GetAltRightCaption());
  SetHelpTopic(QStringLiteral("traverse_report.htm"));
  m_form = AddForm();
  const Text* modes[] = {&text::TraverseCloseOnPoint, &text::TraverseCloseOnReference, &text::TraverseCloseByAzimuth};
  for (int i = 0; i < 3; ++i) {
    m_modes[i] = new QRadioButton(CLoadStr(*modes[i]));
    m_form->AddRow({}, m_modes[i]);
    connect(m_modes[i], &QRadioButton::clicked, this, [this, i] { SetClosingMode(i); });
  }
  m_lastStation = m_form->AddNote({});
  m_lastForesight = m_form->AddNote({});
  m_closingPoint = m_form->AddPointName(text::TraverseClosingPoint);
  m_pickClosingPoint = new CBtn;
  m_pickClosingPoint->Initialize(1758, kPickIcon, CLoadStr(text::TraversePickClosingPoint));
  m_form->AddRow({}, m_pickClosingPoint);
  m_reference = m_form->AddPointName(text::TraverseReference);
  m_pickReference = new CBtn;
  m_pickReference->Initialize(1821, kPickIcon, CLoadStr(text::TraversePickReference));
  m_form->AddRow({}, m_pickReference);
  m_azimuth = m_form->AddAngle(text::TraverseClosingAzimuth);
  for (CEditEx* edit : {m_closingPoint, m_reference, m_azimuth}) {
    edit->Init(kValueEntry, this);
    connect(edit, &CEditEx::Committed, this, &CTravDefineDlg::OnFieldKillFocus);
  }
  connect(m_pickClosingPoint, &CBtn::Command, this, [this] { EndWithPick(kPickClosingPoint); });
  connect(m_pickReference, &CBtn::Command, this, [this] { EndWithPick(kPickReference); });
}

void CTravDefineDlg::OnInitDialog() {
  TraverseState& traverse = m_controller.SurveyState().traverse;
  // Reading the file again rebuilds the legs and the traverse fields from its traverse shots.
  m_processing = true;
  m_raw.ProcessRawFile(static_cast<int>(RawProcessMode::Restore));
  m_processing = false;

  const bool hasTraverse = traverse.lastStation.IsDefined();
  m_lastStation->setText(hasTraverse ? QSprintf(text::TraverseLastStation, traverse.lastStation.name) : QString());
  m_lastForesight->setText(hasTraverse ? QSprintf(text::TraverseLastForesight, traverse.lastForesight.name)
                                       : QString());
  if (OkButton()) OkButton()->setEnabled(hasTraverse);

  const double limit = m_utility.ConvertDistance(kClosingProposalMetres, units::kMetre, units::kCurrentUnit);
  if (const lx::CgPointsQV* group = m_store.Group()) {
    if (!traverse.closingReference.IsDefined())
      traverse.closingReference = FindNearestPoint(*group, traverse.lastForesight, limit);
    if (!traverse.closingPoint.IsDefined())
      traverse.closingPoint = FindNearestPoint(*group, traverse.lastStation, limit);
  }
  m_reference->SetText(traverse.closingReference.name);
  m_closingPoint->SetText(traverse.closingPoint.name);
  m_azimuth->SetText(m_utility.FormatDirection(traverse.closingAzimuth));
  SetClosingMode(m_controller.traverse.closingMode);
}

void CTravDefineDlg::SetClosingMode(int mode) {
  const bool byAzimuth = mode == kCloseOnPointAndAzimuth;
  m_form->SetRowVisible(m_reference, !byAzimuth);
  m_form->SetRowVisible(m_pickReference, !byAzimuth);
  m_form->SetRowVisible(m_azimuth, byAzimuth);
  m_controller.traverse.closingMode = mode;
  m_controller.SurveyState().traverse.closureType = kClosureOfMode[mode];
  Refresh();
}

void CTravDefineDlg::Refresh() {
  const int mode = m_controller.traverse.closingMode;
  for (int i = 0; i < 3; ++i) m_modes[i]->setChecked(i == mode);
  TraverseState& traverse = m_controller.SurveyState().traverse;
  const auto lookUp = [this](Pnt& point, bool wanted) {
    const QString name = point.name;
    const lx::CgPointQV* found = wanted ? m_store.FindPoint(name) : nullptr;
    crds_initPnt(point);
    if (found) found->GetPnt(&point);
  };
  lookUp(traverse.closingReference, mode != kCloseOnPointAndAzimuth);
  m_reference->SetText(traverse.closingReference.name);
  lookUp(traverse.closingPoint, true);
  m_closingPoint->SetText(traverse.closingPoint.name);
  if (mode != kCloseOnPointAndAzimuth) traverse.closingAzimuth = azm(traverse.closingPoint, traverse.closingReference);
  m_azimuth->SetText(m_utility.FormatDirection(traverse.closingAzimuth));
}

void CTravDefineDlg::OnFieldKillFocus() {
  if (m_processing) return;
  TraverseState& traverse = m_controller.SurveyState().traverse;
  traverse.closingReference.name = m_reference->text().trimmed();
  traverse.closingPoint.name = m_closingPoint->text().trimmed();
  if (m_controller.traverse.closingMode == kCloseOnPointAndAzimuth) {
    // A closing azimuth that does not read is none, and stays in its field for mending.
    const std::optional<double> typed = m_utility.ParseDirection(m_azimuth->text(), true);
    if (!typed) {
      traverse.closingAzimuth = kUndefined;
      return m_azimuth->Refuse();
    }
    traverse.closingAzimuth = *typed;
  }
  Refresh();
}

void CTravDefineDlg::DrawTraverse() {
  if (!m_drawing.draw) return;
  std::vector<Pnt> points;
  for (const structTravRec& leg : m_controller.traverse.legs) points.push_back(leg.point);
  const Pnt& foresight = m_controller.SurveyState().traverse.lastForesight;
  if (foresight.IsDefined()) points.push_back(foresight);
  m_drawing.draw(points);
}

void CTravDefineDlg::EndWithPick(int result) {
  if (!CommitFocusedField()) return;
  DrawTraverse();
  EndDialog(result);
}

void CTravDefineDlg::OnOK() {
  if (!CommitFocusedField()) return;
  CTravCloseDlg closure(m_controller, m_raw, m_utility, this);
  closure.DoModal();
}

void CTravDefineDlg::OnCancel() {
  if (m_drawing.clear) m_drawing.clear();
  CKWDialog::OnCancel();
}

// ---- The closure ----------------------------------------------------------------------------------------

CTravCloseDlg::CTravCloseDlg(CSurveyController& controller, CTDSRaw& raw, const CSurveyUtility& utility,
                             QWidget* parent)
    : CKWDialog(parent),
      m_controller(controller),
      m_raw(raw),
      m_utility(utility),
      m_closure(std::make_unique<TraverseClosure>()) {
  SetTitle(CLoadStr(text::TraverseClosureTitle));
  SetButtonMode(ButtonMode::CancelOnly);
  SetCancelButton(GetAltRightCaption());
  SetHelpTopic(QStringLiteral("traverse_report.htm"));
  CForm* form = AddForm();
  const Text* labels[] = {&text::ClosureLength,   &text::ClosureLegs,
                          &text::ClosureLinear,   &text::ClosureNorthEast,
                          &text::ClosureAngular,  &text::ClosureHorizontalPrecision,
                          &text::ClosureVertical, &text::ClosureVerticalPrecision};
  for (int i = 0; i < 8; ++i) m_values[i] = form->AddValue(*labels[i]);
  const struct {
    int id;
    const Text* first;
    const Text* second;
    void (CTravCloseDlg::*handler)();
  } buttons[] = {
      {1996, &text::AdjustPositions, &text::AdjustPositionsCaption, &CTravCloseDlg::AdjustHorizontal},
      {1998, &text::AdjustElevations, &text::AdjustElevationsCaption, &CTravCloseDlg::AdjustElevations},
      {1997, &text::AdjustAngles, &text::AdjustAnglesCaption, &CTravCloseDlg::AdjustAngles},
  };
  for (int i = 0; i < 3; ++i) {
    m_buttons[i] = new CBtn;
    m_buttons[i]->Initialize(buttons[i].id, 0, CLoadStr(*buttons[i].first));
    m_buttons[i]->setText(CLoadStr(*buttons[i].second));
    m_buttons[i]->setToolTip(CLoadStr(*buttons[i].first));
    form->AddRow({}, m_buttons[i]);
    connect(m_buttons[i], &CBtn::Command, this, buttons[i].handler);
  }
}

CTravCloseDlg::~CTravCloseDlg() = default;

void CTravCloseDlg::OnInitDialog() { SummarizeTraverse(); }

void CTravCloseDlg::SummarizeTraverse() {
  *m_closure = ::SummarizeTraverse(m_controller.traverse.legs, m_controller.SurveyState().traverse);
  const TraverseClosureTexts t = FormatClosure(*m_closure, m_utility);
  const QString* texts[] = {
      &t.length,           &t.count, &t.linear, &t.northEast, &t.angular, &t.horizontalPrecision, &t.vertical,
      &t.verticalPrecision};
  for (int i = 0; i < 8; ++i) m_values[i]->setText(*texts[i]);
  m_buttons[kHorizontal]->setEnabled(m_closure->CanAdjustPositions());
  m_buttons[kElevation]->setEnabled(m_closure->CanAdjustElevations());
  m_buttons[kAngles]->setEnabled(m_closure->CanAdjustAngles());
}

void CTravCloseDlg::WriteReport() {
  const TraverseState& state = m_controller.SurveyState().traverse;
  for (const QString& note : ClosureReport(FormatClosure(*m_closure, m_utility), state, m_utility))
    m_raw.WriteNote(note);
}

void CTravCloseDlg::AdjustHorizontal() { Adjust(kHorizontal); }
void CTravCloseDlg::AdjustElevations() { Adjust(kElevation); }
void CTravCloseDlg::AdjustAngles() { Adjust(kAngles); }

void CTravCloseDlg::Adjust(Adjustment which) {
  const Text* questions[] = {&text::AdjustPositionsQuestion, &text::AdjustElevationsQuestion,
                             &text::AdjustAnglesQuestion};
  const Text* notes[] = {&text::AdjustedPositionsNote, &text::AdjustedElevationsNote, &text::AdjustedAnglesNote};
  CPrompt prompt(CLoadStr(text::TraverseAdjustmentTitle), kQuestionIcon, this);
  prompt.SetHelpTopic(QStringLiteral("traverse_adjustment.htm"));
  if (prompt.AskYesNo(CLoadStr(*questions[which])) != 1) return;

  WriteReport();
  m_raw.WriteNote(CLoadStr(*notes[which]));
  TraverseState& state = m_controller.SurveyState().traverse;
  std::vector<structTravRec>& legs = m_controller.traverse.legs;
  const std::vector<Pnt> adjusted = which == kHorizontal  ? ::AdjustHorizontal(legs, *m_closure, state)
                                    : which == kElevation ? ::AdjustElevations(legs, *m_closure, state)
                                                          : ::AdjustAngles(legs, *m_closure, state);
  // The records move the points when the file is read again below: a point whose record the raw file refused
  // (and told) stays where it was.
  for (const Pnt& point : adjusted) (void)m_raw.WriteAdjustedPoint(point);

  // Reading the file again moves the stored points and rebuilds the traverse; the closing points stay.
  const Pnt closingPoint = state.closingPoint, closingReference = state.closingReference;
  const double closingAzimuth = state.closingAzimuth;
  m_raw.ProcessRawFile(static_cast<int>(RawProcessMode::Recompute));
  state.closingPoint = closingPoint;
  state.closingReference = closingReference;
  state.closingAzimuth = closingAzimuth;
  SummarizeTraverse();
}

void CTravCloseDlg::OnCancel() {
  WriteReport();
  CKWDialog::OnCancel();
}
