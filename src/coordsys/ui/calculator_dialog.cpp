#include "coordsys/ui/calculator_dialog.h"

#include "coordsys/geo_coord_sys.h"
#include "coordsys/ui/details_dialog.h"
#include "coordsys/ui/predefined_picker.h"
#include "coordsys/ui/texts.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/text_viewer.h"
#include "ui/wait_cursor.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include "platform/base/format.h"
#include "platform/widgets/button.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kBoxLength = 256;
const QString kFallbackSystem = QStringLiteral("UTM83-11");

enum ButtonId : int { kOneToTwoId = 1151, kTwoToOneId = 1157, kInfoOneId = 1158, kInfoTwoId = 1159 };

}  // namespace

CGeoCalcDlg::CGeoCalcDlg(ICoordCalcHost& app, QWidget* parent) : CKWDialog(parent), m_app(app) {
  setObjectName(QStringLiteral("CGeoCalcDlg"));
  SetTitle(CLoadStr(text::CalculatorTitle));
  SetHelpTopic(QStringLiteral("coordinate_calculator.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::ChooseSystemsButton), 0);
  SetCancelButton(GetAltRightCaption());

  // The two sides scroll when the window is too low for them.
  auto* outer = new QVBoxLayout(Body());
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(Body());
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* page = new QWidget(scroll);
  scroll->setWidget(page);
  outer->addWidget(scroll);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  const auto makeButton = [&](int id, const QString& caption) {
    auto* button = new CBtn(page);
    button->Initialize(id, 0, caption);
    return button;
  };
  for (int side = 0; side < 2; ++side) {
    auto* grid = new QGridLayout;
    auto* heading = new QLabel(CLoadStr(side == 0 ? text::FirstSideHeading : text::SecondSideHeading), page);
    grid->addWidget(heading, 0, 0);
    // The button names the side's system once it is known; a tap shows the system's information.
    CBtn* info = makeButton(side == 0 ? kInfoOneId : kInfoTwoId, QString());
    info->setToolTip(CLoadStr(text::SystemInfoButton));
    grid->addWidget(info, 0, 1);
    m_sides[side].info = info;
    connect(info, &CBtn::Command, this, [this, side] { ShowSystemInfo(side + 1); });
    for (int axis = 0; axis < 3; ++axis) {
      auto* label = new QLabel(page);
      auto* box = new CEditEx(page);
      box->Init(edit_mode::Text, this);
      box->setMaxLength(kBoxLength);
      label->setBuddy(box);
      grid->addWidget(label, axis + 1, 0);
      grid->addWidget(box, axis + 1, 1);
      m_sides[side].labels[axis] = label;
      m_sides[side].boxes[axis] = box;
      connect(box, &CEditEx::Committed, this, [this, box, side, axis] {
        ReadBox(side, axis);
        if (!box->IsRefused()) UpdateDisplay();
      });
    }
    layout->addLayout(grid);
    if (side == 0) {
      auto* convert = new QHBoxLayout;
      CBtn* down = makeButton(kOneToTwoId, CLoadStr(text::ConvertOneToTwo));
      CBtn* up = makeButton(kTwoToOneId, CLoadStr(text::ConvertTwoToOne));
      convert->addWidget(down);
      convert->addWidget(up);
      layout->addLayout(convert);
      connect(down, &CBtn::Command, this, [this] { ConvertSides(1); });
      connect(up, &CBtn::Command, this, [this] { ConvertSides(0); });
    }
  }
  layout->addStretch(1);
}

CEditEx* CGeoCalcDlg::ValueBox(int side, int axis) const { return m_sides[side - 1].boxes[axis]; }

QString CGeoCalcDlg::ValueLabel(int side, int axis) const { return m_sides[side - 1].labels[axis]->text(); }

double CGeoCalcDlg::Value(int side, int axis) const { return m_sides[side - 1].values[axis]; }

QString CGeoCalcDlg::SystemName(int side) const {
  // A system that no longer locates is shown as the fallback.
  const QString name = m_app.GetGeoCalcHorz(side);
  CGeoCoordSys system;
  system.SetName(name);
  return !name.isEmpty() && system.IsValid() ? name : kFallbackSystem;
}

void CGeoCalcDlg::LoadSystems() {
  const CWaitCursor wait;
  for (int side = 0; side < 2; ++side) {
    m_sides[side].system = SystemName(side + 1);
    m_sides[side].model = m_app.GetGeoCalcVert(side + 1);
    m_sides[side].geographic = m_app.GetPosition().IsGeographic(m_sides[side].system);
  }
  m_app.GetPosition().LoadGeoidPair(m_sides[0].model, m_sides[1].model);
}

void CGeoCalcDlg::OnInitDialog() {
  if (!m_app.GetPosition().OpenDictionaries(GetTitle())) {
    EndDialog(IdCancel);
    return;
  }
  LoadSystems();
  UpdateDisplay();
  bool complete = true;
  for (int side = 1; side <= 2; ++side)
    complete = complete && !m_app.GetGeoCalcHorz(side).isEmpty() && !m_app.GetGeoCalcVert(side).isEmpty();
  if (!complete && !ChooseSystems()) EndDialog(IdCancel);
}

void CGeoCalcDlg::UpdateDisplay() {
  CSurveyUtility& units = m_app.GetUnits();
  for (Side& side : m_sides) {
    std::array<QString, 3> texts, labels;
    const auto& [first, second, third] = side.values;
    if (side.geographic) {
      texts[0] = first == kUndefined ? QString() : units.FormatAngle(first, 0, units::kDegrees, units::kLatitude, -1);
      texts[1] =
          second == kUndefined ? QString() : units.FormatAngle(second, 0, units::kDegrees, units::kLongitude, -1);
      texts[2] = third == kUndefined ? QString() : units.FormatDistance(third, {0, units::kMetre, 0, -1});
      labels = {CLoadStr(text::LatitudeLabel), CLoadStr(text::LongitudeLabel),
                units.GetCoordinateLabel(2, 1, false, -1)};
    } else {
      units.SetCoordinateValues(first, second, third);
      for (int axis = 0; axis < 3; ++axis) {
        texts[axis] = units.FormatCoordinate(axis, units::kMetre, 0, -1);
        labels[axis] = units.GetCoordinateLabel(axis, 1, false, -1);
      }
    }
    for (int axis = 0; axis < 3; ++axis) {
      side.boxes[axis]->SetText(texts[axis]);
      side.labels[axis]->setText(labels[axis]);
    }
    side.info->SetCaption(side.system);
  }
}

void CGeoCalcDlg::ReadBox(int sideIndex, int axis) {
  Side& side = m_sides[sideIndex];
  const CSurveyUtility& units = m_app.GetUnits();
  const QString typed = side.boxes[axis]->text();
  if (typed.trimmed().isEmpty()) {
    side.values[axis] = kUndefined;
    return;
  }
  // A text the reader refused leaves no value behind, and the box keeps it for mending.
  if (axis < 2 && side.geographic) {
    const auto angle = units.ParseAngle(typed, axis == 0 ? units::kLatitude : units::kLongitude, units::kDegrees, true,
                                        nullptr, false, false, true);
    side.values[axis] = angle.value_or(kUndefined);
    if (!angle) side.boxes[axis]->Refuse();
    return;
  }
  const auto typedValue = units.ParseDistance(typed, 0, units::kMetre, true, nullptr, false, false);
  if (!typedValue) {
    side.values[axis] = kUndefined;
    side.boxes[axis]->Refuse();
    return;
  }
  const double value = *typedValue;
  double& north = side.values[0];
  double& east = side.values[1];
  if (axis == 0)
    units.AssignFirstAxis(value, nullptr, &north, &east);
  else if (axis == 1)
    units.AssignSecondAxis(value, nullptr, &north, &east);
  else
    units.AssignElevation(value, nullptr, &north, &east, &side.values[2]);
}

void CGeoCalcDlg::ConvertSides(int direction) {
  Side& source = m_sides[direction == 1 ? 0 : 1];
  Side& target = m_sides[direction == 1 ? 1 : 0];
  if (source.values[0] == kUndefined || source.values[1] == kUndefined) return;
  // An unset height is converted as 0 and leaves the target's height unset, so that it never shows as a value.
  const bool noHeight = source.values[2] == kUndefined;
  std::array<double, 3> from = source.values;
  if (noHeight) from[2] = 0;
  std::array<double, 3> to = target.values;
  Side& one = m_sides[0];
  Side& two = m_sides[1];
  std::array<double, 3>& oneValues = direction == 1 ? from : to;
  std::array<double, 3>& twoValues = direction == 1 ? to : from;
  const int result = m_app.GetPosition().Convert(one.system, &oneValues[0], &oneValues[1], &oneValues[2], two.system,
                                                 &twoValues[0], &twoValues[1], &twoValues[2], direction);
  if (result == CGPSPosition::kFailed) {
    CPrompt prompt(GetTitle(), 4, this);
    prompt.ShowMessage(m_app.GetPosition().GetLastMessage());
  } else {
    target.values = to;
    if (noHeight) target.values[2] = kUndefined;
  }
  UpdateDisplay();
}

void CGeoCalcDlg::ShowSystemInfo(int sideNumber) {
  Side& side = m_sides[sideNumber - 1];
  CGeoCoordSys system;
  system.SetName(side.system);
  if (side.values[0] != kUndefined && side.values[1] != kUndefined) {
    QString shown = system.GetSummary();
    double convergence = 0, scale = 0;
    CGPSPosition& position = m_app.GetPosition();
    if (position.GetConvergence(side.system, side.values[0], side.values[1], &convergence) == CGPSPosition::kDone &&
        position.GetScaleFactor(side.system, side.values[0], side.values[1], &scale) == CGPSPosition::kDone)
      shown = QSprintf(text::SystemInfoAtPoint, shown, scale, m_app.GetUnits().FormatAngle(convergence, 0, 0, 0, -1));
    else
      shown = QSprintf(text::NoFactorsAtPoint, shown);
    CTextDlg viewer(this);
    viewer.ShowText(GetTitle(), shown);
    return;
  }
  CGeocsDetailsDlg details(m_app, this);
  details.SetCoordSys(&system, true);
  details.DoModal();
}

int CGeoCalcDlg::ChooseSystems() {
  CGeoCalcSelectDlg select(m_app, this);
  select.Init(m_sides[0].system, m_sides[0].model, m_sides[1].system, m_sides[1].model);
  if (select.DoModal() != IdOk) return 0;
  QString system1, model1, system2, model2;
  select.GetChoice(system1, model1, system2, model2);
  m_app.SetGeoCalcHorz(1, system1);
  m_app.SetGeoCalcVert(1, model1);
  m_app.SetGeoCalcHorz(2, system2);
  m_app.SetGeoCalcVert(2, model2);
  m_app.SaveSettings();
  LoadSystems();
  for (Side& side : m_sides) side.values = {kUndefined, kUndefined, kUndefined};
  UpdateDisplay();
  return 1;
}

void CGeoCalcDlg::OnOK() { ChooseSystems(); }

void CGeoCalcDlg::OnCancel() {
  m_app.GetPosition().ReleaseGeoidPair();
  CKWDialog::OnCancel();
}

CGeoCalcSelectDlg::CGeoCalcSelectDlg(ICoordSysScreens& app, QWidget* parent) : CKWDialog(parent), m_app(app) {
  setObjectName(QStringLiteral("CGeoCalcSelectDlg"));
  SetTitle(CLoadStr(text::CalculatorSystemsTitle));
  SetHelpTopic(QStringLiteral("Coordinate_Calculator.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  auto* form = AddForm();
  KeepClearOfButtons(*Body());
  for (int side = 0; side < 2; ++side) {
    Side& each = m_sides[side];
    each.groups = new CComboEx;
    each.systems = new CComboEx;
    each.models = new CComboEx;
    each.description = new QLabel;
    each.description->setWordWrap(true);
    for (CComboEx* combo : {each.groups, each.systems, each.models}) LetChoiceShrink(*combo);
    form->AddNote(CLoadStr(side == 0 ? text::FirstSideHeading : text::SecondSideHeading));
    form->AddRow(CLoadStr(text::CoordSysGroup), each.groups);
    form->AddRow(CLoadStr(text::CoordSysSystem), each.systems);
    form->AddRow({}, each.description);
    form->AddRow(CLoadStr(text::VerticalModelChoice), each.models);
    connect(each.groups, &CComboEx::SelectionChanged, this, [this, side] { Refresh(side, true, true); });
    connect(each.systems, &CComboEx::SelectionChanged, this, [this, side] {
      m_sides[side].system = m_sides[side].systems->currentText();
      Refresh(side, false, true);
    });
    connect(each.models, &CComboEx::SelectionChanged, this,
            [this, side] { m_sides[side].model = m_sides[side].models->currentText(); });
  }
}

void CGeoCalcSelectDlg::Init(const QString& system1, const QString& model1, const QString& system2,
                             const QString& model2) {
  m_sides[0].system = system1;
  m_sides[0].model = model1;
  m_sides[1].system = system2;
  m_sides[1].model = model2;
}

void CGeoCalcSelectDlg::GetChoice(QString& system1, QString& model1, QString& system2, QString& model2) const {
  system1 = m_sides[0].system;
  model1 = m_sides[0].model;
  system2 = m_sides[1].system;
  model2 = m_sides[1].model;
}

void CGeoCalcSelectDlg::OnInitDialog() {
  const CWaitCursor wait;
  CGPSPosition& position = m_app.GetPosition();
  for (Side& side : m_sides) {
    const QSignalBlocker quietGroups(side.groups), quietModels(side.models);
    side.group.clear();
    position.GetGroupOfCoordSys(side.system, side.group, false);
    CComboChoices groups(*side.groups);
    position.FillGroupCombo(groups, side.group, false);
    if ((side.system.isEmpty() || side.groups->currentIndex() < 0) && side.groups->count() > 0)
      side.groups->setCurrentIndex(0);
    CComboChoices models(*side.models);
    position.FillGeoidCombo(models, side.model, true);
    if ((side.model.isEmpty() || side.models->currentIndex() < 0) && side.models->count() > 0)
      side.models->setCurrentIndex(0);
    side.model = side.models->currentText();
  }
  Refresh(0, true, true);
  Refresh(1, true, true);
}

void CGeoCalcSelectDlg::Refresh(int sideIndex, bool groupChanged, bool description) {
  Side& side = m_sides[sideIndex];
  CGPSPosition& position = m_app.GetPosition();
  if (groupChanged && side.groups->currentIndex() >= 0) {
    const CWaitCursor wait;
    const QSignalBlocker quiet(side.systems);
    const int group = static_cast<int>(side.groups->GetSelectedData());
    CComboChoices systems(*side.systems);
    position.FillCoordSysCombo(systems, group, side.system);
    if (side.systems->currentIndex() < 0 && side.systems->count() > 0) side.systems->setCurrentIndex(0);
    QString key;
    if (side.systems->currentIndex() >= 0 &&
        position.GetCoordSysInGroup(group, static_cast<int>(side.systems->GetSelectedData()), key))
      side.system = key;
  }
  if (description) {
    CGeoCoordSys system;
    system.SetName(side.system);
    side.description->setText(side.system.isEmpty() ? QString() : system.GetSummary());
  }
}
