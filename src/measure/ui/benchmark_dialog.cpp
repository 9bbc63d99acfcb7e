#include "measure/ui/benchmark_dialog.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/t2.h"
#include "landxml/cgpoint_qv.h"
#include "measure/ui/texts.h"
#include "platform/base/undefined.h"
#include "platform/survey/computations.h"
#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"
#include "platform/widgets/button.h"
#include "setup/setup_record.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"

#include <QRadioButton>

#include <cmath>

namespace {

constexpr int kValueEntry = 256;
constexpr int kPickIcon = 633;
constexpr int kQuestionIcon = 4;
constexpr int kInstrumentHeightKind = 4;

}  // namespace

CDlgShootBm::CDlgShootBm(CSvPnts& store, CTDSRaw* raw, const CSurveyUtility& utility, COrientate& setup, T2* driver,
                         Pnt& benchmark, Shot& shot, double& instrumentHeight, QWidget* parent)
    : CKWDialog(parent),
      m_store(store),
      m_raw(raw),
      m_utility(utility),
      m_setup(setup),
      m_driver(driver),
      m_benchmark(benchmark),
      m_shot(shot),
      m_instrumentHeight(instrumentHeight),
      m_startHeight(instrumentHeight),
      m_station(kUndefined) {
  SetTitle(CLoadStr(text::BenchmarkTitle));
  SetOkButton(CLoadStr(text::BenchmarkOk));
  SetHelpTopic(QStringLiteral("measure_benchmark.htm"));
  CForm* form = AddForm();
  m_typed = new QRadioButton(CLoadStr(text::BenchmarkTyped));
  m_stored = new QRadioButton(CLoadStr(text::BenchmarkStored));
  form->AddRow({}, m_typed);
  form->AddRow({}, m_stored);
  m_name = form->AddPointName(text::BenchmarkPoint);
  m_pick = new CBtn;
  m_pick->Initialize(1842, kPickIcon, CLoadStr(text::BenchmarkPick));
  form->AddRow({}, m_pick);
  m_elevationEdit = form->AddDistance(text::BenchmarkElevation);
  m_targetEdit = form->AddDistance(text::BenchmarkTargetHeight);
  m_heightEdit = form->AddDistance(text::BenchmarkInstrumentHeight);
  m_results[0] = form->AddValue(text::BenchmarkNewElevation);
  m_results[1] = form->AddValue(text::BenchmarkCurrentElevation);
  m_results[2] = form->AddValue(text::BenchmarkDifference);
  for (CEditEx* edit : {m_name, m_elevationEdit, m_targetEdit, m_heightEdit}) edit->Init(kValueEntry, this);

  const auto distance = [this](CEditEx* edit, double& into) {
    const auto value = m_utility.ParseDistance(edit->text(), 0, 0, true, nullptr, true, true);
    if (!value) return edit->Refuse();
    into = *value;
    Display();
  };
  connect(m_elevationEdit, &CEditEx::Committed, this, [=, this] { distance(m_elevationEdit, m_elevation); });
  connect(m_targetEdit, &CEditEx::Committed, this, [=, this] { distance(m_targetEdit, m_shot.targetHeight); });
  connect(m_heightEdit, &CEditEx::Committed, this, [=, this] { distance(m_heightEdit, m_instrumentHeight); });
  connect(m_name, &CEditEx::Committed, this, &CDlgShootBm::OnNameLeft);
  connect(m_typed, &QRadioButton::clicked, this, [this] {
    m_mode = 1;
    Display();
  });
  connect(m_stored, &QRadioButton::clicked, this, [this] {
    m_mode = 0;
    Display();
  });
  connect(m_pick, &QAbstractButton::clicked, this, [this] { EndDialog(kPickResult); });
}

void CDlgShootBm::OnInitDialog() {
  if (m_benchmark.element || m_store.FindPoint(m_benchmark.name)) m_mode = 0;
  m_typed->setChecked(m_mode == 1);
  m_stored->setChecked(m_mode == 0);
  Display();
}

void CDlgShootBm::OnNameLeft() {
  const QString name = m_name->text().trimmed();
  crds_initPnt(m_benchmark);
  if (name.isEmpty()) {
    m_elevation = 0.0;
  } else if (const lx::CgPointQV* found = m_store.FindPoint(name)) {
    found->GetPnt(&m_benchmark);
  }
  Display();
}

void CDlgShootBm::Display() {
  const bool typed = m_mode == 1;
  m_pick->setEnabled(!typed);
  m_name->setEnabled(!typed);
  m_elevationEdit->setEnabled(typed);
  const lx::CgPointQV* stored = typed ? nullptr : m_store.FindPoint(m_benchmark.name);
  bool known = true;
  if (typed) {
    m_name->SetText({});
  } else {
    m_name->SetText(m_benchmark.name);
    // A stored benchmark without an elevation gives no station elevation.
    known = stored && IsDefined(m_benchmark.elevation);
    if (known) m_elevation = m_benchmark.elevation;
  }
  m_elevationEdit->SetText(known ? m_utility.FormatDistance(m_elevation) : QString());
  m_heightEdit->SetText(m_utility.FormatDistance(m_instrumentHeight));
  m_targetEdit->SetText(m_utility.FormatDistance(m_shot.targetHeight));

  const Pnt* occupied = m_setup.GetOccupiedPnt();
  const double vertical = vdist(m_shot);
  known = known && occupied && IsDefined(vertical);
  m_station = known ? m_shot.targetHeight + m_elevation - vertical - m_instrumentHeight : kUndefined;
  const bool current = known && occupied->HasElevation();
  m_results[0]->setText(known ? m_utility.FormatDistance(m_station) : QString());
  m_results[1]->setText(current ? m_utility.FormatDistance(occupied->elevation) : QString());
  m_results[2]->setText(current ? m_utility.FormatDistance(m_station - occupied->elevation) : QString());
  if (OkButton()) OkButton()->setEnabled(known);
}

void CDlgShootBm::OnOK() {
  if (!CommitFocusedField()) return;
  Display();
  const Pnt* occupied = m_setup.GetOccupiedPnt();
  if (!IsDefined(m_station) || !occupied) return;
  if (CPrompt(GetTitle(), kQuestionIcon, this).AskYesNo(CLoadStr(text::BenchmarkConfirm)) != 1) return;
  lx::CgPointQV* element = m_store.FindPoint(occupied->name);
  if (!element) return;
  Pnt station;
  element->GetPnt(&station);
  station.elevation = m_station;
  const auto writeRecords = [this](const Pnt& stored) {
    return !m_raw || (m_raw->WriteHeights(m_instrumentHeight, m_shot.targetHeight) == 1 &&
                      m_raw->WriteRemoteElevation(stored.name, m_elevation, m_shot.zenith, m_shot.slopeDistance) == 1 &&
                      m_raw->WriteStorePoint(stored) == 1);
  };
  if (!m_store.StorePointWithRecord(&station, 1, 1, 0, 0, element->getPntSurv(), element->getPointGeometry(), 0, 0, 0,
                                    writeRecords))
    return;
  if (m_instrumentHeight != m_startHeight) {
    if (m_driver)
      m_driver->SetHeight(m_utility.ConvertDistance(m_instrumentHeight, units::kCurrentUnit, units::kMetre),
                          kInstrumentHeightKind);
    m_setup.instrumentHeight = m_instrumentHeight;
  }
  CKWDialog::OnOK();
}
