#include "stakeout/ui/stake_dialogs.h"

#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "setup/setup_record.h"
#include "stakeout/stake_manager.h"
#include "stakeout/ui/texts.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "ui/texts.h"
#include "units/survey_utility.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {
constexpr int kPickCommand = 1151;
}

CStakeHgtDlg::CStakeHgtDlg(const CSurveyUtility& units, std::function<std::optional<Pnt>()> pickPoint, QWidget* parent)
    : CKWDialog(parent), m_units(units), m_pickPoint(std::move(pickPoint)) {
  SetTitle(CLoadStr(text::StakeElevationTitle));
  SetHelpTopic(QStringLiteral("Stake_Elevation.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(GetAltOkText());
}

void CStakeHgtDlg::OnInitDialog() {
  CForm* form = AddForm();
  m_field = form->AddDistance(text::DesignElevationField);
  connect(m_field, &CEditEx::Committed, this, &CStakeHgtDlg::ReadElevation);
  auto* pick = new CBtn();
  pick->Initialize(kPickCommand, 0, CLoadStr(text::PickElevationPoint));
  form->AddRow(QString(), pick);
  connect(pick, &CBtn::Command, this, [this](int) { Pick(); });
  ShowElevation();
}

void CStakeHgtDlg::ShowElevation() {
  m_field->SetText(IsDefined(m_elevation) ? m_units.FormatDistance(m_elevation) : QString());
}

void CStakeHgtDlg::ReadElevation(const QString& text) {
  // An emptied field is no design elevation; a text that does not read stays in the field for mending.
  if (text.trimmed().isEmpty()) {
    m_elevation = kUndefined;
  } else if (const auto elevation = m_units.ParseDistance(text, 0, 0, true, nullptr, true, true)) {
    m_elevation = *elevation;
  } else {
    return m_field->Refuse();
  }
  ShowElevation();
}

void CStakeHgtDlg::Pick() {
  if (!m_pickPoint) return;
  const std::optional<Pnt> point = m_pickPoint();
  if (!point) return;
  m_elevation = point->elevation;
  ShowElevation();
}

void CStakeHgtDlg::OnOK() {
  if (!CommitFocusedField()) return;
  CKWDialog::OnOK();
}

CStakeInfoDlg::CStakeInfoDlg(const CSurveyUtility& units, IStakeTurnInstrument& instrument, COrientate& setup,
                             CTDSRaw* raw, QWidget* parent)
    : CKWDialog(parent), m_units(units), m_instrument(instrument), m_setup(setup), m_raw(raw) {
  SetHelpTopic(QStringLiteral("Stake_Info.htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(CLoadStr(text::TurnButton));
  SetExtraButton(CLoadStr(text::ZeroButton));
  SetCancelButton(CLoadStr(text::CancelButton));
}

void CStakeInfoDlg::OnInitDialog() {
  SetTitle(QSprintf(text::StakeInfoTitle, m_pointName));
  CForm* form = AddForm();
  m_horizontalAngle = form->AddValue(text::TurnHorizontalAngle);
  m_verticalAngle = form->AddValue(text::TurnVerticalAngle);
  m_slopeDistance = form->AddValue(text::TurnSlopeDistance);
  m_horizontalDistance = form->AddValue(text::TurnHorizontalDistance);
  // The labels and the values read bold, each a little taller than a plain row.
  const int taller = App().GetHiDpi().ScaleY(3);
  for (CStaticEx* value : {m_horizontalAngle, m_verticalAngle, m_slopeDistance, m_horizontalDistance}) {
    value->SetBold(true);
    value->setMinimumHeight(value->sizeHint().height() + taller);
    if (QLabel* label = form->LabelFor(value)) {
      QFont bold = label->font();
      bold.setBold(true);
      label->setFont(bold);
      label->setMinimumHeight(label->sizeHint().height() + taller);
    }
  }
  m_turnBox = form->AddCheck(text::TurnInstrument);
  if (!m_instrument.IsMotorised()) m_turn = 0;
  m_turnBox->setChecked(m_turn == 1);
  m_turnBox->setEnabled(m_instrument.IsMotorised());
  if (!m_instrument.CanCancel() && CancelButton()) CancelButton()->setEnabled(false);
  ShowValues();
}

void CStakeInfoDlg::ShowValues() {
  const auto angle = [&](double value) {
    return IsDefined(value) ? m_units.FormatAngle(value, 0, 0, 0, -1) : QString();
  };
  const auto distance = [&](double value) { return IsDefined(value) ? m_units.FormatDistance(value) : QString(); };
  m_horizontalAngle->setText(angle(m_shot.horizontalAngle));
  m_verticalAngle->setText(angle(m_shot.zenith));
  m_slopeDistance->setText(distance(m_shot.slopeDistance));
  m_horizontalDistance->setText(distance(hdist(m_shot)));
}

void CStakeInfoDlg::OnOK() {
  if (m_instrument.CanTrack() && !m_instrument.TurnsWhileTracking()) m_instrument.StopTracking();
  m_turn = m_turnBox->isChecked() ? 1 : 0;
  CKWDialog::OnOK();
}

void CStakeInfoDlg::OnExtra() {
  CPrompt ask(windowTitle(), 4, this);
  if (ask.AskYesNo(CLoadStr(text::AskZeroOnPoint), false) != 1) return;
  ZeroOnPoint(m_instrument, m_setup, m_raw, m_shot);
  ShowValues();
}

namespace {
constexpr int kPreviousCommand = 1727;
constexpr int kNextCommand = 1739;
constexpr int kNearestCommand = 1151;
constexpr int kStakeListCommand = 1217;
constexpr int kNearestIcon = 61017;
/// Offsets smaller than this count as none.
constexpr double kNoOffset = 1e-5;
/// A staked point that moved by more than this is no longer the stored point.
constexpr double kSamePoint = 1e-7;

bool Moved(double a, double b) {
  if (IsDefined(a) != IsDefined(b)) return true;
  return IsDefined(a) && std::abs(a - b) > kSamePoint;
}
}  // namespace

CStkPntDlg::CStkPntDlg(StkManager& settings, const CSurveyUtility& units, IStakePointHost& host, QWidget* parent)
    : CKWDialog(parent), m_settings(settings), m_units(units), m_host(host), m_directions(units) {
  SetTitle(CLoadStr(text::StakePoint));
  // The offset distance and the coordinates are held in the project's unit and shown again in the new one;
  // an offset typed and not yet taken stays as typed.
  m_directions.showAgain = [this] {
    if (!m_direction) return;
    m_direction->SetText(m_units.FormatDirection(m_offsetDirection));
    m_distance->SetText(m_units.FormatDistance(m_offsetDistance));
    ShowCoordinates();
  };
  SetHelpTopic(QStringLiteral("stake_points.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  SetOkButton(CLoadStr(text::StakeThisPoint));
  SetCancelButton(GetAltRightCaption());
}

void CStkPntDlg::OnInitDialog() {
  CForm* form = AddForm();
  m_name = form->AddPointName(text::StakePointName);
  connect(m_name, &QLineEdit::textEdited, this, &CStkPntDlg::NameChanged);
  connect(m_name, &CEditEx::Committed, this, &CStkPntDlg::NameChanged);
  for (int axis = 0; axis < 3; ++axis) {
    m_coordinates[axis] = new CStaticEx();
    m_coordinates[axis]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->AddRow(m_units.GetCoordinateLabel(axis, 0, true, -1), m_coordinates[axis]);
    m_coordinateLabels[axis] = form->LabelFor(m_coordinates[axis]);
  }
  m_description = new CStaticEx();
  form->AddRow(CLoadStr(text::StakePointDescription), m_description);
  m_direction = form->AddAngle(text::OffsetDirection);
  m_directions.Add(m_direction);
  // An emptied offset is none; one that does not read stays in its field for mending, and the staked point
  // keeps its offset.
  connect(m_direction, &CEditEx::Committed, this, [this](const QString& typed) {
    const std::optional<double> direction = typed.trimmed().isEmpty() ? 0.0 : m_units.ParseDirection(typed, true);
    if (!direction) return m_direction->Refuse();
    m_offsetDirection = *direction;
    Refresh();
  });
  m_distance = form->AddDistance(text::OffsetDistance);
  m_directions.AddDistance(m_distance);
  connect(m_distance, &CEditEx::Committed, this, [this](const QString& typed) {
    const std::optional<double> distance =
        typed.trimmed().isEmpty() ? 0.0 : m_units.ParseDistance(typed, 0, 0, true, nullptr, true, true);
    if (!distance) return m_distance->Refuse();
    m_offsetDistance = *distance;
    Refresh();
  });

  auto* steps = new QWidget();
  auto* row = new QHBoxLayout(steps);
  row->setContentsMargins(0, 0, 0, 0);
  const auto button = [steps, row](int id, int iconId, const QString& caption) {
    auto* made = new CBtn(steps);
    made->Initialize(id, iconId, caption);
    row->addWidget(made, 1);
    return made;
  };
  m_previous = button(kPreviousCommand, 0, CLoadStr(text::PreviousPoint));
  m_next = button(kNextCommand, 0, CLoadStr(text::NextPoint));
  m_nearest = button(kNearestCommand, kNearestIcon, QString());
  m_nearest->setToolTip(CLoadStr(text::NearestPointTip));
  form->AddRow(QString(), steps);
  connect(m_previous, &CBtn::Command, this, [this](int) { OnPrevious(); });
  connect(m_next, &CBtn::Command, this, [this](int) { OnNext(); });
  connect(m_nearest, &CBtn::Command, this, [this](int) { OnNearest(); });

  auto* listRow = new QWidget();
  auto* listLayout = new QHBoxLayout(listRow);
  listLayout->setContentsMargins(0, 0, 0, 0);
  m_listBox = new QCheckBox(CLoadStr(text::UseStakeListBox), listRow);
  m_stakeList = new CBtn(listRow);
  m_stakeList->Initialize(kStakeListCommand, 0, CLoadStr(text::OpenStakeList));
  listLayout->addWidget(m_listBox, 1);
  listLayout->addWidget(m_stakeList);
  form->AddRow(QString(), listRow);
  connect(m_stakeList, &CBtn::Command, this, [this](int) { OnStakeList(); });
  connect(m_listBox, &QCheckBox::toggled, this, [this](bool on) { m_list = on; });
  m_hideBox = form->AddCheck(text::HidePointDialogBox);
  SetPoint(nullptr);
}

void CStkPntDlg::showEvent(QShowEvent* event) {
  const bool floorOrCeiling = m_settings.IsStakeMode(static_cast<int>(StakeMode::Floor)) ||
                              m_settings.IsStakeMode(static_cast<int>(StakeMode::Ceiling));
  SetHelpTopic(floorOrCeiling ? QStringLiteral("Measurement_Mode_AutoLayout_Point-on-floor.htm")
                              : QStringLiteral("stake_points.htm"));
  CKWDialog::showEvent(event);
}

bool CStkPntDlg::IsProjectPoint() const {
  return m_design.source == PntSource::None || m_design.source == PntSource::MainGroup;
}

void CStkPntDlg::SetPoint(const Pnt* point) {
  if (point) {
    m_design = *point;
  } else if (m_design.source == PntSource::DxfObject || m_design.source == PntSource::OtherGroup) {
    OnCancel();
    return;
  }
  m_offsetPoint = m_design;
  m_list = m_settings.UseStakeList == 1;
  if (!m_name) return;
  m_name->SetText(m_design.name);
  {
    const QSignalBlocker block(m_listBox);
    m_listBox->setChecked(m_list);
  }
  Refresh();
  m_name->setFocus();
  m_name->selectAll();
}

bool CStkPntDlg::HasOffset() const {
  return std::abs(m_offsetDistance) >= kNoOffset || std::abs(m_offsetDirection) >= kNoOffset;
}

void CStkPntDlg::Refresh() {
  if (!m_name) return;
  m_offsetPoint = m_design;
  if (m_offsetDistance != 0 && m_design.IsDefined()) {
    const Pnt moved = dcalc_trav(m_design, m_offsetDirection, m_offsetDistance);
    m_offsetPoint.northing = moved.northing;
    m_offsetPoint.easting = moved.easting;
  }
  ShowCoordinates();
  m_distance->SetText(m_units.FormatDistance(m_offsetDistance));
  m_direction->SetText(m_units.FormatDirection(m_offsetDirection));
  const bool project = IsProjectPoint();
  if (!project) {
    m_previous->setEnabled(false);
    m_next->setEnabled(false);
  }
  m_stakeList->setVisible(project && m_host.CanOpenStakeList());
  m_listBox->setVisible(project);
  m_nearest->setEnabled(m_host.HasPosition());
  if (OkButton()) {
    const QString typed = m_name->text().trimmed();
    OkButton()->setEnabled(project ? m_units.PointExists(typed, false) : !typed.isEmpty());
  }
  if (HasOffset()) {
    m_hideBox->setChecked(false);
    m_hideBox->setEnabled(false);
  } else {
    m_hideBox->setEnabled(true);
  }
}

void CStkPntDlg::ShowCoordinates() {
  for (int axis = 0; axis < 3; ++axis)
    if (m_coordinateLabels[axis]) m_coordinateLabels[axis]->setText(m_units.GetCoordinateLabel(axis, 0, true, -1));
  if (m_design.IsDefined()) {
    CSurveyUtility& units = const_cast<CSurveyUtility&>(m_units);
    units.SetCoordinate(m_offsetPoint);
    for (int axis = 0; axis < 3; ++axis) m_coordinates[axis]->setText(units.FormatCoordinate(axis, 0, 0, -1));
    m_description->setText(m_design.description);
  } else {
    for (CStaticEx* value : m_coordinates) value->setText(QString());
    m_description->setText(QString());
  }
}

void CStkPntDlg::NameChanged(const QString& text) {
  Pnt point;
  if (m_units.LoadPointByName(text.trimmed(), &point, false)) {
    m_design = point;
  } else {
    crds_initPnt(m_design);
    m_design.name = text.trimmed();
  }
  Refresh();
}

void CStkPntDlg::Choose(const std::optional<Pnt>& found) {
  if (!found) return;
  m_design = *found;
  m_name->SetText(m_design.name);
  Refresh();
}

void CStkPntDlg::OnPrevious() {
  m_next->setEnabled(true);
  const NextPointContext context = m_host.NextPoints();
  Choose(FindPreviousStakePoint(m_design, m_list, context));
}

void CStkPntDlg::OnNext() {
  m_previous->setEnabled(true);
  const NextPointContext context = m_host.NextPoints();
  Choose(FindNextStakePoint(m_design, m_list, context));
}

void CStkPntDlg::OnNearest() {
  const std::optional<Pnt> position = m_host.CurrentPosition();
  if (!position) return;
  const NextPointContext context = m_host.NextPoints();
  const NextPointChoice choice = ChooseNextPoint(&*position, nullptr, true, m_list, context);
  if (choice.found && choice.point) {
    Choose(choice.point);
    return;
  }
  CPrompt prompt(GetTitle(), 4, this);
  prompt.ShowMessage(CLoadStr(m_list ? text::NoListedPointNearPosition : text::NoPointNearPosition));
}

void CStkPntDlg::OnStakeList() {
  if (!m_host.CanOpenStakeList()) return;
  m_host.OpenStakeList(m_design);
  HideModeless();
}

void CStkPntDlg::OnOK() {
  if (!CommitFocusedField() || !m_design.IsDefined()) return;
  if (Moved(m_offsetPoint.northing, m_design.northing) || Moved(m_offsetPoint.easting, m_design.easting) ||
      Moved(m_offsetPoint.elevation, m_design.elevation)) {
    // The staked point is no longer the stored one.
    m_offsetPoint.element = 0;
  }
  if (m_hideBox->isChecked()) m_settings.ShowPointLayoutDlg = 0;
  if (m_list != (m_settings.UseStakeList == 1)) m_settings.UseStakeList = m_list ? 1 : 0;
  const Pnt staked = m_offsetPoint;
  CKWDialog::OnOK();
  m_host.StakePoint(staked);
}

void CStkPntDlg::ForgetProject() {
  m_offsetDirection = 0;
  m_offsetDistance = 0;
  crds_initPnt(m_design);
  crds_initPnt(m_offsetPoint);
  if (isVisible()) HideModeless();
}

void CStkPntDlg::OnCancel() {
  m_offsetDirection = 0;
  m_offsetDistance = 0;
  crds_initPnt(m_design);
  crds_initPnt(m_offsetPoint);
  CKWDialog::OnCancel();
  m_host.MainMenu();
}
