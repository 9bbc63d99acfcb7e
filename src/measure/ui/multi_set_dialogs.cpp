#include "measure/ui/multi_set_dialogs.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/ui/texts.h"
#include "instruments/t2.h"
#include "measure/survey_controller.h"
#include "measure/ui/setup_mode_texts.h"
#include "measure/ui/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/point_names.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kQuestionIcon = 4;
constexpr int kInstrumentHeightKind = 4;
constexpr int kMaxTargetNameLength = 256;
/// The robotic model whose prism search is narrowed for the rounds, and its search modes.
constexpr std::uint32_t kRoboticModel = 0x20001;
constexpr int kWideSearchModes[] = {1024, 4096};
constexpr int kRoundsSearchMode = 32;
/// Target sides of the instrument.
constexpr int kForesightTarget = 1;
constexpr int kBacksightTarget = 2;
/// Pictures of the stored column.
constexpr int kStoredIcon = 13;
constexpr int kNotStoredIcon = 12;
constexpr int kAddButton = 1190;
constexpr int kNextNameButton = 1739;

/// Measurement limits of the instrument profile.
enum LimitKind : int { kLimitHorizontal = 4, kLimitVertical = 5, kLimitDistance = 6 };

}  // namespace

// ---- The list of sets -----------------------------------------------------------------------------------

CMultiSetListDlg::CMultiSetListDlg(CSurveyController& controller, CSvPnts& store, CTDSRaw* raw, T2* driver,
                                   const CSurveyUtility& utility, QWidget* parent)
    : CKWDialog(parent),
      m_controller(controller),
      m_rounds(controller.multiSetRounds),
      m_store(store),
      m_raw(raw),
      m_driver(driver),
      m_utility(utility) {
  SetTitle(CLoadStr(text::MultiSetListTitle));
  SetHelpTopic(QStringLiteral("measurement_mode_muti_set.htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(CLoadStr(text::MultiSetMeasure));
  SetExtraButton(CLoadStr(text::MultiSetObservations));
  SetCancelButton(GetAltRightCaption());
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(1, 1, 1, 1);
  CForm* form = new CForm;
  m_turnCheck = form->AddCheck(text::MultiSetTurn);
  m_nameEdit = form->AddPointName(text::MultiSetNewTarget);
  m_nameEdit->setMaxLength(kMaxTargetNameLength);
  m_addButton = new CBtn;
  m_addButton->Initialize(kAddButton, 0, CLoadStr(text::MultiSetAdd));
  m_nextNameButton = new CBtn;
  m_nextNameButton->Initialize(kNextNameButton, 0, CLoadStr(text::MultiSetNextName));
  // Both buttons share a row, so that a small screen keeps room for the list of sets.
  auto* buttons = new QWidget;
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  buttonRow->setSpacing(CHiDpi::Program().ScaleX(1));
  buttonRow->addWidget(m_addButton, 1);
  buttonRow->addWidget(m_nextNameButton, 1);
  form->AddRow({}, buttons);
  layout->addWidget(form);
  m_grid = new CGridCtrl;
  layout->addWidget(m_grid, 1);
  SetMainGrid(body);
  connect(m_addButton, &CBtn::Command, this, &CMultiSetListDlg::OnAdd);
  connect(m_nameEdit, &QLineEdit::returnPressed, this, &CMultiSetListDlg::OnAdd);
  connect(m_nextNameButton, &CBtn::Command, this, &CMultiSetListDlg::OnNextName);
  connect(m_turnCheck, &QCheckBox::toggled, this, [this](bool on) {
    m_rounds.turnToTarget = on ? 1 : 0;
    if (on) SwitchSearchMode();
  });
  connect(m_grid, &CGridCtrl::CellTapped, this, [this](int row, int) { OnGridClick(row); });
  connect(m_grid, &CGridCtrl::RowChosen, this, &CMultiSetListDlg::OnGridClick);
  // A double tap on a set chooses it and opens its readings.
  connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    OnGridClick(index.row() + 1);
    OnObservations();
  });
}

void CMultiSetListDlg::OnInitDialog() {
  m_turnCheck->setEnabled(m_driver && m_driver->IsMotorised() != 0);
  m_turnCheck->setChecked(m_rounds.turnToTarget == 1 && m_turnCheck->isEnabled());
  const Text* headers[] = {&text::MultiSetName, &text::TargetListType, &text::MultiSetFaceLeft,
                           &text::MultiSetFaceRight, &text::MultiSetStored};
  QStringList captions;
  for (const Text* header : headers) captions << CLoadStr(*header);
  m_grid->SetColumns(captions);
  m_grid->SetListMode(true);
  FillGrid();
  m_rounds.newName.clear();
  m_nameEdit->SetText({});
  SelectRow();
  if (!m_rounds.selectedSet) m_nameEdit->setFocus();
}

