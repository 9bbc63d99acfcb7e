#include "measure/ui/resection_bar.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "landxml/cgpoint_qv.h"
#include "measure/survey_controller.h"
#include "measure/texts.h"
#include "measure/ui/setup_mode_texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "setup/setup_record.h"
#include "ui/edit.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum ResectionCommand : int { kCommandResiduals = 2815, kCommandStore = 2837, kCommandClose = 2691 };
constexpr int kPointEntry = 0x130;
constexpr int kValueEntry = 0x100;
constexpr int kResidualsIcon = 2888;
constexpr int kResidualsDisabledIcon = 3218;
constexpr int kStoreDisabledIcon = 3219;
constexpr int kStoreIcon = 559;
constexpr int kCloseIcon = 593;
/// The bar's widest, in design pixels.
constexpr int kMaximumWidth = 400;
constexpr int kInstrumentHeightKind = 4;
constexpr int kStoreOptions = 1;

const QColor kSolvedColour(0, 128, 0);
const QColor kFailedColour(255, 0, 0);

/// Columns of the residuals grid.
enum ResidualColumn : int { kName, kBacksight, kPosition, kElevation, kAngle, kDistance, kHeight, kColumnCount };

/// Calls `action` when `watched` takes the focus.
class FocusWatch : public QObject {
 public:
  FocusWatch(QObject* watched, std::function<void()> action) : QObject(watched), m_action(std::move(action)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) m_action();
    return false;
  }

 private:
  std::function<void()> m_action;
};

}  // namespace

// ---- The residuals dialog -------------------------------------------------------------------------------

CResectionDlg::CResectionDlg(const CSurveyUtility& utility, QWidget* parent) : CKWDialog(parent), m_utility(utility) {
  SetTitle(CLoadStr(text::ResectionResidualsTitle));
  SetHelpTopic(QStringLiteral("measurement-mode-reference-point.htm"));
  SetButtonMode(ButtonMode::CancelOnly);
  SetCancelButton(GetAltRightCaption());
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(1, 1, 1, 1);
  m_status = new CStaticEx;
  m_status->setWordWrap(true);
  layout->addWidget(m_status);
  m_grid = new CGridCtrl;
  layout->addWidget(m_grid, 1);
  SetMainGrid(body);
  connect(m_grid, &CGridCtrl::CheckChanged, this, &CResectionDlg::OnGridClick);
}

int CResectionDlg::ShowResiduals(CResection* solver) {
  m_solver = solver;
  return DoModal();
}

void CResectionDlg::OnInitDialog() {
  SetupGrid();
  FillGrid();
}

void CResectionDlg::SetupGrid() {
  m_grid->DeleteAllRows();
  const Text* headers[] = {&text::ResidualPoint,     &text::ResidualBacksight, &text::ResidualPosition,
                           &text::ResidualElevation, &text::ResidualAngle,     &text::ResidualDistance,
                           &text::ResidualHeight};
  QStringList captions;
  for (const Text* header : headers) captions << CLoadStr(*header);
  m_grid->SetColumns(captions);
  m_grid->SetListMode(false);
  const int widths[] = {50, 55, 50, 50, 80, 80, 80};
  for (int i = 0; i < kColumnCount; ++i) m_grid->SetColumnWidth(i, CHiDpi::Program().ScaleX(widths[i]));
  if (m_solver) m_solver->ResetGridRows();
}

