#include "data/ui/store_point_dialog.h"

#include "data/raw_file.h"
#include "data/ui/advanced_point_options.h"
#include "data/ui/texts.h"
#include "landxml/point_texts.h"
#include "platform/base/format.h"
#include "platform/base/numbers.h"
#include "platform/survey/codes_and_files.h"
#include "platform/widgets/button.h"
#include "platform/widgets/hidpi.h"
#include "platform/widgets/icons.h"
#include "platform/widgets/theme.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace {

constexpr int kDescriptionCopyLength = 50;  // characters of the description kept in the point
constexpr double kCoincidenceMetres = 0.001;
constexpr int kListHideMs = 250;

QString Cut(const QString& text, int length) { return text.left(length); }

}  // namespace

CDlgEditPnts::CDlgEditPnts(CSvPnts& store, CSurveyUtility& units, IStorePointHost& host, QWidget* parent)
    : CKWDialog(parent), m_store(store), m_units(units), m_host(host) {
  crds_initPnt(m_work);
  m_work.easting = m_work.northing = m_work.elevation = 0;
  BuildControls();
}

CDlgEditPnts::~CDlgEditPnts() = default;

CBtn* CDlgEditPnts::Button(int id) const {
  const auto found = m_buttons.find(id);
  return found == m_buttons.end() ? nullptr : found->second;
}

void CDlgEditPnts::BuildControls() {
  CForm* form = AddForm();
  m_form = form;
  m_name = new CEditEx(form);
  m_name->Init(edit_mode::PointName, this);
  m_name->setMaxLength(kPntNameLength);
  form->AddRow(CLoadStr(text::PointNameLabel), m_name);
  connect(m_name, &CEditEx::Committed, this, [this] { OnNameLeft(); });

  m_description = new CEditEx(form);
  m_description->Init(edit_mode::Text, this);
  m_description->setMaxLength(kPntDescriptionLength);
  form->AddRow(CLoadStr(text::DescriptionLabel), m_description);
  m_description->installEventFilter(this);
  connect(m_description, &QLineEdit::textEdited, this, [this] { OnDescriptionTyped(); });

  m_codeList = new QListWidget(form);
  m_codeList->setAccessibleName(CLoadStr(text::CodeListName));
  m_codeList->installEventFilter(this);
  form->AddRow({}, m_codeList);
  // A tap on the chosen code, or a new choice made in the list itself (the completion moves it unheard).
  connect(m_codeList, &QListWidget::itemClicked, this, [this] { OnCodeChosen(); });
  connect(m_codeList, &QListWidget::currentRowChanged, this, [this] { OnCodeChosen(); });

  for (int axis = 0; axis < 3; ++axis) {
    m_axis[axis] = new CEditEx(form);
    m_axis[axis]->Init(edit_mode::Text, this);
    form->AddRow(m_units.GetCoordinateLabel(axis, 1, false, -1), m_axis[axis]);
    m_coordinateRows[axis] = m_axis[axis];
    connect(m_axis[axis], &CEditEx::Committed, this, [this, axis] { OnAxisLeft(axis); });
  }
  m_height = new CEditEx(form);
  m_height->Init(edit_mode::Text, this);
  form->AddRow(CLoadStr(text::TargetHeightLabel), m_height);
  m_coordinateRows[3] = m_height;
  m_heightLabel = form->LabelFor(m_height);
  connect(m_height, &QLineEdit::textEdited, this, [this] { OnHeightEdited(false); });
  connect(m_height, &CEditEx::Committed, this, [this] { OnHeightEdited(true); });

  const auto make = [this](int id, const Text& caption, int iconId, bool centred) {
    auto* button = new CBtn(this);
    button->Initialize(id, iconId, CLoadStr(caption), centred ? CBtn::Align::Centred : CBtn::Align::IconBeside,
                       centred ? 24 : 32);
    if (centred) {
      button->setToolTip(CLoadStr(caption));
      // As high as the More button beside them and the code buttons above.
      button->setMinimumHeight(CHiDpi::Program().ScaleY(theme::kButtonBarHeight - 2));
    }
    connect(button, &CBtn::Command, this, &CDlgEditPnts::OnCommand);
    m_buttons[id] = button;
    return button;
  };
  auto* codeRow = new QWidget(form);
  auto* codeLayout = new QHBoxLayout(codeRow);
  codeLayout->setContentsMargins(0, 0, 0, 0);
  codeLayout->addWidget(make(kLibrary, text::LibraryCaption, 0, false), 1);
  codeLayout->addWidget(make(kNote, text::NoteCaption, 0, false), 1);
  codeLayout->addWidget(make(kAttributes, text::AttributesCaption, 0, false), 1);
  form->AddRow({}, codeRow);
  auto* lineRow = new QWidget(form);
  auto* lineLayout = new QHBoxLayout(lineRow);
  lineLayout->setContentsMargins(0, 0, 0, 0);
  lineLayout->addWidget(make(kLine, text::LineCaption, icon::LineLinework.id, true), 1);
  lineLayout->addWidget(make(kCurve, text::CurveCaption, icon::CurveLinework.id, true), 1);
  lineLayout->addWidget(make(kArc, text::ArcCaption, icon::ArcLinework.id, true), 1);
  lineLayout->addWidget(make(kAdvanced, text::AdvancedCaption, 0, false), 2);
  form->AddRow({}, lineRow);
}

