#include "stakeout/ui/align_stake_dialog.h"

#include "landxml/alignment.h"
#include "landxml/cross_sections.h"
#include "landxml/design_elements.h"
#include "map/model.h"
#include "map/ui/preview_control.h"
#include "map/view.h"
#include "platform/scene/camera.h"
#include "platform/scene/render.h"
#include "platform/scene/scene.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "stakeout/ui/map_tool_host.h"
#include "stakeout/ui/texts.h"
#include "ui/application.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

// Command ids of the dialog's buttons.
constexpr int kStakePoint = 1016;
constexpr int kSlopeStake = 1017;
constexpr int kRoadSettings = 1209;
constexpr int kMap = 1723;
constexpr int kZoomIn = 2625;
constexpr int kZoomOut = 2626;
constexpr int kZoomExtents = 1299;
constexpr int kPreviousStation = 1655;
constexpr int kNextStation = 1659;
constexpr int kNextVertex = 1305;
constexpr int kPreviousVertex = 1772;

// The map's layers and groups of the dialog's marks.
constexpr int kMarkerLayer = 9;
constexpr int kSectionLineGroup = 83;
constexpr int kStakeLineGroup = 84;
constexpr int kConstructionColour = 1;
constexpr int kConstructionType = 0;

constexpr double kZoomInFactor = 1.5;
constexpr double kZoomOutFactor = 0.75;
constexpr double kCentreLineReach = 20.0;
constexpr double kFitMargin = 0.05;
constexpr int kWidthCap = 400;
constexpr int kPortraitCloseWidth = 32;

/// The section view was fitted at least once since the program started; every opening shares it.
bool g_sectionFitted = false;

}  // namespace

CAlignStakeDlg::CAlignStakeDlg(const CSurveyUtility& units, IMapToolHost& map, IAlignStakeHost& host, QWidget* parent)
    : CKWDialog(parent), m_units(units), m_map(map), m_host(host), m_shownAgain(units) {
  // The values are held in the project's unit: each field that shows one is shown again, and one typed into
  // and not yet taken keeps what was typed, to be read as the same number.
  m_shownAgain.showAgain = [this] {
    if (!m_offset) return;
    const auto distance = [this](double value) { return IsDefined(value) ? m_units.FormatDistance(value) : QString(); };
    const std::pair<CEditEx*, QString> shown[] = {
        {m_totalOffset, distance(m_stake.totalOffset)},
        {m_offset, distance(m_stake.offset)},
        {m_stakeElevation, distance(m_stake.stakeElevation)},
        {m_step, distance(m_stake.stepInterval)},
        {m_extraOffset, distance(m_stake.extraOffset)},
        {m_verticalOffset, distance(m_stake.verticalOffset)},
        {m_stationEdit, m_units.FormatDistance(m_stake.station, DistanceFormat{1})}};
    for (const auto& [field, text] : shown)
      if (!field->IsRefused() && field->text() == field->CommittedText()) field->SetText(text);
  };
  SetTitle(CLoadStr(text::StakingAlignment));
  SetHelpTopic(QStringLiteral("alignment_staking.htm"));
  // The dialog's own bottom row holds Close beside the three staking commands.
  SetButtonMode(ButtonMode::None);
  m_stake.halfWidth = units.ConvertDistance(10.0, units::kMetre, units::kCurrentUnit);
  m_stake.SetSurfaceHeight([this](double easting, double northing) { return m_host.SurfaceHeight(easting, northing); });
}

CAlignStakeDlg::~CAlignStakeDlg() = default;

CBtn* CAlignStakeDlg::MakeButton(int id, int iconId, const Text& first, const Text* second) {
  auto* button = new CBtn();
  button->Initialize(id, iconId, CLoadStr(first));
  button->setToolTip(CLoadStr(first));
  if (second) button->SetCaption(CLoadStr(*second));
  button->setProperty("command", id);
  connect(button, &CBtn::Command, this, [this, id](int) {
    switch (id) {
      case kStakePoint:
        return OnStakePoint();
      case kSlopeStake:
        return OnSlopeStake();
      case kRoadSettings:
        return OnRoadSettings();
      case kMap:
        return OnMap();
      case kZoomIn:
        return OnZoomIn();
      case kZoomOut:
        return OnZoomOut();
      case kZoomExtents:
        return OnZoomExtents();
      case kPreviousStation:
        return OnPreviousStation();
      case kNextStation:
        return OnNextStation();
      case kNextVertex:
        return OnNextVertex();
      case kPreviousVertex:
        return OnPreviousVertex();
      case IdCancel:
        return OnCancel();
      default:
        return;
    }
  });
  m_buttons.push_back(button);
  return button;
}

