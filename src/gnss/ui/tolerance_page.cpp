#include "gnss/ui/tolerance_page.h"

#include "gnss/core/gnss_config.h"
#include "gnss/ui/texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/option_tree_items.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr int kTreeId = 2578;
constexpr int kIconOk = 594;
constexpr int kIconOkDisabled = 628;
constexpr std::size_t kDescriptionLength = 199;

const DistanceFormat kFromMetres{0, units::kMetre, 0, -1};

}  // namespace

const std::array<int, 13>& CPageGPSCfgTol::SolutionCodes() {
  static const std::array<int, 13> codes = {4, 8, 64, 128, 32, 256, 512, 1024, 2048, 4096, 8192, 0x4000, 0x8000};
  return codes;
}

CPageGPSCfgTol::CPageGPSCfgTol(CGPSConfig& config, CSurveyUtility& units, std::function<QString(int)> solutionText,
                               bool debugView, QWidget* parent)
    : CKWDialog(parent),
      m_config(config),
      m_units(units),
      m_solutionText(std::move(solutionText)),
      m_debugView(debugView),
      m_tree(new COptionTree) {
  // The frame is made before the dialog initialises: its one button and help page are chosen here.
  SetButtonMode(ButtonMode::OkOnly);
  SetOkButton(GetDefaultOkText(), kIconOk, kIconOkDisabled);
  SetHelpTopic(QStringLiteral("Tolerance_Modes.htm"));
  auto* column = new QVBoxLayout(Body());
  auto* row = new QHBoxLayout;
  m_label = new QLabel(CLoadStr(text::ToleranceDescription));
  m_description = new CEditEx;
  m_description->setMaxLength(int(kDescriptionLength));
  m_label->setBuddy(m_description);
  row->addWidget(m_label);
  row->addWidget(m_description, 1);
  column->addLayout(row);
  m_tree->setParent(Body());
  column->addWidget(m_tree, 1);
  connect(m_description, &CEditEx::Committed, this, [this](const QString& text) { Mode().Desc = text; });
}

CPageGPSCfgTol::~CPageGPSCfgTol() { delete m_tree; }

int CPageGPSCfgTol::DoModalMode(int mode) {
  m_mode = std::clamp(mode, 0, 2);
  return DoModal();
}

structToleranceG2& CPageGPSCfgTol::Mode() const { return m_config.m_Profile.tolerances[std::size_t(m_mode)]; }

COptionTreeItemEdit* CPageGPSCfgTol::Edit(int item) const {
  return static_cast<COptionTreeItemEdit*>(m_items[std::size_t(item)]);
}
COptionTreeItemCheckBox* CPageGPSCfgTol::Check(int item) const {
  return static_cast<COptionTreeItemCheckBox*>(m_items[std::size_t(item)]);
}
COptionTreeItemComboBox* CPageGPSCfgTol::Combo(int item) const {
  return static_cast<COptionTreeItemComboBox*>(m_items[std::size_t(item)]);
}

void CPageGPSCfgTol::OnInitDialog() {
  SetTitle(QSprintf(text::ToleranceModeTitle, m_mode + 1));
  if (!m_tree->Create(kShadedMargin | kShadedCategories, kTreeId)) {
    EndDialog(IdOk);
    return;
  }
  m_tree->SetNotify(true, this);
  m_description->SetText(Mode().Desc);
  BuildTree();
}

COptionTreeItemEdit* CPageGPSCfgTol::AddEdit(int item, COptionTreeItem* parent, const QString& label,
                                             const QString& shown) {
  auto* edit = m_tree->Insert(new COptionTreeItemEdit, parent, label);
  edit->CreateEditItem(0);
  edit->SetEditText(shown);
  m_items[std::size_t(item)] = edit;
  return edit;
}