void CResectionDlg::FillGrid() {
  if (!m_solver) return;
  const bool solved = m_solver->solveResection() == 1;
  m_status->setText(CLoadStr(solved ? text::ResectionSolvedPrefix : text::ResectionFailedPrefix) +
                    m_solver->GetMessage());
  m_status->SetTextColor(solved ? kSolvedColour : kFailedColour);
  for (ResectionObs* o = m_solver->GetFirstObservation(); o; o = m_solver->GetNextObservation()) {
    if (o->gridRow == -1) {
      o->gridRow = m_grid->InsertRow({o->name});
      m_grid->SetItemData(o->gridRow, -1, reinterpret_cast<std::intptr_t>(o));
    }
    const int row = o->gridRow;
    m_grid->SetItemText(row, kName, o->name);
    m_grid->SetCheckCell(row, kBacksight, o->backsight == 1);
    m_grid->SetCheckCell(row, kPosition, o->useHorizontal == 1);
    m_grid->SetCheckCell(row, kElevation, o->useVertical == 1);
    const auto shown = [solved](double value) { return solved && IsDefined(value); };
    m_grid->SetItemText(row, kAngle,
                        shown(o->angleResidual)
                            ? m_utility.FormatAngle(
                                  CSurveyUtility::NormalizeAngleSigned(o->angleResidual, units::kDegrees), 0, 0, 0, -1)
                            : QString());
    m_grid->SetItemText(row, kDistance,
                        shown(o->distanceResidual) ? m_utility.FormatDistance(o->distanceResidual) : QString());
    m_grid->SetItemText(row, kHeight,
                        shown(o->elevationResidual) ? m_utility.FormatDistance(o->elevationResidual) : QString());
  }
}

void CResectionDlg::OnGridClick(int row, int column, bool checked) {
  if (!m_solver || row < 1) return;
  auto* o = reinterpret_cast<ResectionObs*>(m_grid->GetItemData(row, -1));
  if (!o) return;
  switch (column) {
    case kBacksight:
      // At most one sight is the backsight.
      m_solver->ClearBacksightFlags();
      o->backsight = checked ? 1 : 0;
      break;
    case kPosition:
      o->useHorizontal = checked ? 1 : 0;
      break;
    case kElevation:
      o->useVertical = checked ? 1 : 0;
      break;
    default:
      return;
  }
  FillGrid();
}

// ---- The toolbar ----------------------------------------------------------------------------------------

CResectionToolbar::CResectionToolbar(CSurveyController& controller, CSvPnts& store, CTDSRaw& raw, T2* driver,
                                     const CSurveyUtility& utility, ResectionFrame frame, QWidget* parent)
    : CKWToolbar(parent),
      m_controller(controller),
      m_points(store),
      m_raw(raw),
      m_driver(driver),
      m_utility(utility),
      m_frame(std::move(frame)),
      m_solver(controller.SurveyState(), utility),
      m_shownAgain(utility) {
  SetHelpTopic(QStringLiteral("measurement_mode_resection.htm"));
  auto* layout = new QGridLayout(this);
  const int gap = CHiDpi::Program().ScaleY(1);
  layout->setContentsMargins(gap, gap, gap, gap);
  layout->setSpacing(gap);
  m_status = new CStaticEx;
  m_status->setWordWrap(true);
  m_residuals = new CBtn;
  m_residuals->Initialize(kCommandResiduals, kResidualsIcon, {});
  m_residuals->SetDisabledIcon(kResidualsDisabledIcon);
  m_residuals->setToolTip(CLoadStr(text::ResectionResidualsTitle));
  m_store = new CBtn;
  m_store->Initialize(kCommandStore, kStoreIcon, CLoadStr(text::ResectionStore));
  m_store->SetDisabledIcon(kStoreDisabledIcon);
  m_close = new CBtn;
  m_close->Initialize(kCommandClose, kCloseIcon, CLoadStr(text::ResectionClose));
  m_pointLabel = new QLabel(CLoadStr(text::ResectionPointLabel));
  m_heightLabel = new QLabel(CLoadStr(text::ResectionHeightLabel));
  m_pointEdit = new CEditEx;
  m_pointEdit->Init(kPointEntry, this);
  m_heightEdit = new CEditEx;
  m_heightEdit->Init(kValueEntry, this);
  m_shownAgain.AddDistance(m_heightEdit);
  m_shownAgain.showAgain = [this] {
    m_heightEdit->SetText(m_utility.FormatDistance(m_solver.instrumentHeight));
    // Solved again from the sights it holds, its sketch on the map only while the bar shows.
    if (m_activated && isVisible()) Solve();
  };
  // The status line runs across the bar with the button of the sights as a square at its end.
  auto* statusRow = new QHBoxLayout;
  statusRow->setSpacing(gap);
  statusRow->addWidget(m_status, 1);
  const int side = std::max(m_store->sizeHint().height(), m_residuals->sizeHint().height());
  m_residuals->setFixedSize(side, side);
  statusRow->addWidget(m_residuals);
  layout->addLayout(statusRow, 0, 0, 1, 3);
  layout->addWidget(m_store, 1, 0);
  layout->addWidget(m_pointLabel, 1, 1);
  layout->addWidget(m_pointEdit, 1, 2);
  layout->addWidget(m_close, 2, 0);
  layout->addWidget(m_heightLabel, 2, 1);
  layout->addWidget(m_heightEdit, 2, 2);
  // The fields take the widest column, so that a height or a point name with its keypad button stays readable.
  layout->setColumnStretch(0, 30);
  layout->setColumnStretch(1, 30);
  layout->setColumnStretch(2, 40);
  setMaximumWidth(CHiDpi::Program().ScaleX(kMaximumWidth));

  connect(m_residuals, &CBtn::Command, this, &CResectionToolbar::OnResiduals);
  connect(m_store, &CBtn::Command, this, &CResectionToolbar::OnStore);
  connect(m_close, &CBtn::Command, this, &CResectionToolbar::OnClose);
  new CTypingGate(*this);
  CTypingGate::LetThrough(m_close);
  connect(m_pointEdit, &QLineEdit::textEdited, this, [this] {
    if (m_activated) LookUpPoint();
  });
  connect(m_pointEdit, &CEditEx::Committed, this, [this] {
    if (m_activated) LookUpPoint();
  });
  connect(m_heightEdit, &CEditEx::Committed, this, [this] {
    if (m_activated) OnHeightLeft();
  });
  new FocusWatch(m_pointEdit, [this] {
    if (!m_activated) return;
    if (m_frame.statusText) m_frame.statusText(CLoadStr(text::ResectionPickPoint));
    if (m_frame.pickPoints) m_frame.pickPoints(true);
  });
  new FocusWatch(m_heightEdit, [this] {
    if (m_activated && m_frame.pickPoints) m_frame.pickPoints(false);
  });
}