CBtn* CAlignStakeDlg::Button(int id) const {
  for (CBtn* button : m_buttons)
    if (button->property("command").toInt() == id) return button;
  return nullptr;
}

bool CAlignStakeDlg::Landscape() const {
  const QWidget* frame = parentWidget() ? parentWidget()->window() : nullptr;
  const QSize size = frame ? frame->size() : (screen() ? screen()->size() : QSize(1, 1));
  return size.width() > size.height();
}

void CAlignStakeDlg::OnInitDialog() {
  auto* body = new QVBoxLayout(Body());
  body->setContentsMargins(0, 0, 0, 0);
  QWidget* rows = AddScrolledRows();
  auto* column = new QVBoxLayout(rows);
  m_source = new QLabel;
  m_source->setWordWrap(true);
  column->addWidget(m_source);
  m_form = new CForm;
  column->addWidget(m_form);

  m_stationList = new CComboEx;
  m_form->AddRow(CLoadStr(text::StationField), m_stationList);
  connect(m_stationList, qOverload<int>(&QComboBox::activated), this, [this](int entry) {
    if (!ReadFields()) return;
    RefreshFields();
    m_stake.ChooseListEntry(entry);
    RefreshFields();
    UpdateControls();
    Redraw(0);
  });
  m_stationEdit = m_form->AddDistance(text::StationField);

  auto* stepping = new QWidget;
  auto* steps = new QHBoxLayout(stepping);
  steps->setContentsMargins(0, 0, 0, 0);
  steps->addWidget(MakeButton(kPreviousStation, 0, text::AlignPreviousStation, nullptr));
  m_step = new CEditEx;
  steps->addWidget(m_step, 1);
  steps->addWidget(MakeButton(kNextStation, 0, text::AlignNextStation, nullptr));
  m_form->AddRow(CLoadStr(text::StationIntervalField), stepping);

  m_offset = m_form->AddDistance(text::OffsetField);
  m_side = m_form->AddText(text::AlignSideField);
  m_side->setReadOnly(true);
  m_side->setFocusPolicy(Qt::NoFocus);
  auto* vertices = new QWidget;
  auto* vertexRow = new QHBoxLayout(vertices);
  vertexRow->setContentsMargins(0, 0, 0, 0);
  vertexRow->addWidget(MakeButton(kPreviousVertex, 0, text::AlignPreviousVertex, nullptr), 1);
  vertexRow->addWidget(MakeButton(kNextVertex, 0, text::AlignNextVertex, nullptr), 1);
  m_form->AddRow(CLoadStr(text::AlignVertexRow), vertices);
  m_extraOffset = m_form->AddDistance(text::AlignExtraOffsetField);
  m_totalOffset = m_form->AddDistance(text::AlignTotalOffsetField);
  m_verticalOffset = m_form->AddDistance(text::AlignVerticalOffsetField);
  m_stakeElevation = m_form->AddDistance(text::AlignStakeElevationField);

  for (CEditEx* field :
       {m_stationEdit, m_offset, m_extraOffset, m_totalOffset, m_verticalOffset, m_stakeElevation, m_step}) {
    field->Init(edit_mode::Text, this);
    connect(field, &CEditEx::Committed, this, [this, field](const QString& typed) { LeaveField(field, typed); });
  }
  // Only typing in the offset field may change the side; leaving it as shown keeps it.
  connect(m_offset, &QLineEdit::textEdited, this, [this] { m_offsetTyped = true; });

  m_viewRow = new QWidget;
  auto* viewRow = new QHBoxLayout(m_viewRow);
  viewRow->setContentsMargins(0, 0, 0, 0);
  if (QLMView* view = m_map.MapView()) {
    m_view = new CQLMControl(*view);
    m_view->setMinimumHeight(App().GetHiDpi().ScaleY(90));
    connect(m_view, &CQLMControl::MapRequested, this, [this] { OnMap(); });
    viewRow->addWidget(m_view, 1);
  }
  auto* zooms = new QVBoxLayout;
  const std::pair<int, const Text*> zoomButtons[] = {
      {kZoomIn, &text::AlignZoomIn}, {kZoomOut, &text::AlignZoomOut}, {kZoomExtents, &text::AlignZoomExtents}};
  const int zoomIcons[] = {icon::SectionZoomIn.id, icon::SectionZoomOut.id, icon::SectionZoomExtents.id};
  for (int i = 0; i < 3; ++i) {
    CBtn* button = MakeButton(zoomButtons[i].first, zoomIcons[i], *zoomButtons[i].second, nullptr);
    button->Initialize(zoomButtons[i].first, zoomIcons[i], QString(), CBtn::Align::Centred, 16);
    zooms->addWidget(button);
  }
  zooms->addWidget(MakeButton(kMap, icon::ShowMap.id, text::AlignMap, &text::AlignMap));
  viewRow->addLayout(zooms);
  column->addWidget(m_viewRow, 1);

  auto* bottom = new QWidget;
  auto* row = new QHBoxLayout(bottom);
  row->setContentsMargins(App().GetHiDpi().ScaleX(1), 0, App().GetHiDpi().ScaleX(1), App().GetHiDpi().ScaleY(1));
  row->setSpacing(App().GetHiDpi().ScaleX(1));
  m_stakeButton = MakeButton(kStakePoint, icon::StakeTarget.id, text::AlignStakePointTip, &text::AlignStakePoint);
  m_slopeButton = MakeButton(kSlopeStake, icon::StakeTarget.id, text::AlignSlopeStakeTip, &text::AlignSlopeStake);
  m_roadButton = MakeButton(kRoadSettings, icon::Settings.id, text::AlignRoadSettingsTip, &text::AlignRoadSettings);
  m_closeButton = MakeButton(IdCancel, icon::Cancel.id, text::Close, nullptr);
  SetOwnButtons(nullptr, m_closeButton);
  for (CBtn* button : {m_stakeButton, m_slopeButton, m_roadButton, m_closeButton}) {
    button->setMinimumHeight(App().GetHiDpi().ScaleY(32));
    row->addWidget(button);
  }
  body->addWidget(bottom);

  m_stake.side = -1;
  m_stake.vertexIndex = -1;
  PlaceBottomRow();
  RefreshFields();
  UpdateControls();
}