void CMultiSetListDlg::FillGrid() {
  m_grid->DeleteAllRows();
  for (const auto& set : m_rounds.sets) {
    const int row = m_grid->InsertRow(
        {set->name, set->type, QString::number(set->faceLeftCount), QString::number(set->faceRightCount), QString()});
    if (set->IsBacksight())
      m_grid->SetItemText(row, 4, CLoadStr(text::MultiSetBacksightRow));
    else
      m_grid->SetItemIconOnly(row, 4, set->stored == 1 ? kStoredIcon : kNotStoredIcon);
  }
  m_grid->AutoSizeColumns();
}

void CMultiSetListDlg::SelectRow() {
  const structMultiSetListRec* selected = m_rounds.selectedSet;
  int row = 0;
  for (std::size_t i = 0; i < m_rounds.sets.size(); ++i)
    if (m_rounds.sets[i].get() == selected) row = static_cast<int>(i) + 1;
  if (row > 0) m_grid->SetSelectedRow(row);
  if (OkButton()) OkButton()->setEnabled(selected && selected->canMeasure == 1);
  if (ExtraButton()) ExtraButton()->setEnabled(selected != nullptr);
}

void CMultiSetListDlg::OnGridClick(int row) {
  if (row < 1 || row > static_cast<int>(m_rounds.sets.size())) return;
  m_rounds.selectedSet = m_rounds.sets[row - 1].get();
  m_rounds.newName.clear();
  SelectRow();
}

void CMultiSetListDlg::OnAdd() {
  const QString name = m_nameEdit->text().trimmed();
  if (name.isEmpty()) return;
  if (m_store.PointExists(name) || m_rounds.FindSet(name)) {
    CPrompt(GetTitle(), kQuestionIcon, this).ShowMessage(CLoadStr(text::MultiSetNameUsed));
    m_nameEdit->selectAll();
    m_nameEdit->setFocus();
    return;
  }
  m_rounds.selectedSet = m_rounds.AddSet(name);
  FillGrid();
  m_rounds.newName.clear();
  m_nameEdit->SetText({});
  m_nameEdit->setFocus();
  SelectRow();
}

void CMultiSetListDlg::OnNextName() {
  QString name;
  m_controller.GetNextPointName(name);
  // A name that a point or a set holds already moves on to the next.
  const CPntNames names;
  for (int guard = 0; guard < 100000 && (m_store.PointExists(name) || m_rounds.FindSet(name)); ++guard)
    if (!names.IncrementName(name)) break;
  m_nameEdit->SetText(name);
  m_rounds.newName = name;
}

void CMultiSetListDlg::OnObservations() {
  if (!m_rounds.selectedSet) return;
  CMultiSetObsDlg observations(m_controller, m_raw, m_driver, m_utility, this);
  observations.SetSets(m_rounds.selectedSet, m_rounds.backsightSet);
  observations.DoModal();
  FillGrid();
  SelectRow();
}

void CMultiSetListDlg::OnOK() {
  if (!CommitFocusedField()) return;
  structMultiSetListRec* set = m_rounds.selectedSet;
  if (!set) m_rounds.newName = m_nameEdit->text().trimmed();
  if (m_driver) {
    if (!m_driver->SendTargetToInstrument(set && set->IsBacksight() ? kBacksightTarget : kForesightTarget)) {
      CPrompt(GetTitle(), kQuestionIcon, this).ShowMessage(CLoadStr(text::MultiSetTargetNotTaken));
      return;
    }
    if (m_driver->IsMotorised() != 0 && set && !set->observations.empty() && m_rounds.turnToTarget == 1) {
      // With no reading in use there is nowhere to turn to.
      if (const std::optional<Shot> target = TurnTarget(*set)) {
        SwitchSearchMode();
        m_driver->TurnToAngles(target->horizontalAngle, target->zenith, 1);
      }
    }
  }
  CKWDialog::OnOK();
}