CResectionToolbar::~CResectionToolbar() = default;

void CResectionToolbar::Activate() {
  m_activated = true;
  m_solver.RemoveAll();
  m_chosen.reset();
  m_pointEdit->SetText({});
  m_heightEdit->SetText(m_utility.FormatDistance(m_solver.instrumentHeight));
  Solve();
  m_pointEdit->setFocus();
}

void CResectionToolbar::LookUpPoint() {
  std::optional<Pnt> found;
  const QString name = m_pointEdit->text().trimmed();
  if (!name.isEmpty()) m_utility.ResolvePoint(name, &found, false);
  m_chosen = found;
  DrawSketch(0);
  if (m_frame.refreshInstrumentBar) m_frame.refreshInstrumentBar();
}

void CResectionToolbar::OnPointPicked(const Pnt& point) {
  m_pointEdit->SetText(point.name);
  if (m_frame.pickPoints) m_frame.pickPoints(false);
  LookUpPoint();
  m_heightEdit->setFocus();
}

void CResectionToolbar::OnHeightLeft() {
  // A height that does not read stays in its field for mending; the resection keeps the height in force.
  const auto height = m_utility.ParseDistance(m_heightEdit->text(), 0, 0, true, nullptr, true, true);
  if (!height) return m_heightEdit->Refuse();
  m_solver.instrumentHeight = *height;
  m_heightEdit->SetText(m_utility.FormatDistance(m_solver.instrumentHeight));
  Solve();
}

void CResectionToolbar::AddObservation(Shot shot) {
  if (!m_chosen) return;
  m_solver.AddObservation(*m_chosen, shot);
  m_chosen.reset();
  m_pointEdit->SetText({});
  Solve();
  m_pointEdit->setFocus();
  if (m_frame.refreshInstrumentBar) m_frame.refreshInstrumentBar();
}

void CResectionToolbar::Solve() {
  const bool solved = m_solver.solveResection() == 1;
  m_status->setText(m_solver.GetMessage());
  m_status->SetTextColor(solved ? kSolvedColour : kFailedColour);
  m_store->setEnabled(solved);
  m_residuals->setEnabled(m_solver.GetCount() > 0);
  DrawSketch(0);
}