void CAlignStakeDlg::PlaceBottomRow() {
  if (!m_closeButton) return;
  const CHiDpi& dpi = App().GetHiDpi();
  auto* row = qobject_cast<QHBoxLayout*>(m_closeButton->parentWidget()->layout());
  const bool landscape = Landscape();
  m_closeButton->SetCaption(landscape ? CLoadStr(text::Close) : QString());
  m_closeButton->SetAlign(landscape ? CBtn::Align::IconBeside : CBtn::Align::Centred);
  // A quarter of the width each in landscape; in portrait Close keeps 32 pixels and the others share the rest.
  for (CBtn* button : {m_stakeButton, m_slopeButton, m_roadButton}) row->setStretch(row->indexOf(button), 1);
  row->setStretch(row->indexOf(m_closeButton), landscape ? 1 : 0);
  if (landscape) {
    m_closeButton->setMinimumWidth(0);
    m_closeButton->setMaximumWidth(QWIDGETSIZE_MAX);
  } else {
    m_closeButton->setFixedWidth(dpi.ScaleX(kPortraitCloseWidth));
  }
  // The rows keep to 400 pixels, as on the handhelds the screen was made for.
  if (m_form) m_form->parentWidget()->setMaximumWidth(dpi.ScaleX(kWidthCap));
}

void CAlignStakeDlg::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  PlaceBottomRow();
}

void CAlignStakeDlg::showEvent(QShowEvent* event) {
  CKWDialog::showEvent(event);
  PlaceBottomRow();
}