void CMultiSetListDlg::OnCancel() {
  if (m_rounds.HasUnstoredSets() &&
      CPrompt(GetTitle(), kQuestionIcon, this).AskYesNo(CLoadStr(text::MultiSetUnstoredQuestion)) != 1)
    return;
  RestoreSearchMode();
  CKWDialog::OnCancel();
}

void CMultiSetListDlg::SwitchSearchMode() {
  if (!m_driver || m_driver->GetModelCode() != kRoboticModel) return;
  structSearchSettings settings;
  m_driver->GetSearchSettings(settings);
  if (settings.mode != kWideSearchModes[0] && settings.mode != kWideSearchModes[1]) return;
  m_rounds.savedSearchSettings = settings;
  m_rounds.searchModeChanged = 1;
  settings.mode = kRoundsSearchMode;
  m_driver->SetSearchSettings(settings);
  CPrompt(GetTitle(), kQuestionIcon, this).ShowMessage(CLoadStr(text::MultiSetSearchSwitched));
}

void CMultiSetListDlg::RestoreSearchMode() {
  if (!m_driver || m_rounds.searchModeChanged != 1) return;
  structSearchSettings settings;
  m_driver->GetSearchSettings(settings);
  if (settings.mode != kRoundsSearchMode) return;
  m_rounds.searchModeChanged = 0;
  m_driver->SetSearchSettings(m_rounds.savedSearchSettings);
  CPrompt(GetTitle(), kQuestionIcon, this).ShowMessage(CLoadStr(text::MultiSetSearchRestored));
}

// ---- The observations of one set ------------------------------------------------------------------------

CMultiSetObsDlg::CMultiSetObsDlg(CSurveyController& controller, CTDSRaw* raw, T2* driver, const CSurveyUtility& utility,
                                 QWidget* parent)
    : CKWDialog(parent), m_controller(controller), m_raw(raw), m_driver(driver), m_utility(utility) {
  SetTitle(CLoadStr(text::MultiSetObservationsTitle));
  SetHelpTopic(QStringLiteral("measurement_mode_muti_set.htm"));
  SetCancelButton(GetAltRightCaption());
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(1, 1, 1, 1);
  m_info = new QPlainTextEdit;
  m_info->setReadOnly(true);
  m_info->setFixedHeight(CHiDpi::Program().ScaleY(80));
  layout->addWidget(m_info);
  m_grid = new CGridCtrl;
  layout->addWidget(m_grid, 1);
  SetMainGrid(body);
  connect(m_grid, &CGridCtrl::CheckChanged, this, &CMultiSetObsDlg::OnGridClick);
}

void CMultiSetObsDlg::SetSets(structMultiSetListRec* viewed, structMultiSetListRec* backsight) {
  m_viewed = viewed;
  m_backsight = backsight;
  SetOkButton(CLoadStr(viewed && viewed == backsight ? text::MultiSetCheckBacksight : text::MultiSetStore));
}

void CMultiSetObsDlg::OnInitDialog() {
  const QString delta = QStringLiteral("\u0394");
  m_grid->SetColumns({CLoadStr(text::AverageUse), CLoadStr(text::MultiSetFace),
                      delta + CLoadStr(text::MultiSetResidualDirection), delta + CLoadStr(text::MultiSetResidualZenith),
                      delta + CLoadStr(text::MultiSetResidualDistance)});
  const int widths[] = {42, 42, 75, 75, 75};
  for (int i = 0; i < 5; ++i) m_grid->SetColumnWidth(i, CHiDpi::Program().ScaleX(widths[i]));
  Refresh();
}

bool CMultiSetObsDlg::CanCheckReciprocal() const {
  if (!m_viewed || m_viewed != m_backsight) return false;
  if (!IsDefined(m_viewed->mean.horizontalAngle) || !IsDefined(m_viewed->mean.zenith)) return false;
  COrientate setup = m_setupCheck.setup;
  return setup.IsComplete(0) == 1 && m_setupCheck.reciprocalAvailable == 1 && m_backsight->recorded == 0 &&
         m_controller.traverseReciprocate == 1;
}