int CDlgEditPnts::RoleFromFlags() const {
  if (HasFlag(store_flag::RoleMeasured)) return static_cast<int>(PointRole::Measured);
  if (HasFlag(store_flag::RoleComputed)) return static_cast<int>(PointRole::Computed);
  if (HasFlag(store_flag::RoleEntered)) return static_cast<int>(PointRole::Entered);
  if (HasFlag(store_flag::RoleStaked)) return static_cast<int>(PointRole::StakedStored);
  return static_cast<int>(PointRole::None);
}

int CDlgEditPnts::DoModalStore(Pnt* point, int flags, Shot* shot, GnssHeightRecord* gnss, QString title) {
  if (!point) return IdCancel;
  m_gnss = gnss;
  m_flags = flags;
  m_shot = shot;
  m_initialized = false;
  m_overwrite = 0;
  m_sideshot = 1;
  m_work = *point;
  if (!m_work.IsDefined()) m_work.easting = m_work.northing = m_work.elevation = 0;

  lx::CgPointQV* stored = m_work.element ? m_store.GetPointByHandle(static_cast<PointHandle>(m_work.element)) : nullptr;
  if (!m_work.element) {
    m_newPoint = true;
    m_storedPoint = nullptr;
    if (!HasFlag(store_flag::KeepName)) {
      m_work.name = m_host.NextPointName();
      m_work.description = m_host.TopoDescription();
    }
    m_work.note = m_host.KeptNote();
    m_dtm = static_cast<int>(DtmAttribute::ByFeature);
    m_role = RoleFromFlags();
    m_surveyedKind = 0;
    const LineworkMode mode = m_host.GetLineworkMode();
    m_geometry = mode == LineworkMode::Curve || mode == LineworkMode::Arc ? 2 : 1;
    m_zone = 0;
  } else {
    m_newPoint = false;
    m_storedPoint = stored;
    if (!stored) {
      // The record names a point that is gone: it is stored as a new point of that name, with the
      // attributes of a plain stored point.
      m_work.element = 0;
      m_dtm = static_cast<int>(DtmAttribute::Spot);
      m_role = 0;
      m_geometry = 1;
      m_surveyedKind = 0;
      m_zone = 0;
    } else {
      m_dtm = stored->hasValue_DTMAttribute() ? stored->getDTMAttribute() : static_cast<int>(DtmAttribute::Spot);
      m_role = stored->hasValue_Role() ? stored->getRole() : 0;
      m_geometry = stored->hasValue_PointGeometry() ? stored->getPointGeometry() : 1;
      m_surveyedKind = stored->hasValue_PntSurv() ? stored->getPntSurv() : 0;
      m_zone = stored->hasValue_ZoneNumber() ? stored->getZoneNumber() : 0;
    }
  }
  ApplyDescriptionRules();
  m_title = title.isEmpty() ? CLoadStr(m_work.element ? text::EditPointTitle : text::StoreNewPointTitle) : title;
  SetTitle(m_title);

  if (HasFlag(store_flag::CoincidenceCheck) && m_store.Group()) {
    const double tolerance = m_units.ConvertDistance(kCoincidenceMetres, units::kMetre, m_units.GetDistanceUnit(false));
    lx::CgPointQV* near = m_store.Group()->FindPointNear(tolerance, point->northing, point->easting, point->elevation,
                                                         lx::CgPoint::kSpatialDistance);
    m_storedPoint = near;
    if (near) {
      CPrompt prompt(m_title, 4);
      if (prompt.AskYesNo(QSprintf(text::UseCoincidentPoint, near->getName())) == 1) {
        near->GetPnt(point);
        return IdOk;
      }
    }
  }

  SetUpButtons();
  const int result = DoModal();
  m_initialized = false;
  if (result == IdOk) {
    *point = m_work;
    point->source = PntSource::MainGroup;
  }
  return result == IdOk ? IdOk : IdCancel;
}