void CAlignStakeDlg::SetAlignment(lx::AlignmentQV* alignment, int reset) {
  m_stake.SetAlignment(alignment, reset, m_host.StationInterval());
  if (!alignment) return;
  SetTitle(CLoadStr(text::AlignStakeTitle) + alignment->getName());
  QString source;
  switch (m_stake.Mode()) {
    case AlignDesignMode::CrossSection:
      source = CLoadStr(text::AlignSourceSections) + alignment->roadXsectName;
      break;
    case AlignDesignMode::Grade:
      source = CLoadStr(text::AlignSourceTemplate) + alignment->roadTemplateName;
      break;
    case AlignDesignMode::Surface:
      if (alignment->roadSurface) {
        source = CLoadStr(text::AlignSourceSurface) + alignment->roadSurface->getName();
        m_host.SetCurrentSurface(alignment->roadSurface);
      }
      break;
    case AlignDesignMode::Profile:
      break;
  }
  if (m_source) m_source->setText(source);
  if (m_stationList) {
    m_stationList->clear();
    for (const auto& [station, surface] : m_stake.StationList()) {
      (void)surface;
      m_stationList->addItem(m_units.FormatDistance(station, DistanceFormat{1}));
    }
    m_stationList->setCurrentIndex(m_stake.ListEntry());
  }
  // Surface mode had no section to select: the design point is computed once the surface is current.
  if (m_stake.Mode() == AlignDesignMode::Surface) m_stake.ComputeDesignPoint();
  UpdateControls();
  RefreshFields();
  Redraw(0);
}

void CAlignStakeDlg::ForgetAlignment(const lx::AlignmentQV* alignment) {
  if (!alignment || alignment != m_stake.Alignment()) return;
  ClearStakeMarkers();
  m_stake.Forget(alignment);
  HideModeless();
}

void CAlignStakeDlg::SelectSection() {
  m_stake.SelectSection();
  Redraw(0);
  RefreshFields();
}

void CAlignStakeDlg::ComputeDesignPoint() {
  m_stake.ComputeDesignPoint();
  RefreshFields();
}

bool CAlignStakeDlg::ReadFields() {
  if (!m_offset) return true;
  // An empty field is none: 0, or no elevation for the stake elevation. A field whose text does not read
  // takes the focus back, and nothing of the staking changes.
  const auto read = [this](CEditEx* field, double& into, double empty, bool arithmetic) {
    if (field->text().trimmed().isEmpty()) {
      into = empty;
      return true;
    }
    const auto value = m_units.ParseDistance(field->text(), 0, 0, true, nullptr, true, arithmetic);
    if (!value) {
      field->Refuse();
      return false;
    }
    into = *value;
    return true;
  };
  AlignStakeFields fields;
  if (!read(m_stakeElevation, fields.stakeElevation, kUndefined, true) || !read(m_step, fields.stepInterval, 0, true) ||
      !read(m_offset, fields.offset, 0, true) || !read(m_totalOffset, fields.totalOffset, 0, true) ||
      !read(m_extraOffset, fields.extraOffset, 0, true) || !read(m_verticalOffset, fields.verticalOffset, 0, true))
    return false;
  if (m_stake.Mode() != AlignDesignMode::CrossSection && !read(m_stationEdit, fields.station, 0, false)) return false;
  m_stake.ReadFields(fields);
  return true;
}

void CAlignStakeDlg::RefreshFields() {
  if (!m_offset) return;
  const auto distance = [this](double value) { return IsDefined(value) ? m_units.FormatDistance(value) : QString(); };
  m_totalOffset->SetText(distance(m_stake.totalOffset));
  m_offset->SetText(distance(m_stake.offset));
  m_stakeElevation->SetText(distance(m_stake.stakeElevation));
  m_step->SetText(distance(m_stake.stepInterval));
  m_extraOffset->SetText(distance(m_stake.extraOffset));
  m_verticalOffset->SetText(distance(m_stake.verticalOffset));
  const QString station = m_units.FormatDistance(m_stake.station, DistanceFormat{1});
  m_stationEdit->SetText(station);
  if (m_stake.ListEntry() >= 0 && m_stationList->currentIndex() != m_stake.ListEntry())
    m_stationList->setCurrentIndex(m_stake.ListEntry());
  m_side->SetText(CLoadStr(m_stake.offset == 0 ? text::AlignSideCentre
                           : m_stake.side > 0  ? text::AlignSideRight
                                               : text::AlignSideLeft));
  m_offsetTyped = false;
}