void CMultiSetObsDlg::Refresh() {
  if (!m_viewed || !m_backsight) return;
  ReduceSet(*m_backsight);
  ReduceSet(*m_viewed);
  // The backsight check of the setup the rounds started from, with the backsight set's mean.
  m_setupCheck = CSetupObs();
  m_setupCheck.setup = m_controller.multiSetSetup;
  m_setupCheck.setup.backsightShot = m_backsight->mean;
  m_setupCheck.setup.backsightMeasured = 1;
  if (IsDefined(m_backsight->mean.horizontalAngle)) m_controller.ComputeBacksightResiduals(&m_setupCheck);

  m_info->setPlainText(Information());
  const bool backsight = m_viewed == m_backsight;
  const Shot& mean = m_viewed->mean;
  if (OkButton())
    OkButton()->setEnabled(backsight ? CanCheckReciprocal()
                                     : m_viewed->stored == 0 && IsDefined(mean.horizontalAngle) &&
                                           IsDefined(mean.zenith) && IsDefined(mean.slopeDistance));
  m_grid->DeleteAllRows();
  for (const structMultiSetObsRec& r : m_viewed->observations) {
    const auto angle = [this](double a, double b, const Text& none) {
      return IsDefined(a) && IsDefined(b) ? m_utility.FormatAngle(difazm(b, a), 0, 0, 0, -1) : CLoadStr(none);
    };
    const int row = m_grid->InsertRow({QString(), QString::number(r.face + 1),
                                       angle(mean.horizontalAngle, r.shot.horizontalAngle, text::MultiSetNoDirection),
                                       angle(mean.zenith, r.shot.zenith, text::MultiSetNoZenith),
                                       IsDefined(mean.slopeDistance) && IsDefined(r.shot.slopeDistance)
                                           ? m_utility.FormatDistance(mean.slopeDistance - r.shot.slopeDistance)
                                           : CLoadStr(text::MultiSetNoDistance)});
    m_grid->SetCheckCell(row, 0, r.use == 1);
  }
}

QString CMultiSetObsDlg::Information() const {
  const structMultiSetListRec& set = *m_viewed;
  QString info = QSprintf(text::MultiSetInfoHeader, set.type, set.name, set.faceLeftCount, set.faceRightCount);
  if (!IsDefined(set.mean.horizontalAngle) || !IsDefined(set.mean.zenith))
    return info + CLoadStr(text::MultiSetInfoNoMean);
  const int finer = m_utility.GetAnglePrecision(false) + 1;
  info += QSprintf(text::MultiSetInfoSpreads, m_utility.FormatAngle(set.spread.horizontalAngle, 0, 0, 0, finer),
                   m_utility.FormatAngle(set.spread.zenith, 0, 0, 0, finer),
                   IsDefined(set.mean.slopeDistance) ? m_utility.FormatDistance(set.spread.slopeDistance) : QString());
  info += QSprintf(
      text::MultiSetInfoMeans,
      m_utility.FormatAngle(CSurveyUtility::NormalizeAngle(set.mean.horizontalAngle, units::kDegrees), 0, 0, 0, -1),
      m_utility.FormatAngle(set.mean.zenith, 0, 0, 0, -1),
      IsDefined(set.mean.slopeDistance) ? m_utility.FormatDistance(set.mean.slopeDistance) : QString());
  if (&set != m_backsight) {
    const bool hasBacksight = IsDefined(m_backsight->mean.horizontalAngle);
    info += QSprintf(
        CLoadStr(text::MultiSetInfoAngle),
        hasBacksight ? m_utility.FormatAngle(
                           std::fabs(difazm(m_backsight->mean.horizontalAngle, set.mean.horizontalAngle)), 0, 0, 0, -1)
                     : CLoadStr(text::MultiSetInfoNoBacksight));
  }
  if (CanCheckReciprocal() && IsDefined(m_setupCheck.measuredElev)) {
    COrientate setup = m_setupCheck.setup;
    const Pnt* known = setup.GetBacksightPnt();
    if (known && known->HasElevation())
      info += QSprintf(text::MultiSetInfoReciprocal,
                       m_utility.FormatDistance(m_setupCheck.measuredElev - known->elevation));
  }
  return info;
}

void CMultiSetObsDlg::OnGridClick(int row, int column, bool checked) {
  if (column != 0 || row < 1 || row > static_cast<int>(m_viewed->observations.size())) return;
  m_controller.multiSetRounds.SetUse(*m_viewed, static_cast<std::size_t>(row - 1), checked);
  Refresh();
}

