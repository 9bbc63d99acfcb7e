#include "app/auto_layout_host.h"

#include "app/app_hosts.h"
#include "app/application.h"
#include "app/document.h"
#include "app/instrument_slot.h"
#include "app/main_frame.h"
#include "app/map_commands.h"
#include "data/point_store.h"
#include "instruments/t2.h"
#include "instruments/ui/instrument_bar.h"
#include "linework/figures.h"
#include "map/model.h"
#include "map/ui/select_line_toolbar.h"
#include "map/view.h"
#include "measure/survey_controller.h"
#include "measure/ui/auto_location_dialog.h"
#include "measure/ui/texts.h"
#include "platform/widgets/progress_window.h"
#include "stakeout/stake_manager.h"
#include "stakeout/texts.h"
#include "stakeout/ui/stake_bar.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"

#include <QCoreApplication>

#include <unordered_set>

CAutoLayoutHost::CAutoLayoutHost(CQuenterlodeApp& app)
    : m_app(app),
      m_engine(
          std::make_unique<CAutoLocator>(*app.GetT2(), app.GetStkManager(), app.Units(), app.SurveyState(), *this)) {}

CAutoLayoutHost::~CAutoLayoutHost() {
  delete m_progress.data();
  delete m_wall.data();
  delete m_pipe.data();
}

QWidget* CAutoLayoutHost::Window() const {
  CMainFrame* frame = m_app.GetFrame();
  return frame ? frame->Window() : nullptr;
}

void CAutoLayoutHost::RefreshMarks() {
  std::unordered_set<lx::CgPointQV*> marks;
  const T2* driver = m_app.GetT2();
  const CAutoLocPipeData* line = m_engine->GetPipeData();
  CSvPnts& store = m_app.GetPointStore();
  const int mode = m_app.GetStkManager().GetStakeMode();
  if (driver && driver->IsAutoLocationOn() != 0 && line) {
    if (mode == static_cast<int>(StakeMode::Pipe)) {
      for (const QString& name : {line->GetStartName(), line->GetEndName()})
        if (lx::CgPointQV* point = name.isEmpty() ? nullptr : store.FindPoint(name)) marks.insert(point);
    } else if (Pnt first, second; mode == static_cast<int>(StakeMode::Wall) && line->GetWallPoints(first, second)) {
      for (const Pnt& wall : {first, second}) {
        Pnt found;
        if (store.Group() &&
            store.Group()->FindCoincidentPoint(wall.easting, wall.northing, wall.elevation, found) == 1)
          if (lx::CgPointQV* point = store.FindPoint(found.name)) marks.insert(point);
      }
    }
  }
  m_app.Hosts().SetLayoutMarks(marks);
}

void CAutoLayoutHost::PlaySoundEvent(int event) { m_app.PlaySoundEvent(event); }

void CAutoLayoutHost::ShowShot(const Shot& shot) {
  if (auto* bar = InstrumentSlotFace<CT2DialogBar>(m_app.GetFrame())) bar->ShowShot(shot);
}

void CAutoLayoutHost::OnMeasurementResult(const Shot* shot, const QString& errorText) {
  auto* bar = InstrumentSlotFace<CT2DialogBar>(m_app.GetFrame());
  if (!bar) return;
  Shot copy = shot ? *shot : Shot{};
  bar->OnMeasurementResult(shot ? &copy : nullptr, false, errorText);
}

void CAutoLayoutHost::ShowProgress() {
  // A fresh window each time: no cancel is left over from before.
  delete m_progress.data();
  m_progress = new CProgressWnd(CLoadStr(text::AutoLayoutTitle), Window());
  // It shuts out the rest of the program while the instrument works, and keeps its Cancel button working.
  m_progress->setWindowModality(Qt::ApplicationModal);
  m_progress->show();
  // A wall or pipe run starts once its dialog has filled the layout line.
  RefreshMarks();
}