void CResectionToolbar::DrawSketch(int removeOnly) {
  if (!m_frame.sketch) return;
  if (removeOnly == 1) {
    m_frame.sketch(nullptr);
    return;
  }
  ResectionSketch sketch;
  sketch.solved = m_solver.solved == 1;
  if (sketch.solved) m_solver.GetStation(sketch.station);
  for (ResectionObs* o = m_solver.GetFirstPoint(); o; o = m_solver.GetNextPoint())
    sketch.sights.push_back({o->point, o->useHorizontal == 1});
  sketch.chosen = m_chosen;
  m_frame.sketch(&sketch);
}

void CResectionToolbar::OnResiduals() {
  if (m_frame.pickPoints) m_frame.pickPoints(false);
  CResectionDlg dialog(m_utility, this);
  dialog.ShowResiduals(&m_solver);
  Solve();
  m_pointEdit->setFocus();
}

void CResectionToolbar::OnStore() {
  if (m_frame.pickPoints) m_frame.pickPoints(false);
  if (m_solver.solveResection() != 1) return;
  Pnt station;
  m_solver.GetStation(station);
  m_controller.CopyNextPointName(station.name);
  // A cancelled store changes nothing: the mode goes on.
  if (!m_frame.storeStation ||
      !m_frame.storeStation(station, [this](const Pnt& stored) { return WriteRecords(stored); }))
    return;

  if (const ResectionObs* backsight = m_solver.GetBacksightObservation()) {
    CSetupObs observation;
    observation.setup = m_controller.currentSetup;
    observation.setup.Clear();
    observation.setup.SetOccupiedPoint(station.name);
    observation.setup.SetBacksightPoint(backsight->name);
    observation.setup.instrumentHeight = m_solver.instrumentHeight;
    observation.setup.heightSet = 1;
    observation.setup.orientationSet = 1;
    observation.setup.ComputeBacksightAzimuth();
    observation.azimuthOnly = 0;
    observation.circleMode = kCircleUnchanged;
    Shot shot = backsight->shot;
    EndMode();
    m_controller.RunSetup(4, &observation, &shot);
    return;
  }
  EndMode();
}

bool CResectionToolbar::WriteRecords(const Pnt& station) {
  m_raw.WriteNote(CLoadStr(text::ResectionNote));
  for (ResectionObs* o = m_solver.GetFirstPoint(); o; o = m_solver.GetNextPoint()) {
    Pnt known = o->point;
    if (const lx::CgPointQV* stored = m_points.FindPoint(o->name)) stored->GetPnt(&known);
    if (m_raw.WriteStorePoint(known) != 1) return false;
  }
  const double heightMetres = m_utility.ConvertDistance(m_solver.instrumentHeight, units::kCurrentUnit, units::kMetre);
  if (m_driver) m_driver->SetHeight(heightMetres, kInstrumentHeightKind);
  const double driverHeight = m_driver ? m_driver->GetHeight(kInstrumentHeightKind) : heightMetres;
  for (ResectionObs* o = m_solver.GetFirstObservation(); o; o = m_solver.GetNextObservation()) {
    if (o->useHorizontal != 1 && o->useVertical != 1) continue;
    m_raw.WriteNote(
        CLoadStr(o->useHorizontal == 1 ? text::ResectionSightPosition : text::ResectionSightElevationOnly) +
        CLoadStr(o->useVertical == 1 ? text::ResectionSightWithElevation : text::ResectionSightNoElevation));
    if (m_raw.WriteHeights(m_utility.ConvertDistance(driverHeight, units::kMetre, units::kCurrentUnit),
                           o->shot.targetHeight) != 1 ||
        m_raw.WriteResectionShot(o->name, o->shot.horizontalAngle, o->shot.zenith, o->shot.slopeDistance) != 1)
      return false;
  }
  m_raw.WriteNote(QSprintf(text::ResectionPrecisionNote, m_utility.FormatDistance(m_solver.errorNorthing),
                           m_utility.FormatDistance(m_solver.errorEasting)));
  return m_raw.WriteStorePoint(station) == 1;
}

void CResectionToolbar::EndMode() {
  DrawSketch(1);
  if (m_frame.endMode) m_frame.endMode();
}

void CResectionToolbar::OnClose() {
  if (m_frame.pickPoints) m_frame.pickPoints(false);
  EndMode();
}
