#include "measure/ui/planar_projection_dialog.h"

#include "measure/ui/texts.h"
#include "platform/widgets/button.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

namespace {

constexpr int kPickIcon = 633;

}  // namespace

CPlanarProjDlg::CPlanarProjDlg(Pnt& pointA, Pnt& pointB, const CSurveyUtility& utility, IPlaneMap* map, QWidget* parent)
    : CKWDialog(parent), m_pointA(pointA), m_pointB(pointB), m_utility(utility), m_map(map) {
  SetTitle(CLoadStr(text::PlanarTitle));
  SetHelpTopic(QStringLiteral("measurement_mode_planar_projection.htm"));
  CForm* form = AddForm();
  m_nameA = form->AddPointName(text::PlanarPointA);
  m_nameA->setObjectName(QStringLiteral("1074"));
  m_pickA = new CBtn;
  m_pickA->Initialize(1831, kPickIcon, CLoadStr(text::PlanarPickA));
  form->AddRow({}, m_pickA);
  m_nameB = form->AddPointName(text::PlanarPointB);
  m_nameB->setObjectName(QStringLiteral("1076"));
  m_pickB = new CBtn;
  m_pickB->Initialize(1830, kPickIcon, CLoadStr(text::PlanarPickB));
  form->AddRow({}, m_pickB);
  connect(m_nameA, &CEditEx::Committed, this, [this] { OnNameLeft(m_nameA, m_pointA); });
  connect(m_nameB, &CEditEx::Committed, this, [this] { OnNameLeft(m_nameB, m_pointB); });
  connect(m_pickA, &CBtn::Command, this, [this] { Pick(kPickA); });
  connect(m_pickB, &CBtn::Command, this, [this] { Pick(kPickB); });
}

CPlanarProjDlg::~CPlanarProjDlg() = default;

void CPlanarProjDlg::OnInitDialog() { Display(); }

bool CPlanarProjDlg::IsSet(const Pnt& point) const {
  const IPointLookup* points = m_utility.GetPointLookup();
  return points && !point.name.isEmpty() && points->FindPoint(point.name).has_value();
}

void CPlanarProjDlg::Display() {
  m_nameA->SetText(IsSet(m_pointA) ? m_pointA.name : QString());
  m_nameB->SetText(IsSet(m_pointB) ? m_pointB.name : QString());
}

void CPlanarProjDlg::OnNameLeft(CEditEx* edit, Pnt& point) {
  const IPointLookup* points = m_utility.GetPointLookup();
  const QString name = edit->text().trimmed();
  const std::optional<Pnt> found = points && !name.isEmpty() ? points->FindPoint(name) : std::nullopt;
  if (found)
    point = *found;
  else
    crds_initPnt(point);
  Display();
}

void CPlanarProjDlg::Pick(int result) {
  if (m_map) {
    m_map->ClearConstructionLines();
    if (IsSet(m_pointA) && IsSet(m_pointB)) m_map->DrawDashedLine(m_pointA, m_pointB);
  }
  EndDialog(result);
}

void CPlanarProjDlg::OnOK() {
  if (m_map) m_map->ClearConstructionLines();
  CKWDialog::OnOK();
}

void CPlanarProjDlg::OnCancel() {
  if (m_map) m_map->ClearConstructionLines();
  CKWDialog::OnCancel();
}