void CAutoLayoutHost::SetProgressStep(const QString& title, const QString& text) {
  if (!m_progress) return;
  m_progress->setWindowTitle(title);
  m_progress->SetText(text);
  m_progress->SetFraction(0);
}

void CAutoLayoutHost::SetProgressText(const QString& text) {
  if (m_progress) m_progress->SetText(text);
}

void CAutoLayoutHost::HideProgress() {
  if (m_progress) m_progress->hide();
}

bool CAutoLayoutHost::PeekAndPump() {
  QCoreApplication::processEvents();
  return !(m_progress && m_progress->IsCancelled());
}

bool CAutoLayoutHost::AskTryAgain(const QString& question) {
  CPrompt prompt(CLoadStr(text::InaccessiblePointTitle), 4, Window());
  const QString left = CLoadStr(text::AutoLayoutTryAgain);
  const QString right = CLoadStr(text::AutoLayoutStop);
  return prompt.AskYesNo(question, false, {}, &left, &right) == 1;
}

bool CAutoLayoutHost::EditTargetHeights(CTH_Data& record) {
  CAutoLocTHDlg dialog(m_app.Units(), Window());
  dialog.SetTargetHeightData(record, CAutoLocTHDlg::kInaccessiblePoint);
  if (dialog.DoModal() != IdOk) return false;
  record = dialog.GetTargetHeightData();
  return true;
}

bool CAutoLayoutHost::IsLogAutoLocator() const { return m_app.Settings().logAutoLocator; }

QString CAutoLayoutHost::ProjectFolder() const { return m_app.GetDocument().GetProjectFolder(); }

void CAutoLayoutHost::SetDesignPoint(const Pnt& design) {
  CMainFrame* frame = m_app.GetFrame();
  if (auto* bar = frame ? qobject_cast<CStakeBar*>(frame->Bar(FrameBar::StakeBar)) : nullptr)
    bar->SetDesignPoint(design);
}

void CAutoLayoutHost::RunEnded(int result) {
  CMainFrame* frame = m_app.GetFrame();
  auto* bar = frame ? qobject_cast<CStakeBar*>(frame->Bar(FrameBar::StakeBar)) : nullptr;
  if (!bar) return;
  if (result == 1)
    bar->SetActive(true);
  else
    bar->EndStaking(1);
}

void CAutoLayoutHost::RedrawMap() {
  RefreshMarks();
  if (CMainFrame* frame = m_app.GetFrame()) frame->MapView().Update();
}

void CAutoLayoutHost::ShowWallDialog(CAutoLocPipeData& line, const Pnt* design,
                                     const std::optional<PickedLine>& picked) {
  // The layout line was cleared for the next layout: its points are no longer marked.
  RefreshMarks();
  if (!m_wall) m_wall = new CAutoLocWallDlg(m_engine.get(), *this, Window());
  m_wall->SetData(&line, design);
  if (picked)
    m_wall->SetLine(picked);
  else
    m_wall->ShowModeless(true);
}

void CAutoLayoutHost::ShowPipeDialog(CAutoLocPipeData& line, const Pnt* design,
                                     const std::optional<PickedLine>& picked) {
  RefreshMarks();
  if (!m_pipe) m_pipe = new CAutoLocPipeDlg(m_engine.get(), *this, Window());
  m_pipe->SetData(&line, design);
  if (picked)
    m_pipe->SetLine(picked);
  else
    m_pipe->ShowModeless(true);
}

const IPointLookup& CAutoLayoutHost::Points() const { return m_app.GetPointStore().Lookup(); }

std::optional<PickedLine> PickedLineAt(const segment_pnt& vertex, bool drawing) {
  const segment_pnt* next = vertex.next();
  if (!vertex.figure || !next) return std::nullopt;
  return PickedLine{vertex.figure->id, vertex.index, drawing, vertex.pnt, next->pnt};
}