void CDlgEditPnts::ApplyDescriptionRules() {
  if (m_work.description == CLoadStr(text::NoDescription) || m_work.description == CLoadStr(text::NoCode))
    m_work.description.clear();
  if (m_work.description.contains(':')) {
    const CodeAndRest split = fcode_brkDesc(m_work.description);
    if (!split.code.isEmpty()) {
      m_work.description = split.code;
      m_work.note = Cut(split.rest, kPntNoteLength);
    } else {
      m_work.description = split.rest;
    }
  }
  m_work.description = Cut(m_work.description, kDescriptionCopyLength);
}

void CDlgEditPnts::SetUpButtons() {
  SetHelpTopic(QStringLiteral("store_edit_points.htm"));
  if (m_shot && !HasFlag(store_flag::DefaultOkButton)) {
    // A total-station shot may go in as a sideshot (OK) or as the next traverse point (the middle button).
    SetButtonMode(ButtonMode::ThreeEqual);
    SetOkButton(CLoadStr(text::StoreCaption), icon::Ok.id, icon::OkDisabled.id);
    SetExtraButton(CLoadStr(text::TraverseCaption));
  } else if (HasFlag(store_flag::ViewOnly)) {
    SetButtonMode(ButtonMode::CancelOnly);
    SetCancelButton(GetAltRightCaption());
  } else {
    SetButtonMode(ButtonMode::OkCancel);
    SetOkButton(HasFlag(store_flag::NameOnly) ? GetAltOkText() : CLoadStr(text::StoreCaption));
  }
}

void CDlgEditPnts::OnInitDialog() {
  if (m_host.IsStakeoutMode()) Button(kLibrary)->hide();
  if (m_host.HasAttributeLibrary()) m_host.ResetPointState();
  FillCodeList();
  UpdateControls();
  UpdateTexts(true);
  UpdateLineworkButtons();
  if (!HasFlag(store_flag::FixedName)) {
    m_description->setFocus();
    m_description->selectAll();
  }
  m_initialized = true;
}

void CDlgEditPnts::UpdateControls() {
  const bool hideLinework = !m_newPoint || HasFlag(store_flag::NoHeight);
  for (int id : {kLine, kCurve, kArc}) Button(id)->setVisible(!hideLinework);

  m_heightShown = false;
  if (m_shot && m_newPoint) {
    m_heightShown = true;
    m_heightLabel->setText(CLoadStr(text::TargetHeightLabel));
  } else if (m_gnss && m_newPoint) {
    m_heightShown = true;
    m_heightLabel->setText(CLoadStr(text::AntennaHeightLabel));
  }
  if (m_host.IsAutoLocationOn()) m_heightShown = false;
  if (HasFlag(store_flag::NoHeight)) m_heightShown = false;
  m_form->SetRowVisible(m_coordinateRows[3], m_heightShown);
  m_height->setEnabled(!HasFlag(store_flag::HeightDisabled));

  m_name->setReadOnly(!m_newPoint);
  for (int axis = 0; axis < 3; ++axis)
    if (QLabel* label = m_form->LabelFor(m_axis[axis])) label->setText(m_units.GetCoordinateLabel(axis, 1, false, -1));
  const bool editable =
      (m_role == static_cast<int>(PointRole::None) || m_role == static_cast<int>(PointRole::Entered)) &&
      !HasFlag(store_flag::CoordinatesReadOnly) && !HasFlag(store_flag::ViewOnly);
  for (CEditEx* field : m_axis) field->setReadOnly(!editable);

  if (HasFlag(store_flag::FixedName)) {
    m_name->setReadOnly(true);
    m_description->setReadOnly(true);
    Button(kLibrary)->setEnabled(false);
  }
  if (HasFlag(store_flag::ViewOnly)) {
    m_name->setReadOnly(true);
    m_description->setReadOnly(true);
    m_height->setReadOnly(true);
    for (int id : {kLibrary, kNote, kLine, kCurve, kArc, kAdvanced, kAttributes}) Button(id)->setEnabled(false);
  }
  if (HasFlag(store_flag::NoHeight)) Button(kAdvanced)->hide();
  Button(kAttributes)->setVisible(m_host.HasAttributeLibrary() && !HasFlag(store_flag::NameOnly));
}