void CAlignStakeDlg::LeaveField(CEditEx* field, const QString& typed) {
  (void)typed;
  const bool offsetTyped = m_offsetTyped;
  if (!ReadFields()) return;
  // The fields have read: the offset as typed is the one just taken.
  const double typedOffset = m_stake.offset;
  if (field == m_offset) {
    m_stake.LeaveOffset(offsetTyped, typedOffset);
  } else if (field == m_totalOffset) {
    m_stake.LeaveTotalOffset();
  } else if (field == m_stakeElevation) {
    m_stake.LeaveStakeElevation();
  } else if (field == m_verticalOffset) {
    m_stake.LeaveVerticalOffset();
  } else if (field == m_extraOffset) {
    m_stake.LeaveExtraOffset();
  } else if (field == m_step) {
    if (m_stake.StepIntervalChanged(m_host.StationInterval())) m_host.SetStationInterval(m_stake.stepInterval);
    m_stake.ComputeDesignPoint();
    UpdateControls();
  } else if (field == m_stationEdit) {
    m_stake.LeaveStation();
  }
  RefreshFields();
  Redraw(0);
}

void CAlignStakeDlg::UpdateControls() {
  if (!m_offset) return;
  const bool shown = IsSectionShown();
  for (int id : {kZoomIn, kZoomOut, kZoomExtents, kMap})
    if (CBtn* button = Button(id)) button->setVisible(shown);
  m_viewRow->setVisible(shown);
  const bool xsect = m_stake.Mode() == AlignDesignMode::CrossSection;
  m_form->SetRowVisible(m_stationList, xsect);
  m_form->SetRowVisible(m_stationEdit, !xsect);
  m_step->setEnabled(!xsect);
  if (QLabel* label = m_form->LabelFor(m_step->parentWidget())) label->setEnabled(!xsect);
  const bool vertices = m_stake.Mode() != AlignDesignMode::Surface;
  Button(kNextVertex)->setEnabled(vertices);
  Button(kPreviousVertex)->setEnabled(vertices);
  const bool step = m_stake.CanStepStation();
  Button(kPreviousStation)->setEnabled(step);
  Button(kNextStation)->setEnabled(step);
  m_roadButton->setEnabled(m_host.CanShowRoadSettings());
  m_side->setReadOnly(true);
}

// ---- Staking ----

bool CAlignStakeDlg::CanStake(bool slope) {
  const Text* why = nullptr;
  const Pnt& point = slope ? m_stake.hingePoint : m_stake.stakePoint;
  if (!m_stake.Alignment() || !m_stake.IsStationOnAlignment())
    why = &text::AlignOffStation;
  else if (slope && (!IsDefined(point.northing) || !IsDefined(point.easting) || !IsDefined(point.elevation)))
    why = &text::AlignNoHinge;
  else if (!slope && (!IsDefined(point.northing) || !IsDefined(point.easting) || !IsDefined(point.elevation)))
    why = &text::AlignNoDesignElevation;
  if (!why) return true;
  CPrompt prompt(CLoadStr(text::StakingAlignment), 1, this);
  prompt.ShowMessage(CLoadStr(*why));
  return false;
}

void CAlignStakeDlg::OnStakePoint() {
  m_host.LeaveForStaking();
  if (!m_host.EnsureInstrument() || !m_host.EnsureSetup()) {
    HideModeless();
    return;
  }
  m_stake.ComputeDesignPoint();
  if (!ReadFields()) return;
  m_stake.ComputeDesignPoint();
  RefreshFields();
  // A point that can't be computed is never handed on: the crew is told why and stays here.
  if (!CanStake(false)) {
    ShowModeless();
    return;
  }
  HideModeless();
  m_stake.PrepareStakePoint();
  m_host.StakeStation(m_stake.stakePoint, *m_stake.Alignment(), m_stake.station, m_stake.side * m_stake.totalOffset,
                      m_stake.hingePoint);
}

