#include "stakeout/ui/tape_dialog.h"

#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/widgets/icons.h"
#include "stakeout/ui/map_tool_host.h"
#include "stakeout/ui/texts.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"

#include <QLabel>

namespace {

enum Corner : int { kA, kB, kC };

}  // namespace

CTapeDlg::CTapeDlg(const CSurveyUtility& units, IMapToolHost& host, QWidget* parent)
    : CKWDialog(parent), m_units(units), m_host(host), m_shownAgain(units) {
  // A dialog not shown draws nothing on the map: it works its distances again as it shows.
  m_shownAgain.showAgain = [this] {
    if (isVisible()) UpdateDistances();
  };
  SetTitle(CLoadStr(text::TapeLayoutTitle));
  SetHelpTopic(QStringLiteral("Tape Layout.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::ShowMapButton), icon::ShowMap.id, icon::ShowMapDisabled.id);
  SetCancelButton(GetAltRightCaption());
}

void CTapeDlg::OnInitDialog() {
  CForm* form = AddForm();
  const Text* labels[] = {&text::TapePointA, &text::TapePointB, &text::TapePointC};
  for (int which : {kA, kB, kC}) {
    CEditEx* field = form->AddPointName(*labels[which]);
    m_fields[which] = field;
    connect(field, &QLineEdit::textEdited, this, [this, which] { NameChanged(which, false); });
    connect(field, &CEditEx::Committed, this, [this, which] { NameChanged(which, true); });
  }
  m_baseLineLabel = form->AddNote(QString());
  m_firstValue = form->AddValue(text::TapeDistanceAC);
  m_secondValue = form->AddValue(text::TapeDistanceBC);
  UpdateDistances();
}

void CTapeDlg::ShowAndRefresh() {
  if (ShowModeless()) UpdateDistances();
}

void CTapeDlg::ForgetPoints() {
  for (std::optional<Pnt>& point : m_points) point.reset();
}

void CTapeDlg::NameChanged(int which, bool tell) {
  m_names[which] = m_fields[which]->text().trimmed();
  m_points[which].reset();
  if (!m_names[which].isEmpty()) m_units.ResolvePoint(m_names[which], &m_points[which], tell);
  UpdateDistances();
}

void CTapeDlg::UpdateDistances() {
  // The points are looked up again each time: one may have been deleted, or its project closed, since.
  for (int which : {kA, kB, kC}) {
    m_points[which].reset();
    if (!m_names[which].isEmpty()) m_units.ResolvePoint(m_names[which], &m_points[which], false);
  }
  const std::optional<Pnt>&a = m_points[kA], &b = m_points[kB], &c = m_points[kC];
  m_baseLine.clear();
  m_firstDistance.clear();
  m_secondDistance.clear();
  if (a && b) {
    m_baseLine = QSprintf(text::TapeBaseLine, m_units.FormatDistance(dist(*a, *b)));
    if (c) {
      m_firstDistance = m_units.FormatDistance(dist(*a, *c));
      m_secondDistance = m_units.FormatDistance(dist(*b, *c));
    }
  }
  if (m_baseLineLabel) {
    m_baseLineLabel->setText(m_baseLine);
    m_firstValue->setText(m_firstDistance);
    m_secondValue->setText(m_secondDistance);
  }
  DrawTapeSketch(false);
}

void CTapeDlg::DrawTapeSketch(bool removeOnly) {
  if (removeOnly) return m_host.RemoveSketch(kSketchSegment);
  const std::optional<Pnt>&a = m_points[kA], &b = m_points[kB], &c = m_points[kC];
  StakeSketch sketch;
  for (const std::optional<Pnt>* end : {&a, &b})
    if (*end) sketch.markers.push_back({**end, 5, 4, 1, 1});
  if (a && b) {
    sketch.lines.push_back({*a, *b, 1, QStringLiteral("----"), 2, false});
    if (c) {
      sketch.markers.push_back({*c, 5, 4, 1, 3});
      sketch.lines.push_back({*a, *c, 3, QStringLiteral("----"), 1, false});
      sketch.lines.push_back({*b, *c, 3, QStringLiteral("----"), 1, false});
    }
  }
  m_host.DrawSketch(kSketchSegment, sketch);
}

void CTapeDlg::OnOK() {
  DrawTapeSketch(false);
  HideModeless();
  m_host.ShowMapViewBar(*this);
}

void CTapeDlg::OnCancel() {
  DrawTapeSketch(true);
  HideModeless();
  m_host.PostMainMenu();
}