void CDlgEditPnts::UpdateTexts(bool withHeight) {
  if (withHeight && m_shot)
    m_height->SetText(m_units.FormatDistance(m_shot->targetHeight));
  else if (withHeight && m_gnss)
    m_height->SetText(m_units.FormatDistance(m_host.AntennaHeight(), {0, units::kMetre, 0, -1}));
  m_name->SetText(m_work.name);
  m_units.SetCoordinate(m_work);
  for (int axis = 0; axis < 3; ++axis) m_axis[axis]->SetText(m_units.FormatCoordinate(axis, 0, 0, -1));
  Button(kNote)->SetCaption(m_work.note.isEmpty() ? CLoadStr(text::NoNoteCaption) : m_work.note);
  if (!m_typing) m_description->SetText(m_work.description);
}

void CDlgEditPnts::OnAxisLeft(int axis) {
  if (!m_initialized) return;
  // An emptied field is no coordinate; a text that can't be read has been told about and stays in the field
  // for mending, the point keeping the coordinate it had.
  const QString typed = m_axis[axis]->text();
  const std::optional<double> read =
      typed.trimmed().isEmpty() ? kUndefined : m_units.ParseDistance(typed, 0, 0, true, nullptr, true, true);
  if (!read) return m_axis[axis]->Refuse();
  const double value = *read;
  if (axis == 0)
    m_units.AssignFirstAxis(value, &m_work, nullptr, nullptr);
  else if (axis == 1)
    m_units.AssignSecondAxis(value, &m_work, nullptr, nullptr);
  else
    m_units.AssignElevation(value, &m_work, nullptr, nullptr, nullptr);
  UpdateTexts(true);
}

void CDlgEditPnts::OnNameLeft() {
  if (!m_initialized || m_name->isReadOnly()) return;
  m_work.name = m_name->text();
  UpdateTexts(true);
}

void CDlgEditPnts::OnHeightEdited(bool leaving) {
  if (!m_initialized) return;
  const QString typed = m_height->text();
  // An emptied field is a height of 0. A height that can't be read keeps the height the point has; once the
  // field is left it is told about and stays in the field for mending.
  const auto read = [&](int unit) -> std::optional<double> {
    if (typed.trimmed().isEmpty()) return 0.0;
    const std::optional<double> value = m_units.ParseDistance(typed, 0, unit, leaving, nullptr, true, true);
    if (!value && leaving) m_height->Refuse();
    return value;
  };
  if (m_shot) {
    const std::optional<double> typedHeight = read(0);
    if (!typedHeight) return;
    const double height = *typedHeight;
    m_shot->targetHeight = height;
    m_host.ReduceShot(*m_shot, m_work);
  } else if (m_gnss) {
    const std::optional<double> typedMetres = read(units::kMetre);
    if (!typedMetres) return;
    const double metres = *typedMetres;
    const double before = m_host.ReduceAntennaHeight(m_gnss->antennaHeightKind);
    m_host.SetAntennaHeight(metres);
    const double after = m_host.ReduceAntennaHeight(m_gnss->antennaHeightKind);
    m_gnss->ellipsoidalHeight += before - after;
    m_gnss->gridElevation += m_units.ConvertDistance(before - after, units::kMetre, m_units.GetDistanceUnit(false));
    m_work.elevation = m_gnss->gridElevation;
    if (leaving) m_host.SendAntennaHeight(metres);
  } else {
    return;
  }
  UpdateTexts(leaving);
}