void CAlignStakeDlg::OnSlopeStake() {
  m_host.LeaveForStaking();
  if (!m_host.EnsureSetup()) {
    HideModeless();
    return;
  }
  if (!ReadFields()) return;
  m_stake.PrepareSlopeStake();
  RefreshFields();
  if (!CanStake(true)) {
    // Nothing is started: the slope-stake flag goes back.
    if (m_stake.Alignment()) m_stake.Alignment()->slopeStake = 0;
    ShowModeless();
    return;
  }
  HideModeless();
  m_host.StakeStation(m_stake.stakePoint, *m_stake.Alignment(), m_stake.station, m_stake.side * m_stake.totalOffset,
                      m_stake.hingePoint);
}

void CAlignStakeDlg::OnRoadSettings() {
  if (!m_stake.Alignment() || !m_host.CanShowRoadSettings()) return;
  HideModeless();
  m_host.ShowRoadSettings(*m_stake.Alignment());
}

void CAlignStakeDlg::OnMap() {
  HideModeless();
  m_map.ShowMapViewBar(*this);
}

void CAlignStakeDlg::OnPreviousStation() {
  if (!ReadFields()) return;
  m_stake.PreviousStation();
  RefreshFields();
  Redraw(0);
}

void CAlignStakeDlg::OnNextStation() {
  if (!ReadFields()) return;
  m_stake.NextStation();
  RefreshFields();
  Redraw(0);
}

void CAlignStakeDlg::OnNextVertex() {
  if (!ReadFields()) return;
  m_stake.NextVertex();
  RefreshFields();
  Redraw(0);
}

void CAlignStakeDlg::OnPreviousVertex() {
  if (!ReadFields()) return;
  m_stake.PreviousVertex();
  RefreshFields();
  Redraw(0);
}

void CAlignStakeDlg::OnCancel() {
  ClearStakeMarkers();
  HideModeless();
}

// ---- The section view and the map marks ----

void CAlignStakeDlg::OnZoomIn() {
  if (!m_view || m_view->GetKey() == 0) return;
  scene::Scene& s = m_view->View().GetScene();
  scene::Camera camera = scene::CameraAt(s, m_view->GetKey());
  scene::Zoom(camera, kZoomInFactor);
  s.EditAttributes(m_view->GetKey()).camera = camera;
  m_zoomed = true;
  m_view->Redraw();
}

void CAlignStakeDlg::OnZoomOut() {
  if (!m_view || m_view->GetKey() == 0) return;
  scene::Scene& s = m_view->View().GetScene();
  scene::Camera camera = scene::CameraAt(s, m_view->GetKey());
  scene::Zoom(camera, kZoomOutFactor);
  s.EditAttributes(m_view->GetKey()).camera = camera;
  m_zoomed = true;
  m_view->Redraw();
}

void CAlignStakeDlg::OnZoomExtents() {
  m_zoomed = false;
  Redraw(1);
}

void CAlignStakeDlg::ClearStakeMarkers() {
  QLMView* view = m_map.MapView();
  if (!view) return;
  QLMModel& model = view->Model();
  for (int layer : {0, 1, 2, 3, kMarkerLayer}) model.ClearBitmapMarkers(layer);
  for (int group : {1, kStakeLineGroup, kSectionLineGroup}) model.ClearConstructionLines(group);
  view->Update();
}

void CAlignStakeDlg::Redraw(int fit) {
  if (m_view && m_view->GetKey() != 0) DrawSection(fit);
  QLMView* view = m_map.MapView();
  if (!view || !m_stake.Alignment()) return;
  QLMModel& model = view->Model();
  model.ClearConstructionLines(kSectionLineGroup);
  model.ClearConstructionLines(kStakeLineGroup);
  if (const std::optional<std::pair<Pnt, Pnt>> line = m_stake.SectionLine())
    model.DrawConstructionLine(&line->first, &line->second, kConstructionColour, kConstructionType, kSectionLineGroup);
  model.ClearBitmapMarkers(kMarkerLayer);
  const int marker = m_host.LegacyBitmaps() ? 3176 : 1443;
  const std::optional<Pnt> centre = m_stake.PointAt(0);
  if (centre) model.InsertBitmapMarker(&*centre, marker, kMarkerLayer, 0, nullptr, 1);
  if (const std::optional<Pnt> staked = m_stake.PointAt(m_stake.side * m_stake.totalOffset)) {
    model.InsertBitmapMarker(&*staked, marker, kMarkerLayer, 0, nullptr, 1);
    if (centre) model.DrawConstructionLine(&*centre, &*staked, kConstructionColour, kConstructionType, kStakeLineGroup);
  }
  view->Update();
}

