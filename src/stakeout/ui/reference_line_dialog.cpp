#include "stakeout/ui/reference_line_dialog.h"

#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/icons.h"
#include "stakeout/ui/map_tool_host.h"
#include "stakeout/ui/texts.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "units/survey_utility.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int kMeasurePoint1Command = 1157;
constexpr int kMeasurePoint2Command = 1158;
/// The station's picture on the map.
constexpr int kStationBitmap = 2866;

}  // namespace

CReferenceLineDlg::CReferenceLineDlg(const CSurveyUtility& units, IMapToolHost& map, IReferenceLineHost& host,
                                     QWidget* parent)
    : CKWDialog(parent), m_units(units), m_map(map), m_host(host), m_directions(units) {
  SetTitle(CLoadStr(text::ReferenceLineTitle));
  m_directions.showAgain = [this] {
    if (m_fields[kAzimuth])
      m_fields[kAzimuth]->SetText(IsDefined(m_values.lineAzimuth) ? m_units.FormatDirection(m_values.lineAzimuth)
                                                                  : QString());
  };
  SetHelpTopic(QStringLiteral("reference-line.htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(CLoadStr(text::ReferenceLineAccept));
  SetExtraButton(CLoadStr(text::ShowMapButton), icon::ShowMap.id, icon::ShowMapDisabled.id);
  SetCancelButton(GetAltRightCaption());
}

void CReferenceLineDlg::OnInitDialog() {
  CForm* form = AddForm();
  const Text* labels[] = {&text::ReferenceLineHeight, &text::ReferenceLineLength, &text::ReferenceLineAzimuth,
                          &text::ReferenceLineStart, &text::ReferenceLineEnd};
  for (int which = 0; which < kFieldCount; ++which) {
    m_fields[which] = which == kAzimuth ? form->AddAngle(*labels[which]) : form->AddDistance(*labels[which]);
    connect(m_fields[which], &CEditEx::Committed, this,
            [this, which](const QString& typed) { TakeField(which, typed); });
  }
  m_directions.Add(m_fields[kAzimuth]);
  const Text* points[] = {&text::ReferenceLinePoint1, &text::ReferenceLinePoint2};
  const int commands[] = {kMeasurePoint1Command, kMeasurePoint2Command};
  for (int point = 0; point < 2; ++point) {
    m_measure[point] = new CBtn();
    m_measure[point]->Initialize(commands[point], 0, CLoadStr(text::ReferenceLineMeasure));
    m_measure[point]->setAccessibleName(CLoadStr(*points[point]));
    connect(m_measure[point], &CBtn::Command, this, [this, point](int) { MeasurePoint(Target(point)); });
    form->AddRow(CLoadStr(*points[point]), m_measure[point]);
  }
  m_closure = form->AddNote(QString());
  UpdateDisplay();
}

void CReferenceLineDlg::Reset() {
  m_values = {};
  m_observations.point1Measured = m_observations.point2Measured = false;
  UpdateDisplay();
}

void CReferenceLineDlg::SetObservation(const Shot& shot) {
  // An observation taken before either point was chosen belongs to neither.
  if (m_measureTarget == kPoint1) {
    m_observations.point1 = shot;
    m_observations.point1Measured = true;
  } else if (m_measureTarget == kPoint2) {
    m_observations.point2 = shot;
    m_observations.point2Measured = true;
  }
  ShowModeless();
  UpdateDisplay();
}

void CReferenceLineDlg::TakeField(int which, const QString& typed) {
  double* const members[] = {&m_values.instrumentHeight, &m_values.lineLength, &m_values.lineAzimuth,
                             &m_values.startOffset, &m_values.endOffset};
  // An emptied field is no value, which no line has; a text that does not read stays in its field for mending.
  const std::optional<double> value = typed.trimmed().isEmpty() ? kUndefined
                                      : which == kAzimuth
                                          ? m_units.ParseDirection(typed, true)
                                          : m_units.ParseDistance(typed, 0, 0, true, nullptr, true, true);
  if (!value) return m_fields[which]->Refuse();
  *members[which] = *value;
  UpdateDisplay();
}

QString CReferenceLineDlg::ClosureText() const {
  if (!m_solution.solved) return {};
  return QSprintf(text::ReferenceLineError, m_units.FormatDistance(m_solution.closureError));
}

void CReferenceLineDlg::UpdateDisplay() {
  m_solution = SolveReferenceLine(m_values, m_observations, m_host.ScaleFactor());
  if (!m_closure) return;
  const double values[] = {m_values.instrumentHeight, m_values.lineLength, m_values.lineAzimuth, m_values.startOffset,
                           m_values.endOffset};
  for (int which = 0; which < kFieldCount; ++which) {
    const double value = values[which];
    QString text;
    if (IsDefined(value)) text = which == kAzimuth ? m_units.FormatDirection(value) : m_units.FormatDistance(value);
    m_fields[which]->SetText(text);
  }
  m_closure->setText(ClosureText());
  if (OkButton()) OkButton()->setEnabled(m_solution.solved);
  if (ExtraButton()) ExtraButton()->setEnabled(m_solution.lineDefined);
}

void CReferenceLineDlg::MeasurePoint(Target target) {
  m_measureTarget = target;
  m_map.SetStatusText(CLoadStr(target == kPoint1 ? text::ReferenceLineAimPoint1 : text::ReferenceLineAimPoint2));
  m_host.ShowTopoToolbars(false);
  HideModeless();
}

void CReferenceLineDlg::DrawReferenceLine(bool removeOnly) {
  if (removeOnly) return m_map.RemoveSketch(kSketchSegment);
  StakeSketch sketch;
  std::optional<SketchImage> station;
  if (m_solution.lineDefined) {
    sketch.markers.push_back({m_solution.firstMark, 1, 3, 0, -1});
    sketch.markers.push_back({m_solution.secondMark, 1, 3, 0, -1});
    sketch.lines.push_back({m_solution.point1, m_solution.point2, 3, QStringLiteral("----"), 1, true});
    if (m_solution.solved) station = SketchImage{m_solution.station, kStationBitmap};
  }
  m_map.DrawSketch(kSketchSegment, sketch, station, true);
}

void CReferenceLineDlg::OnExtra() {
  DrawReferenceLine(false);
  m_map.SetStatusText({});
  HideModeless();
  m_map.ShowMapViewBar(*this);
}

void CReferenceLineDlg::OnOK() {
  if (!m_solution.solved) return;
  m_host.Accept(m_solution, m_observations.point1, m_values.instrumentHeight);
  OnCancel();
}

void CReferenceLineDlg::OnCancel() {
  DrawReferenceLine(true);
  m_map.SetStatusText({});
  m_host.ShowTopoToolbars(true);
  m_host.RestoreMeasureMode();
  HideModeless();
}