void CPageGPSCfgTol::BuildTree() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_tree->hide();
  m_tree->DeleteAllItems();
  m_items.fill(nullptr);
  const structToleranceG2& mode = Mode();
  const structG2Model& model = m_config.m_Model;

  auto* realTime = m_tree->Insert(new COptionTreeItemCheckBox, nullptr, CLoadStr(text::RealTimeChecks));
  realTime->CreateCheckBoxItem(mode.RealTime != 0, kShowCheck);
  m_items[kRealTime] = realTime;
  AddEdit(kObservations, realTime, CLoadStr(text::EpochsItem), QSprintf("%d", mode.Observations));
  auto* solution = m_tree->Insert(new COptionTreeItemComboBox, realTime, CLoadStr(text::SolutionColumn));
  solution->CreateComboItem();
  for (const int code : SolutionCodes())
    if ((model.solutionMask & std::uint32_t(code)) != 0) solution->AddItem(m_solutionText(code), code);
  solution->SelectByData(mode.Solution, false);
  m_items[kSolution] = solution;
  if (model.elevationMask != 0)
    AddEdit(kElevationMask, realTime, CLoadStr(text::ElevationMaskItem), QSprintf("%d°", mode.SVMask));
  AddEdit(kPdop, realTime, CLoadStr(text::PdopItem), QSprintf("%.2f", mode.PDOP));
  AddEdit(kSatellites, realTime, CLoadStr(text::SatellitesItem), QSprintf("%d", mode.SVs));
  m_shownDeviations = {m_units.FormatDistance(mode.StdDevHorz, kFromMetres),
                       m_units.FormatDistance(mode.StdDevVert, kFromMetres)};
  AddEdit(kStdDevHorizontal, realTime, CLoadStr(text::StdDevHorizontalItem), m_shownDeviations[0]);
  AddEdit(kStdDevVertical, realTime, CLoadStr(text::StdDevVerticalItem), m_shownDeviations[1]);

  if (model.postProcessing != 0 || m_debugView) {
    auto* post = m_tree->Insert(new COptionTreeItemCheckBox, nullptr, CLoadStr(text::PostProcessItem));
    post->CreateCheckBoxItem(mode.PostProcess != 0, kShowCheck);
    m_items[kPostProcess] = post;
    auto* usage = m_tree->Insert(new COptionTreeItemComboBox, post, CLoadStr(text::TimerUsageItem));
    usage->CreateComboItem();
    usage->AddItem(CLoadStr(text::TimerAlways), 0);
    usage->AddItem(CLoadStr(text::TimerAutoStart), 1);
    usage->AddItem(CLoadStr(text::TimerManualStart), 2);
    usage->SelectByData(mode.PPUsage, true);
    m_items[kUsage] = usage;
    const struct {
      int item;
      const Text* label;
      int minutes;
    } times[] = {{kTime4, &text::Time4Item, mode.PPTime4SV},
                 {kTime5, &text::Time5Item, mode.PPTime5SV},
                 {kTime6, &text::Time6Item, mode.PPTime6SV},
                 {kTime7, &text::Time7Item, mode.PPTime7SV},
                 {kTime8, &text::Time8Item, mode.PPTime8SV}};
    for (const auto& time : times)
      AddEdit(time.item, post, CLoadStr(*time.label), QSprintf(text::MinutesValue, time.minutes));
  }
  UpdateEnabled();
  m_tree->ExpandAllItems();
  m_tree->show();
  QApplication::restoreOverrideCursor();
}

void CPageGPSCfgTol::UpdateEnabled() {
  for (const int parent : {int(kRealTime), int(kPostProcess)}) {
    auto* box = Check(parent);
    if (!box) continue;
    for (COptionTreeItem* child = box->GetChild(); child; child = child->GetSibling())
      child->SetReadOnly(!box->GetCheck());
  }
}

long CPageGPSCfgTol::OnOptionTreeNotify(int code, COptionTreeItem* item) {
  if (code != kItemChanged || !item) return 0;
  structToleranceG2& mode = Mode();
  if (item == m_items[kRealTime]) {
    mode.RealTime = Check(kRealTime)->GetCheck() ? 1 : 0;
  } else if (item == m_items[kPostProcess]) {
    mode.PostProcess = Check(kPostProcess)->GetCheck() ? 1 : 0;
  } else if (item == m_items[kSolution]) {
    mode.Solution = static_cast<int>(Combo(kSolution)->GetSelectedData());
  } else {
    return 0;
  }
  UpdateEnabled();
  m_tree->NotifyUpdate();
  return 0;
}

