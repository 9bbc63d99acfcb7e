#include "roads/ui/road_dialogs.h"

#include "roads/ui/road_host.h"
#include "roads/ui/road_texts.h"

#include "map/ui/preview_control.h"
#include "map/view.h"
#include "platform/base/format.h"
#include "platform/base/undefined.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "roads/alignment_drawing.h"
#include "ui/combo.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/static_text.h"
#include "units/survey_utility.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QMenu>

namespace {

constexpr int kPromptKind = 4;
constexpr int kMenuIcon = 723;
constexpr int kStakeIcon = 637;
constexpr int kStakeDisabledIcon = 3103;
constexpr int kGroupCollapsedIcon = 61130;
constexpr int kGroupExpandedIcon = 61131;
constexpr int kAlignmentIcon = 387;
const QColor kGroupShade(234, 234, 234);

bool IsGeometryElement(const lx::CoordGeomType& element) {
  return element.kind() == lx::ElementKind::Line || element.kind() == lx::ElementKind::Curve ||
         element.kind() == lx::ElementKind::Spiral;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// CAlignSettings

CAlignSettings::CAlignSettings(IRoadHost& host, std::function<bool()> returnToList, QWidget* parent)
    : CKWDialog(parent), m_host(host), m_returnToList(std::move(returnToList)) {
  SetTitle(CLoadStr(text::RoadSettingsTitle));
  SetHelpTopic(QStringLiteral("road_settings.htm"));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetExtraButton(CLoadStr(text::RoadStake), kStakeIcon, kStakeDisabledIcon);
}

CAlignSettings::~CAlignSettings() = default;

CBtn* CAlignSettings::MenuButton(int id, const Text& caption, std::vector<std::pair<int, const Text*>> items) {
  auto* button = new CBtn(Body());
  button->Initialize(id, kMenuIcon, CLoadStr(caption));
  auto* menu = new QMenu(this);
  for (const auto& [command, label] : items)
    m_actions[command] = menu->addAction(CLoadStr(*label), this, [this, command = command] { OnCommand(command); });
  connect(button, &CBtn::Command, this, [button, menu](int) { menu->popup(button->mapToGlobal(QPoint(0, 0))); });
  m_menus[id] = button;
  return button;
}

void CAlignSettings::OnInitDialog() {
  CForm* form = AddForm();
  CSurveyUtility& units = m_host.Units();
  m_startStation = form->AddDistance(text::RoadStartStation);
  // The coordinate rows carry the names of the axes in the display order.
  m_startFirst = form->AddText(units.GetCoordinateLabel(0, 1, false, -1));
  m_startSecond = form->AddText(units.GetCoordinateLabel(1, 1, false, -1));
  m_startName = form->AddPointName(text::RoadStartName);
  m_pickStart = new CBtn(this);
  m_pickStart->Initialize(kPickStart, icon::PickPoint.id, CLoadStr(text::RoadPickStartCaption));
  m_pickStart->setToolTip(CLoadStr(text::RoadPickStart));
  m_length = form->AddValue(text::RoadLength);
  // A list of the road's parts, named for the screen reader by its label.
  const auto addList = [this, form](const Text& label) {
    auto* list = new CComboEx(this);
    list->setAccessibleName(CLoadStr(label));
    form->AddRow(CLoadStr(label), list);
    return list;
  };
  m_profiles = addList(text::RoadProfileList);
  m_useXsect = form->AddCheck(text::RoadUseXsect);
  m_xsects = addList(text::RoadXsectList);
  m_useTemplate = form->AddCheck(text::RoadUseTemplate);
  m_templates = addList(text::RoadTemplateList);
  m_useSurface = form->AddCheck(text::RoadUseSurface);
  m_surfaces = addList(text::RoadSurfaceList);

  auto* menus = new QWidget(this);
  auto* grid = new QGridLayout(menus);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->addWidget(MenuButton(kMenuEdit, text::RoadMenuEdit,
                             {{kEditAlignment, &text::RoadEditAlignment},
                              {kEditProfile, &text::RoadEditProfile},
                              {kEditTemplate, &text::RoadEditTemplate}}),
                  0, 0);
  grid->addWidget(MenuButton(kMenuProfile, text::RoadMenuProfile, {{kNewProfile, &text::RoadNewProfile}}), 0, 1);
  grid->addWidget(MenuButton(kMenuTemplate, text::RoadMenuTemplate, {{kNewTemplate, &text::RoadNewTemplate}}), 1, 0);
  grid->addWidget(MenuButton(kMenuSurface, text::RoadMenuSurface, {{kSurfaceManager, &text::RoadSurfaceManager}}), 1,
                  1);
  grid->addWidget(MenuButton(kMenuOptions, text::RoadMenuOptions, {{kRoadOptions, &text::RoadOptions}}), 2, 0);
  grid->addWidget(m_pickStart, 2, 1);
  form->AddRow(QString(), menus);

  connect(m_startStation, &CEditEx::Committed, this, &CAlignSettings::OnStartStation);
  connect(m_startFirst, &CEditEx::Committed, this, [this](const QString& text) { OnStartCoordinate(0, text); });
  connect(m_startSecond, &CEditEx::Committed, this, [this](const QString& text) { OnStartCoordinate(1, text); });
  connect(m_startName, &CEditEx::Committed, this, &CAlignSettings::OnStartName);
  connect(m_pickStart, &CBtn::Command, this, [this](int id) { OnCommand(id); });
  connect(m_profiles, &CComboEx::SelectionChanged, this, &CAlignSettings::TakeProfile);
  connect(m_templates, &CComboEx::SelectionChanged, this, &CAlignSettings::TakeTemplate);
  connect(m_xsects, &CComboEx::SelectionChanged, this, &CAlignSettings::TakeXsect);
  connect(m_useXsect, &QCheckBox::clicked, this, [this] { OnCommand(kUseXsect); });
  connect(m_useTemplate, &QCheckBox::clicked, this, [this] { OnCommand(kUseTemplate); });
  connect(m_useSurface, &QCheckBox::clicked, this, [this] { OnCommand(kUseSurface); });
  if (m_road) RefreshRoad(false, false);
}

void CAlignSettings::SetRoad(lx::AlignmentQV* alignment, const QString& path) {
  if (!alignment) return;
  if (alignment != m_road && m_useXsect) {
    m_useXsect->setChecked(false);
    m_useTemplate->setChecked(false);
    m_useSurface->setChecked(false);
  }
  m_road = alignment;
  m_path = path;
  m_xsectsExist = m_templatesExist = false;
  SetTitle(CLoadStr(text::RoadTitlePrefix) + alignment->getName());
  if (m_profiles) RefreshRoad(false, false);
}

void CAlignSettings::Forget(const lx::AlignmentQV* alignment) {
  if (alignment != m_road) return;
  m_road = nullptr;
  if (m_editor && m_editor->Edit().Alignment() == alignment) m_editor->Edit().Drop();
}

CAlignEditor& CAlignSettings::GetAlignEditor() {
  if (!m_editor) m_editor = std::make_unique<CAlignEditor>(m_host, parentWidget());
  return *m_editor;
}

void CAlignSettings::RefreshRoad(bool accepted, bool fromTemplate) {
  if (!m_road || !m_profiles) return;
  lx::AlignmentQV& road = *m_road;
  m_northing = m_easting = kUndefined;
  m_station = m_roadLength = 0;
  QString name;
  if (road.hasValue_StaStart())
    m_station = road.getStaStart();
  else
    road.setStaStart(0.0);
  if (road.hasValue_Length())
    m_roadLength = road.getLength();
  else
    road.setLength(0.0);

  lx::Start* start = road.getStart();
  if (!start) {
    auto made = std::make_unique<lx::Start>(&road);
    const lx::CoordGeomQV* geometry = road.FirstCoordGeom();
    const lx::CoordGeomType* first = geometry ? geometry->GeomList().GetHead() : nullptr;
    if (first && IsGeometryElement(*first) && first->getStart()) {
      const Pnt at = first->PositionOf(first->getStart());
      if (at.IsDefined()) made->setCoordinates(at.northing, at.easting, kUndefined);
    }
    road.setStart(std::move(made));
  } else if (start->HasPlanPosition()) {
    m_northing = start->getNorthing();
    m_easting = start->getEasting();
    if (start->hasValue_PntRef()) name = start->getPntRef();
  } else if (start->hasValue_PntRef()) {
    name = start->getPntRef();
    const std::optional<Pnt> point = name.isEmpty() ? std::nullopt : m_host.FindStoredPoint(name);
    if (point) {
      m_northing = point->northing;
      m_easting = point->easting;
      start->setCoordinates(point->northing, point->easting, start->getElevation());
    } else {
      start->setCoordinates(kUndefined, kUndefined, start->getElevation());
      start->resetValue_PntRef();
      name.clear();
    }
  }
  m_startName->SetText(name);

  FillLists();
  const roads::RoadSource source =
      roads::SourceAfterRefresh(Source(), accepted, fromTemplate, m_templates->currentText(), m_xsects->currentText());
  if (accepted) (void)Save();  // not saved, the settings stay modified and OK saves again
  if (source != Source()) ChooseSource(source);
  RefreshTexts();
  if (m_host.MachineType() == 1947) DrawRoad();
}

void CAlignSettings::FillLists() {
  lx::AlignmentQV& road = *m_road;
  m_profiles->clear();
  for (const auto& entry : roads::ProfileEntries(road, CLoadStr(text::RoadProfileUnnamed)))
    m_profiles->AddItem(entry.label, reinterpret_cast<std::intptr_t>(entry.element));
  m_profiles->setCurrentIndex(m_profiles->findData(
      QVariant::fromValue<qlonglong>(static_cast<qlonglong>(reinterpret_cast<std::intptr_t>(road.roadProfile)))));

  m_templates->clear();
  const auto templates = roads::TemplateEntries(m_host.Document(), road, CLoadStr(text::RoadTemplateUnnamed));
  m_templatesExist = !templates.empty();
  for (const auto& entry : templates) m_templates->AddItem(entry.label, reinterpret_cast<std::intptr_t>(entry.element));
  m_templates->setCurrentIndex(m_templates->findData(
      QVariant::fromValue<qlonglong>(static_cast<qlonglong>(reinterpret_cast<std::intptr_t>(road.roadTemplate)))));

  m_xsects->clear();
  const QStringList labels = roads::CrossSectionLabels(road);
  m_xsectsExist = !labels.isEmpty();
  for (const QString& label : labels) m_xsects->AddItem(label, 0);
  m_xsects->setCurrentIndex(m_xsects->findText(road.roadXsectName));

  m_surfaces->clear();
  m_host.FillSurfaceList(*m_surfaces);
  m_surfaces->setEnabled(m_surfaces->count() > 0);
}

roads::RoadSource CAlignSettings::Source() const {
  if (m_useXsect->isChecked()) return roads::RoadSource::CrossSections;
  if (m_useTemplate->isChecked()) return roads::RoadSource::Template;
  if (m_useSurface->isChecked()) return roads::RoadSource::Surface;
  return roads::RoadSource::ProfileOnly;
}

void CAlignSettings::ChooseSource(roads::RoadSource source) {
  m_useXsect->setChecked(source == roads::RoadSource::CrossSections);
  m_useTemplate->setChecked(source == roads::RoadSource::Template);
  m_useSurface->setChecked(source == roads::RoadSource::Surface);
  if (source == roads::RoadSource::CrossSections || source == roads::RoadSource::Template) {
    m_road->roadUseXsect = source == roads::RoadSource::CrossSections ? 1 : 0;
    m_road->roadUseTemplate = source == roads::RoadSource::Template ? 1 : 0;
  }
}

void CAlignSettings::RefreshTexts() {
  CSurveyUtility& units = m_host.Units();
  m_shownStation = units.FormatDistance(m_station, {1});
  m_startStation->SetText(m_shownStation);
  m_length->setText(units.FormatDistance(m_roadLength));
  units.SetCoordinateValues(m_northing, m_easting, kUndefined);
  m_shownFirst = IsDefined(m_northing) ? units.FormatCoordinate(0, 0, 0, -1) : QString();
  m_shownSecond = IsDefined(m_easting) ? units.FormatCoordinate(1, 0, 0, -1) : QString();
  m_startFirst->SetText(m_shownFirst);
  m_startSecond->SetText(m_shownSecond);
  UpdateControls();
}

void CAlignSettings::UpdateControls() {
  if (!m_road || !m_profiles) return;
  const bool definedStart = m_road->HasResolvableStart() == 1;
  m_menus[kMenuEdit]->setEnabled(definedStart);
  m_actions[kEditProfile]->setEnabled(m_road->roadProfile && m_host.HasProfileEditor());
  m_actions[kEditTemplate]->setEnabled(m_road->roadTemplate && m_host.HasTemplateTool());
  m_actions[kNewProfile]->setEnabled(m_host.HasProfileEditor());
  m_actions[kNewTemplate]->setEnabled(m_host.HasTemplateTool());
  m_actions[kSurfaceManager]->setEnabled(m_host.HasSurfaceManager());
  m_actions[kRoadOptions]->setEnabled(m_host.HasRoadOptions());
  m_useTemplate->setEnabled(m_templatesExist);
  m_useXsect->setEnabled(m_xsectsExist);
  m_useSurface->setEnabled(true);
  m_profiles->setEnabled(!m_useXsect->isChecked() && !m_useSurface->isChecked() && m_profiles->count() > 0);
  m_templates->setEnabled(m_templatesExist && m_useTemplate->isChecked());
  m_xsects->setEnabled(m_xsectsExist && m_useXsect->isChecked());
  m_surfaces->setEnabled(m_useSurface->isChecked() && m_surfaces->count() > 0);
  if (CBtn* stake = ExtraButton())
    stake->setEnabled(m_host.HasAlignmentStaking() && m_roadLength > 0 &&
                      !(m_useXsect->isChecked() && m_road->roadXsectName.isEmpty()));
}

void CAlignSettings::TakeProfile(int index) {
  if (!m_road || index < 0 || m_profiles->itemText(index).isEmpty()) return;
  m_road->roadProfileName = m_profiles->itemText(index);
  m_road->roadProfile = reinterpret_cast<lx::ProfAlignQV*>(m_profiles->itemData(index).toLongLong());
  UpdateControls();
}

void CAlignSettings::TakeTemplate(int index) {
  if (!m_road || index < 0 || m_templates->itemText(index).isEmpty()) return;
  m_road->roadTemplateName = m_templates->itemText(index);
  m_road->roadTemplate = reinterpret_cast<lx::GradeSurfaceQV*>(m_templates->itemData(index).toLongLong());
  m_road->roadUseTemplate = 1;
  UpdateControls();
}

void CAlignSettings::TakeXsect(int index) {
  if (!m_road || index < 0 || m_xsects->itemText(index).isEmpty()) return;
  m_road->roadXsectName = m_xsects->itemText(index);
  m_road->roadUseXsect = 1;
  UpdateControls();
}

void CAlignSettings::OnStartStation(const QString& text) {
  if (!m_road) return;
  // An unchanged or empty text leaves the start station as it was; a text that does not read stays in the field.
  if (text == m_shownStation || text.trimmed().isEmpty()) return RefreshTexts();
  const auto typed = m_host.Units().ParseDistance(text, 0, 0, true, nullptr, true, false);
  if (!typed || !IsDefined(*typed)) return m_startStation->Refuse();
  const double station = *typed;
  m_station = station;
  m_road->setStaStart(station);
  m_modified = true;
  RefreshTexts();
}

void CAlignSettings::OnStartCoordinate(int axis, const QString& text) {
  if (!m_road) return;
  if (text == (axis == 0 ? m_shownFirst : m_shownSecond) || text.trimmed().isEmpty()) return RefreshTexts();
  const auto typed = m_host.Units().ParseDistance(text, 0, 0, true, nullptr, true, true);
  if (!typed || !IsDefined(*typed)) return (axis == 0 ? m_startFirst : m_startSecond)->Refuse();
  const double value = *typed;
  lx::Start* start = m_road->getStart();
  double northing = start && IsDefined(start->getNorthing()) ? start->getNorthing() : m_northing;
  double easting = start && IsDefined(start->getEasting()) ? start->getEasting() : m_easting;
  if (axis == 0)
    m_host.Units().AssignFirstAxis(value, nullptr, &northing, &easting);
  else
    m_host.Units().AssignSecondAxis(value, nullptr, &northing, &easting);
  m_northing = northing;
  m_easting = easting;
  if (start) {
    if (start->getNorthing() != northing || start->getEasting() != easting) {
      start->resetValue_PntRef();
      m_startName->SetText(QString());
    }
    start->setCoordinates(northing, easting, start->getElevation());
  }
  m_modified = true;
  RefreshTexts();
}

void CAlignSettings::OnStartName(const QString& text) {
  if (!m_road) return;
  lx::Start* start = m_road->getStart();
  const QString name = text.trimmed();
  if (!start || name != start->getPntRef()) m_modified = true;
  const std::optional<Pnt> point = name.isEmpty() ? std::nullopt : m_host.FindStoredPoint(name);
  if (point) {
    m_northing = point->northing;
    m_easting = point->easting;
    if (!start) {
      m_road->setStart(std::make_unique<lx::Start>(m_road));
      start = m_road->getStart();
    }
    start->setPntRef(name);
    start->setCoordinates(point->northing, point->easting, start->getElevation());
  } else {
    if (start) start->resetValue_PntRef();
    m_startName->SetText(QString());
  }
  RefreshTexts();
}

void CAlignSettings::OnCommand(int id) {
  if (!m_road) return;
  switch (id) {
    case kUseXsect:
      m_useSurface->setChecked(false);
      m_useTemplate->setChecked(false);
      TakeXsect(m_xsects->currentIndex());
      break;
    case kUseTemplate:
      m_useXsect->setChecked(false);
      m_useSurface->setChecked(false);
      TakeTemplate(m_templates->currentIndex());
      break;
    case kUseSurface:
      m_useXsect->setChecked(false);
      m_useTemplate->setChecked(false);
      break;
    case kPickStart:
      m_host.StartPointPick(
          CLoadStr(text::RoadStartPickPrompt),
          [this](const Pnt& point) {
            m_host.EndPointPick();
            m_startName->SetText(point.name);
            OnStartName(point.name);
            ShowModeless(true);
          },
          [this] { ShowModeless(true); });
      HideModeless();
      return;
    case kEditAlignment: {
      if (m_road->HasResolvableStart() != 1) return;
      CAlignEditor& editor = GetAlignEditor();
      HideModeless();
      editor.ShowModeless(true);
      editor.Open(*m_road, [this](bool accepted) {
        RefreshRoad(accepted, false);
        ShowModeless(true);
      });
      return;
    }
    case kEditProfile:
      EditProfile();
      return;
    case kEditTemplate:
      EditTemplate();
      return;
    case kNewProfile:
      NewProfile();
      return;
    case kNewTemplate:
      NewTemplate();
      return;
    case kSurfaceManager:
      if (m_host.HasSurfaceManager()) m_host.ShowSurfaceManager(*m_surfaces);
      return;
    case kRoadOptions:
      if (m_host.HasRoadOptions()) m_host.ShowRoadOptions();
      return;
    default:
      return;
  }
  UpdateControls();
}

void CAlignSettings::EditProfile() {
  if (!m_road || !m_road->roadProfile || !m_host.HasProfileEditor()) return;
  HideModeless();
  m_host.EditProfile(*m_road, *m_road->roadProfile, [this](bool accepted) {
    RefreshRoad(accepted, false);
    ShowModeless(true);
  });
}

void CAlignSettings::EditTemplate() {
  if (!m_road || !m_road->roadTemplate || !m_host.HasTemplateTool()) return;
  HideModeless();
  m_host.EditTemplate(*m_road, [this](bool accepted) {
    RefreshRoad(accepted, true);
    ShowModeless(true);
  });
}

void CAlignSettings::NewProfile() {
  const QString proposed = QSprintf(text::RoadNewProfileName, m_profiles->count() + 1);
  CPrompt prompt(CLoadStr(text::RoadNewProfileTitle), kPromptKind, this);
  if (prompt.InputText(CLoadStr(text::RoadNewProfileMessage), proposed) != IdOk) return;
  const QString name = prompt.GetInputText();
  if (!roads::NewProfile(*m_road, name)) {
    CPrompt taken(CLoadStr(text::RoadNewProfileTitle), kPromptKind, this);
    taken.ShowMessage(QSprintf(text::RoadProfileTaken, name));
    return;
  }
  m_modified = true;
  FillLists();
  UpdateControls();
  EditProfile();
}

void CAlignSettings::NewTemplate() {
  const QString proposed = roads::FreeTemplateName(m_host.Document(), CLoadStr(text::RoadNewTemplateName));
  CPrompt prompt(CLoadStr(text::RoadNewTemplateTitle), kPromptKind, this);
  if (prompt.InputText(CLoadStr(text::RoadNewTemplateMessage), proposed) != IdOk) return;
  const QString name = prompt.GetInputText();
  if (!roads::NewTemplate(m_host.Document(), *m_road, name)) {
    CPrompt taken(CLoadStr(text::RoadTemplateTakenTitle), kPromptKind, this);
    taken.ShowMessage(QSprintf(QStringLiteral("%s %s."), CLoadStr(text::RoadTemplateTaken), name));
    return;
  }
  m_modified = true;
  m_templatesExist = true;
  FillLists();
  UpdateControls();
  EditTemplate();
}

void CAlignSettings::Stake() {
  if (!m_road || !m_host.HasAlignmentStaking()) return;
  if (m_useSurface->isChecked()) {
    auto* surface = reinterpret_cast<lx::SurfaceQV*>(m_surfaces->GetSelectedData());
    if (m_surfaces->currentIndex() >= 0 && surface) {
      m_host.SetActiveSurface(surface);
      m_road->roadSurface = surface;
    } else {
      m_useSurface->setChecked(false);
    }
  }
  m_road->roadUseXsect = m_useXsect->isChecked() ? 1 : 0;
  m_road->roadUseSurface = m_useSurface->isChecked() ? 1 : 0;
  m_road->roadUseTemplate = m_useTemplate->isChecked() ? 1 : 0;
  if (!m_host.CanStakeAlignment(*m_road)) return;
  HideModeless();
  m_host.StakeAlignment(*m_road);
}

bool CAlignSettings::Save() {
  // A save that failed was told by the writer; one whose file chooser was cancelled needs no word. Either
  // way the settings stay modified.
  if (!m_host.SaveDocument()) return false;
  m_modified = false;
  return true;
}

void CAlignSettings::DrawRoad() {
  QLMView* view = m_host.MapView();
  if (!view || !m_road) return;
  QLMModel& model = view->Model();
  const bool drawn = roads::DrawAlignmentWorkArea(model, [&](scene::Scene& s) {
    s.SetColourByIndex(QStringLiteral("geometry"), 5);
    m_road->DrawGeometry(model, m_host.ViewResolution());
  });
  if (drawn) view->Update(0);
}

void CAlignSettings::OnExtra() { Stake(); }

void CAlignSettings::OnOK() {
  if (!CommitFocusedField()) return;
  if (m_modified && m_road) {
    m_road->CloseGeometryGaps(true, m_host.EditSettings().gaps);
    if (!Save()) return;
    if (QLMView* view = m_host.MapView()) {
      roads::ClearAlignmentWorkArea(view->Model());
      m_road->DrawStationMarks(view->Model(), true, view->Host().LegacyBitmaps(), {}, {});
    }
    m_host.AlignmentDrawingChanged(*m_road, false);
  }
  OnCancel();
}

void CAlignSettings::OnCancel() {
  HideModeless();
  if (!m_returnToList || !m_returnToList()) m_host.RestoreFullScreen();
}

// ---------------------------------------------------------------------------------------------------------
// CAlignmentDlg

CAlignmentDlg::CAlignmentDlg(IRoadHost& host, std::function<void(lx::AlignmentQV&)> openRoad, QWidget* parent)
    : CKWDialog(parent), m_host(host), m_openRoad(std::move(openRoad)) {
  SetTitle(CLoadStr(text::AlignmentListTitle));
  SetHelpTopic(QStringLiteral("roads.htm"));
  SetButtonMode(ButtonMode::CancelOnly);
}

CAlignmentDlg::~CAlignmentDlg() = default;

void CAlignmentDlg::OnInitDialog() {
  SetCancelButton(GetAltRightCaption());
  UpdateButtons();
  m_grid = new CGridCtrl(Body());
  m_grid->setAccessibleName(CLoadStr(text::AlignmentListTitle));
  m_grid->SetColumns({CLoadStr(text::AlignmentListTitle)});
  m_grid->horizontalHeader()->hide();
  m_grid->horizontalHeader()->setStretchLastSection(true);
  m_grid->SetListMode(true);
  connect(m_grid, &CGridCtrl::CellTapped, this, &CAlignmentDlg::OnGridClick);
  connect(m_grid, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { OnGridDoubleClick(index.row() + 1); });
  const struct {
    int id;
    const Text& caption;
    int icon, disabledIcon;
  } buttons[] = {{kOpen, text::AlignmentListOpen, icon::AlignmentOpen.id, icon::AlignmentOpenDisabled.id},
                 {kNew, text::AlignmentListNew, icon::AlignmentNew.id, 0},
                 {kDelete, text::AlignmentListDelete, icon::AlignmentDelete.id, icon::AlignmentDeleteDisabled.id},
                 {kMap, text::AlignmentListMap, icon::ShowMap.id, icon::ShowMapDisabled.id}};
  for (int i = 0; i < 4; ++i) {
    m_buttons[i] = new CBtn(Body());
    m_buttons[i]->Initialize(buttons[i].id, buttons[i].icon, CLoadStr(buttons[i].caption));
    if (buttons[i].disabledIcon) m_buttons[i]->SetDisabledIcon(buttons[i].disabledIcon);
    connect(m_buttons[i], &CBtn::Command, this, [this](int id) { OnCommand(id); });
  }
  if (QLMView* view = m_host.MapView(); view && m_host.MachineType() != 1947) {
    m_preview = new CQLMControl(*view, Body());
    connect(m_preview, &CQLMControl::MapRequested, this, [this] { OnCommand(kMap); });
    if (m_preview->GetKey() != 0) {
      scene::Scene& s = view->Model().GetScene();
      if (s.OpenByKey(m_preview->GetKey()) != scene::kFailed) {
        s.Include(view->Model().SceneSegment());
        s.Close();
      }
    }
  }
  if (m_groups) FillList();
  UpdateButtons();
  DrawPreview(true);
  LayOut();
}

void CAlignmentDlg::Open(lx::AlignmentsCollectionQV* groups, lx::Alignments* group, const QString& path) {
  if (groups != m_groups) m_filledOnce = false;
  m_groups = groups;
  m_group = group;
  m_path = path;
  m_alignment = nullptr;
  if (m_grid) {
    FillList();
    UpdateButtons();
  }
}

void CAlignmentDlg::Forget() {
  m_groups = nullptr;
  m_group = nullptr;
  m_alignment = nullptr;
  m_filledOnce = false;
  if (m_grid) m_grid->DeleteAllRows();
}

void CAlignmentDlg::FillList() {
  if (!m_grid || !m_groups) return;
  m_grid->DeleteAllRows();
  if (m_groups->IsEmpty()) m_group = &roads::EnsureAlignmentGroup(m_host.Document(), m_host.ProjectName());
  const bool single = m_groups->GetCount() == 1;
  int selected = 0;
  for (auto& entry : *m_groups) {
    lx::Alignments* group = entry.value.get();
    if (!group) continue;
    if (!m_filledOnce && single) group->expanded = true;
    if (single) m_group = group;
    const int row = m_grid->InsertRow({group->getName()});
    m_grid->SetItemData(row, -1, reinterpret_cast<std::intptr_t>(static_cast<lx::Object*>(group)));
    m_grid->SetItemColors(row, 0, QColor(), kGroupShade);
    m_grid->SetItemIcon(row, 0, group->expanded ? kGroupExpandedIcon : kGroupCollapsedIcon);
    if (!group->expanded) continue;
    for (auto& item : *group->GetAlignments()) {
      lx::AlignmentQV* alignment = item.value.get();
      if (!alignment) continue;
      const int line = m_grid->InsertRow({alignment->getName()});
      m_grid->SetItemData(line, -1, reinterpret_cast<std::intptr_t>(static_cast<lx::Object*>(alignment)));
      m_grid->SetItemIcon(line, 0, kAlignmentIcon);
      if (single && group->GetAlignments()->GetCount() == 1) m_alignment = alignment;
      if (alignment == m_alignment) selected = line;
    }
  }
  m_filledOnce = true;
  m_grid->SetSelectedRow(selected);
  LayOut();
}

void CAlignmentDlg::UpdateButtons() {
  if (!m_buttons[0]) return;
  m_buttons[0]->setEnabled(m_alignment != nullptr);
  m_buttons[1]->setEnabled(m_groups && !m_groups->IsEmpty());
  m_buttons[2]->setEnabled(m_alignment != nullptr);
  m_buttons[3]->setEnabled(m_preview && m_preview->GetKey() != 0);
}

void CAlignmentDlg::OnGridClick(int row, int column) {
  if (column != 0 || row < 1) return;
  auto* object = reinterpret_cast<lx::Object*>(m_grid->GetItemData(row, -1));
  if (!object) return;
  if (object->kind() == lx::ElementKind::Alignment) {
    m_alignment = static_cast<lx::AlignmentQV*>(object);
    DrawPreview(true);
  } else if (object->kind() == lx::ElementKind::Alignments) {
    m_group = static_cast<lx::Alignments*>(object);
    m_group->expanded = !m_group->expanded;
    DrawPreview(true);
    FillList();
  }
  UpdateButtons();
}

void CAlignmentDlg::OnGridDoubleClick(int row) {
  if (row < 1) return;
  auto* object = reinterpret_cast<lx::Object*>(m_grid->GetItemData(row, -1));
  if (!object || object->kind() != lx::ElementKind::Alignment) return;
  m_alignment = static_cast<lx::AlignmentQV*>(object);
  OpenRoad();
}

void CAlignmentDlg::OnCommand(int id) {
  switch (id) {
    case kNew:
      NewAlignment();
      break;
    case kOpen:
      OpenRoad();
      break;
    case kDelete:
      DeleteAlignment();
      break;
    case kMap:
      if (!m_preview || m_preview->GetKey() == 0) return;
      HideModeless();
      m_host.ShowMapViewBar(*this);
      break;
    default:
      break;
  }
}

void CAlignmentDlg::OpenRoad() {
  if (!m_alignment) return;
  HideModeless();
  if (m_openRoad) m_openRoad(*m_alignment);
}

void CAlignmentDlg::NewAlignment() {
  if (!m_group) return;
  QString name = QSprintf(text::AlignmentNewName, m_group->GetAlignments()->GetCount() + 1);
  const QString title = QSprintf(text::AlignmentNewTitle, m_group->getName());
  for (;;) {
    CPrompt prompt(title, kPromptKind, this);
    if (prompt.InputText(CLoadStr(text::AlignmentNewMessage), name) != IdOk) return;
    name = prompt.GetInputText();
    if (lx::AlignmentQV* made = roads::NewAlignment(*m_group, name)) {
      m_alignment = made;
      FillList();
      UpdateButtons();
      OpenRoad();
      return;
    }
    CPrompt taken(CLoadStr(text::AlignmentTakenTitle), kPromptKind, this);
    taken.ShowMessage(QSprintf(QStringLiteral("%s%s."), CLoadStr(text::AlignmentTaken), name));
  }
}

void CAlignmentDlg::DeleteAlignment() {
  if (!m_alignment) return;
  CPrompt prompt(CLoadStr(text::AlignmentDeleteTitle), kPromptKind, this);
  if (prompt.AskYesNo(QSprintf(text::AlignmentDeleteQuestion, m_alignment->getName())) != IdOk) return;
  lx::AlignmentQV* alignment = std::exchange(m_alignment, nullptr);
  DrawPreview(false);
  m_host.AlignmentDeleting(*alignment);
  roads::DeleteAlignment(m_host.Document(), *alignment);
  FillList();
  UpdateButtons();
}

void CAlignmentDlg::DrawPreview(bool draw) {
  QLMView* view = m_host.MapView();
  if (!view) return;
  QLMModel& model = view->Model();
  const bool drawn = roads::DrawAlignmentWorkArea(model, [&](scene::Scene& s) {
    if (!draw || !m_alignment) return;
    s.SetColourByIndex(QStringLiteral("geometry"), 5);
    s.SetLineWeight(2.0);
    m_alignment->DrawGeometry(model, m_host.ViewResolution());
  });
  if (!drawn) return;
  view->Update(0);
  if (m_preview) m_preview->Redraw();
}

void CAlignmentDlg::OnCancel() {
  DrawPreview(false);
  HideModeless();
  m_host.RestoreFullScreen();
  m_host.ReturnToMainMenu();
}

void CAlignmentDlg::resizeEvent(QResizeEvent* event) {
  CKWDialog::resizeEvent(event);
  LayOut();
}

void CAlignmentDlg::LayOut() {
  if (!m_grid) return;
  const QRect area = Body()->rect();
  const CHiDpi& hidpi = CHiDpi::Program();
  const int height = hidpi.ScaleY(32);
  const int third = area.width() / 3;
  const int gridWidth = area.width() - third;
  const bool preview = m_preview != nullptr;
  const int gridHeight = preview ? area.height() / 2 : area.height();
  m_grid->setGeometry(area.left(), area.top(), gridWidth, gridHeight);
  if (m_preview)
    m_preview->setGeometry(area.left(), area.top() + gridHeight + 1, gridWidth, area.height() - gridHeight - 1);
  const int buttonWidth = std::max(third - hidpi.ScaleX(12), hidpi.ScaleX(40));
  for (int i = 0; i < 4; ++i)
    m_buttons[i]->setGeometry(area.left() + gridWidth + hidpi.ScaleX(6), area.top() + i * (height + 1), buttonWidth,
                              height);
  if (m_buttons[3]) m_buttons[3]->setVisible(preview);
}