// ---- Description and code list ----

void CDlgEditPnts::FillCodeList() {
  m_codeList->clear();
  m_codeList->addItems(m_host.FeatureCodes());
  ShowCodeList(false);
}

void CDlgEditPnts::ShowCodeList(bool show) {
  m_form->SetRowVisible(m_codeList, show);
  for (int row = 0; row < 3; ++row) m_form->SetRowVisible(m_coordinateRows[row], !show);
  m_form->SetRowVisible(m_coordinateRows[3], !show && m_heightShown && !HasFlag(store_flag::NoHeight));
  Button(kNote)->setVisible(!show);
}

void CDlgEditPnts::OnDescriptionTyped() {
  if (!m_initialized || m_host.IsStakeoutMode()) return;
  m_typing = true;
  if (m_autoComplete) {
    const int caret = m_description->cursorPosition();
    const QString typed = m_description->text().toUpper();
    int found = -1;
    for (int row = 0; row < m_codeList->count() && !typed.isEmpty(); ++row)
      if (m_codeList->item(row)->text().startsWith(typed, Qt::CaseInsensitive)) {
        found = row;
        break;
      }
    if (found < 0) {
      m_codeList->clearSelection();
      m_codeList->setCurrentRow(-1);
      m_work.description = Cut(typed, kDescriptionCopyLength);
      m_description->setText(typed);
      m_description->setCursorPosition(caret);
    } else {
      ShowCodeList(true);
      const QSignalBlocker block(m_codeList);
      m_codeList->setCurrentRow(found);
      m_codeList->scrollToItem(m_codeList->item(found), QAbstractItemView::PositionAtTop);
      const QString code = m_codeList->item(found)->text();
      m_work.description = Cut(code, kDescriptionCopyLength);
      m_description->setText(code);
      m_description->setSelection(code.size(), caret - static_cast<int>(code.size()));
    }
  } else {
    m_work.description = Cut(m_description->text(), kDescriptionCopyLength);
    m_codeList->clearSelection();
    m_codeList->setCurrentRow(-1);
  }
  m_autoComplete = true;
  m_typing = false;
}

void CDlgEditPnts::OnDescriptionLeft() {
  m_listHidePending = true;
  QTimer::singleShot(kListHideMs, this, [this] {
    if (m_listHidePending) ShowCodeList(false);
    m_listHidePending = false;
  });
  m_work.description = Cut(m_description->text(), kDescriptionCopyLength);
}

void CDlgEditPnts::OnCodeChosen() {
  QListWidgetItem* item = m_codeList->currentItem();
  if (!item) return;
  m_work.description = Cut(item->text(), kDescriptionCopyLength);
  UpdateTexts(false);
  ShowCodeList(false);
}

bool CDlgEditPnts::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_description && event->type() == QEvent::FocusOut) OnDescriptionLeft();
  if (watched == m_codeList && event->type() == QEvent::FocusIn) m_listHidePending = false;
  if (watched == m_codeList && event->type() == QEvent::FocusOut) ShowCodeList(false);
  return CKWDialog::eventFilter(watched, event);
}

bool CDlgEditPnts::PreTranslateKey(QKeyEvent& key) {
  if (key.type() == QEvent::KeyPress && m_description->hasFocus()) {
    switch (key.key()) {
      case Qt::Key_Delete:
      case Qt::Key_Backspace:
        m_autoComplete = false;
        break;
      case Qt::Key_Up:
      case Qt::Key_Down: {
        const int row = m_codeList->currentRow();
        if (row >= 0 && m_codeList->isVisible()) {
          const int next = std::clamp(row + (key.key() == Qt::Key_Up ? -1 : 1), 0, m_codeList->count() - 1);
          const QSignalBlocker block(m_codeList);
          m_codeList->setCurrentRow(next);
          m_work.description = Cut(m_codeList->item(next)->text(), kDescriptionCopyLength);
          UpdateTexts(false);
          return true;
        }
        break;
      }
      case Qt::Key_Return:
      case Qt::Key_Enter:
      case Qt::Key_Tab:
        ShowCodeList(false);
        break;
      default:
        m_autoComplete = true;
        break;
    }
  }
  return CKWDialog::PreTranslateKey(key);
}