void CAutoLayoutHost::ForgetProject() {
  for (CAutoLocLineDlg* dialog :
       {static_cast<CAutoLocLineDlg*>(m_wall.data()), static_cast<CAutoLocLineDlg*>(m_pipe.data())}) {
    if (!dialog) continue;
    dialog->ResetLine();
    if (dialog->isVisible()) dialog->HideModeless();
  }
}

namespace {

/// The picked line's end: the same point, where it stood when picked.
bool SameEnd(const Pnt& now, const Pnt& picked) {
  return now.name == picked.name && now.northing == picked.northing && now.easting == picked.easting;
}

/// The segment that starts at `vertex` joins the picked line's two ends.
bool JoinsEnds(const segment_pnt& vertex, const PickedLine& line) {
  const segment_pnt* next = vertex.next();
  return next && SameEnd(vertex.pnt, line.from) && SameEnd(next->pnt, line.to);
}

}  // namespace

std::optional<PickedSegmentInfo> CAutoLayoutHost::ResolveLine(const PickedLine& line) const {
  const segment_pnt* vertex = nullptr;
  const linear_info* owner = nullptr;
  if (line.drawing) {
    // A drawing's line is no figure of the project: the line selection bar holds it as its chosen line.
    CMainFrame* frame = m_app.GetFrame();
    const auto* select = frame ? qobject_cast<CSelectLineToolbar*>(frame->Bar(FrameBar::SelectLineToolbar)) : nullptr;
    const segment_pnt* chosen = select ? select->ChosenSegment() : nullptr;
    if (chosen && chosen->figure && chosen->figure->id == line.figureId && JoinsEnds(*chosen, line)) {
      vertex = chosen;
      owner = chosen->figure;
    }
  } else if (const linear_info* figure = m_app.GetDocument().GetFigures().FindFigure(line.figureId)) {
    // The segment is found by its ends, wherever vertices before it were added or deleted.
    for (const segment_pnt& at : figure->vertices) {
      if (!JoinsEnds(at, line)) continue;
      vertex = &at;
      owner = figure;
      break;
    }
  }
  if (!vertex || !owner) return std::nullopt;
  PickedSegmentInfo info;
  info.figureType = owner->figureType;
  info.firstName = vertex->pnt.name;
  info.first = vertex->pnt;
  info.segmentKey = int(vertex->segmentKey);
  if (const segment_pnt* next = vertex->next()) {
    info.hasNext = true;
    info.nextKind = next->kind;
    info.nextName = next->pnt.name;
    info.next = next->pnt;
  }
  return info;
}

SegmentLookup CAutoLayoutHost::Segments() const {
  const CFigures* figures = &m_app.GetDocument().GetFigures();
  return [figures](int key) -> std::optional<PickedSegment> {
    const segment_pnt* vertex = figures->FindVertexByKey(static_cast<Key>(key));
    if (!vertex) return std::nullopt;
    PickedSegment segment;
    segment.hasFigure = vertex->figure != nullptr;
    if (const linear_info* figure = vertex->figure) {
      if (const FEATURE_CONTROL* feature = figure->feature) {
        segment.codeName = feature->code;
        segment.codeText = feature->descText;
      }
      segment.number = figure->codeNumber;
    }
    segment.pointName = vertex->pnt.name;
    if (const segment_pnt* next = vertex->next()) segment.nextPointName = next->pnt.name;
    return segment;
  };
}

void CAutoLayoutHost::PickLine(bool pipe) {
  CMainFrame* frame = m_app.GetFrame();
  if (!frame) return;
  frame->MapView().Model().RemoveSketchSegment(QStringLiteral("staking"));
  ShowSelectLineToolbar(
      *frame, 1,
      [this, pipe](linear_info* figure, segment_pnt* segment) {
        std::optional<PickedLine> picked;
        if (figure && segment) picked = PickedLineAt(*segment, false);
        CAutoLocLineDlg* dialog = pipe ? static_cast<CAutoLocLineDlg*>(m_pipe.data()) : m_wall.data();
        if (dialog) dialog->SetLine(picked);
      },
      1);
}