int CPageGPSCfgTol::ReadItems() {
  structToleranceG2& mode = Mode();
  int unread = -1;
  // A whole number, with or without the unit the row shows after it ("12°", "25 min").
  const QString minutes = CLoadStr(text::MinutesValue).section(QStringLiteral("%d"), 1).trimmed();
  const auto integer = [this, &unread](int item, int& field, const QString& unit = {}) {
    COptionTreeItemEdit* edit = Edit(item);
    if (!edit) return;
    const std::optional<double> value = CSurveyUtility::ParseNumber(edit->GetEditText(), unit);
    if (value && IsInRange(*value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()) &&
        *value == std::trunc(*value))
      field = static_cast<int>(*value);
    else if (unread < 0)
      unread = item;
  };
  // A deviation reads as the display unit's distance; an untouched text keeps the stored value exactly.
  // A text that does not read leaves the stored value, and OK names the first such item.
  const auto deviation = [this, &unread](int item, const QString& shown, double& field) {
    COptionTreeItemEdit* edit = Edit(item);
    if (!edit || edit->GetEditText() == shown) return;
    if (const auto value = m_units.ParseDistance(edit->GetEditText(), 0, units::kMetre, false, nullptr, false, true))
      field = *value;
    else if (unread < 0)
      unread = item;
  };
  if (COptionTreeItemComboBox* solution = Combo(kSolution); solution && solution->Combo()->currentIndex() >= 0)
    mode.Solution = static_cast<int>(solution->GetSelectedData());
  integer(kElevationMask, mode.SVMask, QStringLiteral("°"));
  if (COptionTreeItemEdit* pdop = Edit(kPdop)) {
    if (const std::optional<double> value = pdop->GetEditDouble())
      mode.PDOP = *value;
    else if (unread < 0)
      unread = kPdop;
  }
  integer(kSatellites, mode.SVs);
  deviation(kStdDevHorizontal, m_shownDeviations[0], mode.StdDevHorz);
  deviation(kStdDevVertical, m_shownDeviations[1], mode.StdDevVert);
  integer(kObservations, mode.Observations);
  if (COptionTreeItemComboBox* usage = Combo(kUsage); usage && usage->Combo()->currentIndex() >= 0)
    mode.PPUsage = static_cast<int>(usage->GetSelectedData());
  integer(kTime4, mode.PPTime4SV, minutes);
  integer(kTime5, mode.PPTime5SV, minutes);
  integer(kTime6, mode.PPTime6SV, minutes);
  integer(kTime7, mode.PPTime7SV, minutes);
  integer(kTime8, mode.PPTime8SV, minutes);
  return unread;
}

void CPageGPSCfgTol::OnOK() {
  m_description->Commit();
  const int unread = ReadItems();
  const structToleranceG2& mode = Mode();
  const Text* message = nullptr;
  COptionTreeItem* focus = nullptr;
  const auto fails = [&](bool failed, const Text& text, int item) {
    if (!failed) return;
    message = &text;
    focus = item < 0 ? nullptr : m_items[std::size_t(item)];
  };
  // Each failing check replaces the one before: the last is reported.
  fails(mode.RealTime == 0 && mode.PostProcess == 0, text::NoCheckChosen, -1);
  if (m_items[kElevationMask]) fails(mode.SVMask < 0 || mode.SVMask > 89, text::ElevationMaskRange, kElevationMask);
  if (m_items[kPdop]) fails(!std::isfinite(mode.PDOP) || !(mode.PDOP >= 1.0), text::PdopRange, kPdop);
  if (m_items[kSatellites]) fails(mode.SVs < 3, text::SatellitesRange, kSatellites);
  if (m_items[kStdDevHorizontal]) fails(mode.StdDevHorz <= 0, text::StdDevHorizontalRange, kStdDevHorizontal);
  if (m_items[kStdDevVertical]) fails(mode.StdDevVert <= 0, text::StdDevVerticalRange, kStdDevVertical);
  if (m_items[kObservations]) fails(mode.Observations < 1, text::EpochsRange, kObservations);
  if (m_items[kUsage])
    fails((mode.PPUsage == 1 || mode.PPUsage == 2) && mode.RealTime == 0, text::TimerNeedsRealTime, kUsage);
  // A text that is no number is told before any limit: the limits were checked on the value it left.
  if (unread >= 0) fails(true, text::ToleranceNotANumber, unread);
  if (!message) {
    EndDialog(IdOk);
    return;
  }
  CPrompt prompt(GetTitle(), 4, this);
  prompt.ShowMessage(CLoadStr(*message));
  if (focus) {
    if (COptionTreeItem* parent = focus->GetParentItem()) parent->Expand(true);
    m_tree->SelectItems(nullptr, false);
    focus->Select(true);
    m_tree->SetFocusedItem(focus);
    m_tree->EnsureVisible(focus);
    m_tree->setFocus();
  }
}