void CDlgEditPnts::UpdateLineworkButtons() {
  const LineworkMode mode = m_host.GetLineworkMode();
  Button(kLine)->SetCheck(mode == LineworkMode::Straight);
  Button(kCurve)->SetCheck(mode == LineworkMode::Curve);
  Button(kArc)->SetCheck(mode == LineworkMode::Arc);
  if (!HasFlag(store_flag::ViewOnly))
    Button(kArc)->setEnabled(!m_store.PointExists(m_work.name) && !m_host.ActiveFigureEndsInArc());
}

void CDlgEditPnts::OnCommand(int id) {
  switch (id) {
    case kLine:
    case kCurve:
    case kArc: {
      const LineworkMode wanted = id == kLine    ? LineworkMode::Straight
                                  : id == kCurve ? LineworkMode::Curve
                                                 : LineworkMode::Arc;
      m_host.SetLineworkMode(m_host.GetLineworkMode() == wanted ? LineworkMode::None : wanted);
      UpdateLineworkButtons();
      break;
    }
    case kLibrary: {
      QString code = m_description->text();
      if (m_host.PickFeatureCode(code, m_zone)) {
        m_work.description = Cut(code, kDescriptionCopyLength);
        UpdateTexts(false);
      }
      break;
    }
    case kNote:
      if (m_host.EditNote(m_work)) UpdateTexts(false);
      break;
    case kAttributes: {
      const QString name = m_name->isReadOnly() ? m_work.name : m_name->text();
      const bool existing = m_store.PointExists(name);
      m_host.EditPointAttributes(existing, name, existing ? QString() : m_description->text());
      break;
    }
    case kAdvanced: {
      CPntEditAdvanced page(this);
      page.timeStamp = m_storedPoint && m_storedPoint->hasValue_TimeStamp() ? m_storedPoint->getTimeStamp() : QString();
      page.role = m_role;
      page.dtm = m_dtm;
      page.surveyedKind = m_surveyedKind;
      page.geometry = m_geometry;
      page.zone = m_zone;
      if (page.DoModal() == IdOk) {
        m_role = page.role;
        m_dtm = page.dtm;
        m_surveyedKind = page.surveyedKind;
        m_geometry = page.geometry;
        m_zone = page.zone;
        UpdateControls();
      }
      break;
    }
    default:
      break;
  }
}

// ---- Accepting ----

void CDlgEditPnts::Tell(const QString& message, const QString& checkText, bool* checked) {
  CPrompt prompt(m_title, 4);
  prompt.ShowMessage(message, checkText, nullptr, icon::Ok.id, icon::OkDisabled.id);
  if (checked) *checked = prompt.IsChecked();
}

bool CDlgEditPnts::ValidatePointName() {
  for (;;) {
    const QString name = m_name->text();
    if (name.isEmpty()) {
      Tell(CLoadStr(text::NameMissing));
      return false;
    }
    if (!m_store.ValidateName(name)) {
      QString message;
      QString detail;
      QString third;
      int code = 0;
      if (!m_store.GetErrorText(message, detail, third, &code) || message.isEmpty())
        message = QSprintf(text::NameInvalid, name);
      if (code == static_cast<int>(PointError::NotNumeric)) {
        bool allow = false;
        Tell(message, CLoadStr(text::AllowAlphaNumericNames), &allow);
        if (allow) m_host.AllowAlphaNumericNames();
      } else {
        Tell(message);
      }
      return false;
    }
    const PointNameRules rules = m_host.NameRules();
    if (m_newPoint && !rules.alphaNumeric) {
      // A name that is no number lies in no range, and one beyond a whole number is never cut to one.
      const std::optional<double> number = ReadDouble(name);
      if (!number || !IsInRange(std::trunc(*number), rules.rangeMin, rules.rangeMax)) {
        Tell(QSprintf(text::NameOutOfRange, name, rules.rangeMin, rules.rangeMax));
        return false;
      }
    }
    if (name.startsWith(' ') || name.endsWith(' ')) {
      Tell(CLoadStr(text::NameBlankEnds));
      return false;
    }
    if (m_newPoint && m_store.PointExists(name)) {
      QString free = m_work.name.isEmpty() ? name : m_work.name;
      if (!m_store.MakeUniqueName(free)) {
        // No free name to offer: overwriting is the one way on.
        CPrompt prompt(m_title, 4);
        if (prompt.AskYesNo(QSprintf(text::NameInUseNoneFree, name)) != 1) return false;
        m_overwrite = 1;
        return true;
      }
      CPrompt prompt(m_title, 4);
      prompt.SetOkButton(CLoadStr(text::OverwriteCaption));
      prompt.SetExtraButton(CLoadStr(text::UseFreeNameCaption));
      const int answer = prompt.AskThreeWay(QSprintf(text::NameInUse, name, free));
      if (answer == 1) {
        m_overwrite = 1;
        return true;
      }
      if (answer == IdExtra) {
        m_name->SetText(free);
        m_work.name = free;
        m_overwrite = 0;
        continue;
      }
      return false;
    }
    return true;
  }
}