bool CMultiSetObsDlg::WithinLimits() {
  if (!m_driver) return true;
  const double horizontal = m_driver->GetMeasurementLimit(kLimitHorizontal);
  const double vertical = m_driver->GetMeasurementLimit(kLimitVertical);
  const double distance =
      m_utility.ConvertDistance(m_driver->GetMeasurementLimit(kLimitDistance), units::kMetre, units::kCurrentUnit);
  const Shot& spread = m_viewed->spread;
  const bool over = (horizontal > 0 && spread.horizontalAngle * 3600 > horizontal) ||
                    (vertical > 0 && spread.zenith * 3600 > vertical) ||
                    (distance > 0 && IsDefined(spread.slopeDistance) && spread.slopeDistance > distance);
  return !over || CPrompt(GetTitle(), kQuestionIcon, this).AskYesNo(CLoadStr(text::MultiSetOverLimits)) == 1;
}

void CMultiSetObsDlg::OnOK() {
  if (!m_viewed || !m_backsight) return;
  if (m_viewed == m_backsight) {
    if (!CanCheckReciprocal()) return;
    m_controller.WriteReciprocalTraverse(&m_setupCheck);
    m_backsight->recorded = 1;
    Refresh();
    return;
  }
  StoreMean();
  if (isVisible()) Refresh();
}

void CMultiSetObsDlg::StoreMean() {
  // Without a backsight reading in use there is no orientation to store the mean with.
  if (!IsDefined(m_viewed->mean.horizontalAngle) || !IsDefined(m_backsight->mean.horizontalAngle)) {
    CPrompt(GetTitle(), kQuestionIcon, this).ShowMessage(CLoadStr(text::MultiSetNoMean));
    return;
  }
  if (!WithinLimits()) return;
  COrientate& current = m_controller.currentSetup;
  const COrientate before = current;
  const double heightBefore = m_driver ? m_driver->GetHeight(kInstrumentHeightKind) : 0.0;
  COrientate start = m_controller.multiSetSetup;
  if (start.IsComplete(0) == 1) {
    current.Clear();
    current.SetOccupiedPoint(start.OccupiedName());
    current.SetBacksightPoint(start.BacksightName());
    current.backsightAzimuth = start.backsightAzimuth;
    current.instrumentHeight = start.instrumentHeight;
    current.orientationSet = current.heightSet = 1;
    if (m_driver)
      m_driver->SetHeight(m_utility.ConvertDistance(start.instrumentHeight, units::kCurrentUnit, units::kMetre),
                          kInstrumentHeightKind);
  }
  current.backsightShot = m_backsight->mean;
  current.backsightMeasured = 1;

  m_controller.multiSetObsDlg = this;
  Shot mean = m_viewed->mean;
  QString storedName;
  const int stored = m_controller.StoreMeasuredShot(&mean, kStoreMultiSetMean, m_viewed->name, nullptr, &storedName);
  m_controller.multiSetObsDlg = nullptr;
  if (stored != 1) {
    // The point was not stored: the setup and the height are what they were.
    current = before;
    if (m_driver) m_driver->SetHeight(heightBefore, kInstrumentHeightKind);
    return;
  }
  m_viewed->stored = 1;
  m_viewed->canMeasure = 0;
  m_viewed->name = storedName;
  EndDialog(IdOk);
}

void CMultiSetObsDlg::WriteSetRecords(const Pnt& stored) {
  if (!m_raw || !m_viewed || !m_backsight) return;
  const double horizontal = m_driver ? m_driver->GetMeasurementLimit(kLimitHorizontal) / 3600 : 0;
  const double vertical = m_driver ? m_driver->GetMeasurementLimit(kLimitVertical) / 3600 : 0;
  const double distance = m_driver ? m_utility.ConvertDistance(m_driver->GetMeasurementLimit(kLimitDistance),
                                                               units::kMetre, units::kCurrentUnit)
                                   : 0;
  SetRecords records;
  records.note = SpreadNote(m_viewed->spread, horizontal, vertical, distance, m_utility);
  records.instrumentHeight = m_controller.multiSetSetup.instrumentHeight;
  COrientate& current = m_controller.currentSetup;
  const Pnt* occupied = current.GetOccupiedPnt();
  if (!occupied) return;
  const Pnt occupiedCopy = *occupied;
  const Pnt* backsightPoint = current.GetBacksightPnt();
  const std::optional<Pnt> backsightCopy = backsightPoint ? std::optional<Pnt>(*backsightPoint) : std::nullopt;
  records.occupied = &occupiedCopy;
  records.backsight = backsightCopy ? &*backsightCopy : nullptr;
  records.backsightAzimuth = current.backsightAzimuth;
  records.backsightShot = current.backsightShot;
  ::WriteSetRecords(*m_raw, records, *m_backsight, *m_viewed, stored);
}