void CAlignStakeDlg::DrawSection(int fit) {
  if (!m_view || m_view->GetKey() == 0 || !IsSectionShown()) return;
  QLMView& view = m_view->View();
  scene::Scene& s = view.GetScene();
  if (s.OpenByKey(m_view->GetKey()) == scene::kFailed) return;
  const auto flush = [&s](const QString& name) {
    s.OpenSubsegment(name);
    s.Flush(s.Current(), scene::Filter::Parse(QStringLiteral("everything")));
  };

  flush(QStringLiteral("section"));
  s.SetColour(QStringLiteral("markers=blue,lines=blue"));
  s.SetMarkerSymbol(QStringLiteral("(*)"));
  s.SetMarkerSize(1.0);
  AlignSectionRanges ranges = m_stake.SectionRanges();
  if (const lx::CrossSectSurfQV* section = m_stake.SectionSurface()) {
    section->DrawSection(view.Model(), 1.0, m_host.LegacyBitmaps());
  } else if (const std::optional<AlignStake::SurfaceSection> sampled = m_stake.SampleSurface()) {
    std::vector<scene::Vec3> points;
    for (const auto& [offset, z] : sampled->samples) points.push_back({offset, z, 0});
    if (points.size() >= 2) s.InsertPolyline(points);
  }
  s.Close();
  ranges = CompleteAlignSectionRanges(ranges);
  const double dz = ranges.elevationMax - ranges.elevationMin;

  flush(QStringLiteral("cl"));
  s.SetColour(QStringLiteral("line=black"));
  InsertPreviewLine(s, 0, ranges.elevationMin - kCentreLineReach * dz, 0, ranges.elevationMax + kCentreLineReach * dz);
  s.Close();

  // The current point: the base offset at the design elevation.
  flush(QStringLiteral("current"));
  const double signedOffset = m_stake.side * m_stake.offset;
  if (IsDefined(m_stake.designElevation)) {
    const int bitmap = m_host.LegacyBitmaps() ? 3177 : 1445;
    Pnt current;
    current.easting = signedOffset;
    current.northing = m_stake.designElevation;
    current.elevation = 0;
    if (view.Model().LoadMarkerImage(bitmap, nullptr)) {
      view.Model().InsertImageMarker(&current, bitmap, 0);
    } else {
      s.SetMarkerSymbol(QStringLiteral("(*)"));
      s.SetColour(QStringLiteral("markers=black"));
      s.SetMarkerSize(3.0);
      s.InsertMarker(scene::Vec3{signedOffset, m_stake.designElevation, 0});
    }
  }
  s.Close();

  // The offset marker, emptied at every drawing so that it goes once both offsets are back to 0.
  flush(QStringLiteral("offset"));
  if ((m_stake.extraOffset != 0 || m_stake.verticalOffset != 0) && IsDefined(m_stake.stakeElevation)) {
    s.SetMarkerSymbol(QStringLiteral("()"));
    s.SetMarkerSize(3.0);
    s.SetColour(QStringLiteral("markers=red"));
    s.InsertMarker(scene::Vec3{m_stake.side * m_stake.totalOffset, m_stake.stakeElevation, 0});
  }
  s.Close();
  s.Close();

  if (fit == 1 || !g_sectionFitted || !m_zoomed) {
    m_view->FitCameraToBox(ranges.offsetMin, ranges.offsetMax, ranges.elevationMin - 0.1 * std::abs(dz),
                           ranges.elevationMax + 0.1 * std::abs(dz), kFitMargin, 0);
    g_sectionFitted = true;
  }
  if (m_zoomed && IsDefined(m_stake.designElevation)) m_view->LookAt(signedOffset, m_stake.designElevation);
  view.RedrawEverything(m_view->GetKey());
  m_view->Redraw();
}