void CDlgEditPnts::OnOK() {
  // The focused field has committed; take the texts as they stand.
  if (!m_name->isReadOnly()) m_work.name = m_name->text();
  if (!m_description->isReadOnly()) m_work.description = Cut(m_description->text(), kDescriptionCopyLength);

  if (!crds_xyDefined(m_work) && !HasFlag(store_flag::NameOnly)) {
    Tell(CLoadStr(text::CoordinatesMissing));
    return;
  }
  if (!HasFlag(store_flag::ReturnOnly) && !ValidatePointName()) return;

  const QString description = m_description->text();
  if (description.contains(',') || description.contains('"')) {
    Tell(CLoadStr(text::DescriptionBadCharacter));
    return;
  }
  m_host.SetTopoDescription(description);
  if (m_work.description == CLoadStr(text::NoDescription)) m_work.description.clear();

  if (HasFlag(store_flag::ReturnOnly) || HasFlag(store_flag::NameOnly)) {
    if (m_host.HasAttributeLibrary() && !HasFlag(store_flag::NameOnly)) m_host.StorePointAttributes(m_work.name);
    m_accepted = true;
    EndDialog(IdOk);
    return;
  }
  const LineworkMode mode = m_host.GetLineworkMode();
  if (!m_store.StorePointWithRecord(&m_work, 1, 1, m_role, m_dtm, m_surveyedKind, m_geometry, m_zone,
                                    static_cast<int>(mode), 1, m_writeRecord))
    return;
  // The attributes follow the point: none are kept for a point that could not be stored.
  if (m_host.HasAttributeLibrary()) m_host.StorePointAttributes(m_work.name);
  if (m_newPoint && mode != LineworkMode::None) {
    m_host.AddToActiveFigure(m_work, mode);
    if (mode == LineworkMode::Arc) m_host.SetLineworkMode(LineworkMode::Straight);
  }
  m_storedPoint = m_store.FindPoint(m_work.name);
  if (m_storedPoint) m_storedPoint->GetPnt(&m_work);
  if (m_newPoint) m_host.SetNextPointName(m_work.name);
  if (!m_newPoint || m_overwrite) m_host.RedrawFigures();
  if (!m_overwrite) ++m_storedCount;
  m_accepted = true;
  EndDialog(IdOk);
}

void CDlgEditPnts::OnExtra() {
  // The traverse button: the same checks and store as OK; the caller then writes a traverse record.
  m_sideshot = 0;
  m_accepted = false;
  OnOK();
  if (!m_accepted) m_sideshot = 1;
}

int CDlgEditPnts::StoreKeyedPoints(CTDSRaw* raw) {
  if (raw) SetRecordWriter(StoreRecordWriter(*raw));
  for (;;) {
    Pnt point;
    crds_initPnt(point);
    point.easting = point.northing = point.elevation = 0;
    if (DoModalStore(&point, store_flag::RoleEntered, nullptr, nullptr, {}) != IdOk) break;
  }
  SetRecordWriter({});
  m_host.RedrawMap();
  return m_storedCount;
}
