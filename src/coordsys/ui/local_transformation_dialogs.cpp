#include "coordsys/ui/local_transformation_dialogs.h"

#include "coordsys/texts.h"
#include "coordsys/ui/texts.h"
#include "platform/widgets/hidpi.h"
#include "ui/application.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "units/survey_utility.h"

#include "platform/base/format.h"
#include "platform/widgets/button.h"
#include "platform/widgets/grid.h"
#include "platform/widgets/icons.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr int kPromptKind = 4;
constexpr double kSuggestionRadius = 50.0;
/// Residuals smaller than half the last shown decimal show as 0, never as -0.000.
constexpr double kResidualZero = 0.0005;

enum class ParamFormat { Distance, Angle, Scale, Slope };

struct ParamRow {
  const Text& label;
  ParamFormat format;
  double LocalizationParams::*value;
};

const ParamRow kParamRows[] = {
    {text::SourceOriginNorth, ParamFormat::Distance, &LocalizationParams::sourceNorthing},
    {text::SourceOriginEast, ParamFormat::Distance, &LocalizationParams::sourceEasting},
    {text::TargetOriginNorth, ParamFormat::Distance, &LocalizationParams::targetNorthing},
    {text::TargetOriginEast, ParamFormat::Distance, &LocalizationParams::targetEasting},
    {text::RotationLabel, ParamFormat::Angle, &LocalizationParams::rotation},
    {text::ScaleLabel, ParamFormat::Scale, &LocalizationParams::scale},
    {text::VerticalShiftLabel, ParamFormat::Distance, &LocalizationParams::verticalShift},
    {text::NorthSlopeLabel, ParamFormat::Slope, &LocalizationParams::northSlope},
    {text::EastSlopeLabel, ParamFormat::Slope, &LocalizationParams::eastSlope},
};

QString FormatParam(const CSurveyUtility& units, ParamFormat format, double value) {
  switch (format) {
    case ParamFormat::Distance:
      return units.FormatDistance(value);
    case ParamFormat::Angle:
      return units.FormatAngle(value, 0, 0, 0, -1);
    case ParamFormat::Scale:
      return QSprintf("%.10f", value);
    case ParamFormat::Slope:
      return QSprintf("%.5f", value);
  }
  return {};
}

/// A typed parameter in the project's units; distances keep their inches, angles their unit. Nothing when the
/// text is not one, after the reader of distances and angles has said why; a scale must be above 0.
std::optional<double> ParseParam(const CSurveyUtility& units, ParamFormat format, const QString& typed) {
  std::optional<double> value;
  switch (format) {
    case ParamFormat::Distance:
      value = units.ParseDistance(typed, 0, 0, true, nullptr, false, true);
      break;
    case ParamFormat::Angle:
      value = units.ParseAngle(typed, 0, 0, true, nullptr, false, true, true);
      break;
    case ParamFormat::Scale: {
      const std::optional<double> scale = CSurveyUtility::ParseNumber(typed);
      return scale && *scale > 0 ? scale : std::nullopt;
    }
    case ParamFormat::Slope:
      return CSurveyUtility::ParseNumber(typed);
  }
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

QString Residual(double value) {
  if (value == kUndefined) return {};
  return QSprintf("%.3f", std::fabs(value) < kResidualZero ? 0.0 : value);
}

ControlPair ToControlPair(const structPntPairs& pair) {
  ControlPair record;
  record.controlPoint = pair.point;
  record.measuredNorthing = pair.sourceNorthing;
  record.measuredEasting = pair.sourceEasting;
  record.measuredElevation = pair.sourceElevation;
  record.useMode = pair.use;
  record.horizontalResidual = pair.horizontalResidual == kUndefined ? 0 : pair.horizontalResidual;
  record.verticalResidual = pair.verticalResidual == kUndefined ? 0 : pair.verticalResidual;
  return record;
}

CBtn* AddCommandButton(QWidget* parent, int id, const Text& caption) {
  auto* button = new CBtn(parent);
  button->Initialize(id, 0, CLoadStr(caption));
  return button;
}

}  // namespace

// The parameter screen.

CLTParamScreen::CLTParamScreen(ILocalTransformHost& app, QWidget* parent)
    : CKWDialog(parent), m_app(app), m_shownAgain(app.GetUnits()) {
  setObjectName(QStringLiteral("CLTParamScreen"));
  // The parameters are shown again in the new units; a cell open for typing, or refused, keeps the grid as it
  // stands, to be filled again as it is left.
  m_shownAgain.showAgain = [this] {
    if (m_grid && !m_grid->IsEditRefused() && !m_grid->indexWidget(m_grid->currentIndex())) FillGrid();
  };
  SetTitle(CLoadStr(text::Localization));
  SetHelpTopic(QStringLiteral("transformation_setup.htm"));
  SetButtonMode(ButtonMode::OkCancel);
  SetCancelButton(GetAltRightCaption());
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);
  auto* buttons = new QHBoxLayout;
  m_pairsButton = AddCommandButton(Body(), 1184, text::PointPairsButton);
  m_gnssButton = AddCommandButton(Body(), 1808, text::ScaleFromGnssButton);
  m_reprocessButton = AddCommandButton(Body(), 2577, text::ReprocessButton);
  for (CBtn* button : {m_pairsButton, m_gnssButton, m_reprocessButton}) buttons->addWidget(button, 1);
  layout->addLayout(buttons);
  m_grid = new CGridCtrl(Body());
  m_grid->SetListMode(false);
  m_grid->SetColumns({QString(), QString()});
  m_grid->horizontalHeader()->hide();  // a label and its value on each row: no captions to show
  for (const ParamRow& row : kParamRows) {
    const int added = m_grid->InsertRow({CLoadStr(row.label), QString()});
    m_grid->SetEditable(added, 1, true);
  }
  layout->addWidget(m_grid, 1);
  KeepClearOfButtons(*Body());
  connect(m_pairsButton, &CBtn::Command, this, &CLTParamScreen::OnPointPairs);
  connect(m_gnssButton, &CBtn::Command, this, &CLTParamScreen::OnScaleFromPosition);
  connect(m_reprocessButton, &CBtn::Command, this, &CLTParamScreen::OnReprocess);
  connect(m_grid, &CGridCtrl::CellEdited, this, [this](int row, int column, const QString& typed) {
    if (column == 1) CellEdited(row, typed);
  });
}

void CLTParamScreen::Refresh() {
  m_app.Transformation().Refresh();
  m_gnssButton->setEnabled(m_app.IsReceiverActive());
  FillGrid();
  m_pairsButton->setFocus();
}

void CLTParamScreen::FillGrid() {
  const LocalizationParams& params = m_app.Transformation().Parameters();
  const CSurveyUtility& units = m_app.GetUnits();
  for (int i = 0; i < static_cast<int>(std::size(kParamRows)); ++i)
    m_grid->SetItemText(i + 1, 1, FormatParam(units, kParamRows[i].format, params.*kParamRows[i].value));
  m_grid->AutoSizeColumns();
}

void CLTParamScreen::CellEdited(int row, const QString& typed) {
  if (row < 1 || row > static_cast<int>(std::size(kParamRows))) return;
  const ParamRow& param = kParamRows[row - 1];
  LocalizationParams& params = m_app.Transformation().Parameters();
  const CSurveyUtility& units = m_app.GetUnits();
  // A cell left as it was shown keeps its full value; the text is rounded.
  if (typed == FormatParam(units, param.format, params.*param.value)) return;
  const std::optional<double> value = ParseParam(units, param.format, typed);
  if (!value) {
    // Distances and angles have had their message from the reader; the parameter keeps its value.
    if (param.format == ParamFormat::Scale || param.format == ParamFormat::Slope) {
      CPrompt prompt(GetTitle(), kPromptKind, this);
      prompt.ShowMessage(
          CLoadStr(param.format == ParamFormat::Scale ? text::LocalScaleNotRead : text::LocalSlopeNotRead));
    }
    FillGrid();
    return m_grid->RefuseEdit();
  }
  params.*param.value = *value;
  m_app.Transformation().SetChanged(true);
  FillGrid();
}

void CLTParamScreen::OnPointPairs() {
  if (!m_pairs) return;
  HideModeless();
  m_pairs->ShowModeless(true);
  m_pairs->ShowPairs(0, kUndefined, kUndefined, kUndefined);
}

void CLTParamScreen::OnScaleFromPosition() {
  if (!m_app.IsReceiverActive()) return;
  double latitude = 0, longitude = 0, height = 0;
  if (!m_app.GetLatestPosition(latitude, longitude, height)) {
    CPrompt prompt(GetTitle(), kPromptKind, this);
    prompt.ShowMessage(CLoadStr(text::NoGnssPosition));
    return;
  }
  QString note;
  if (!m_app.Transformation().SetScaleFromPosition(note, latitude, longitude, height)) {
    CPrompt prompt(GetTitle(), kPromptKind, this);
    prompt.ShowMessage(note);
    return;
  }
  m_scaleMessage = note;
  m_app.Transformation().SetChanged(true);
  FillGrid();
}

void CLTParamScreen::Commit() {
  const LocalizationParams& params = m_app.Transformation().Parameters();
  m_app.WriteLocalizationParams(params);
  m_app.WriteVerticalAdjustment(params, m_app.GetGeoidModelName());
}

void CLTParamScreen::CommitChanges() {
  if (!IsChanged()) return;
  if (!m_scaleMessage.isEmpty()) {
    m_app.WriteRawNote(m_scaleMessage);
    m_scaleMessage.clear();
  }
  Commit();
  m_app.Transformation().SetChanged(false);
}

void CLTParamScreen::OnReprocess() {
  CPrompt prompt(GetTitle(), kPromptKind, this);
  if (prompt.AskYesNo(CLoadStr(text::ReprocessQuestion)) != 1) return;
  if (IsChanged()) {
    Commit();
    m_app.Transformation().SetChanged(false);
  }
  m_app.WriteRawNote(CLoadStr(text::ReprocessNote));
  m_app.ReprocessRawFile();
  FillGrid();
}

void CLTParamScreen::OnOK() {
  // Parameters changed here must reach the raw file, or reopening the project would lose them.
  CommitChanges();
  HideModeless();
  // Opened from a menu, the screen leaves nothing else up: the main menu comes back as it does on Close.
  m_app.ReturnToMainMenu();
}

void CLTParamScreen::OnCancel() {
  CommitChanges();
  HideModeless();
  m_app.ReturnToMainMenu();
}

// The pairs screen.

CLTPairsDlg::CLTPairsDlg(ILocalTransformHost& app, QWidget* parent)
    : CKWDialog(parent), m_app(app), m_shownAgain(app.GetUnits()) {
  setObjectName(QStringLiteral("CLTPairsDlg"));
  SetTitle(CLoadStr(text::PointPairsButton));
  SetHelpTopic(QStringLiteral("transformation_setup.htm"));
  // Both bottom buttons are made with the window; the list view hides OK and widens the right button.
  SetButtonMode(ButtonMode::OkCancel);
  SetCancelButton(GetAltRightCaption());
  auto* layout = new QVBoxLayout(Body());
  layout->setContentsMargins(0, 0, 0, 0);

  m_listView = new QWidget(Body());
  auto* list = new QVBoxLayout(m_listView);
  list->setContentsMargins(0, 0, 0, 0);
  m_grid = new CGridCtrl(m_listView);
  m_grid->SetListMode(true);
  m_grid->viewport()->installEventFilter(this);
  list->addWidget(m_grid, 1);
  auto* modes = new QHBoxLayout;
  m_holdScale = new QCheckBox(CLoadStr(text::HoldScale), m_listView);
  m_shiftOnly = new QCheckBox(CLoadStr(text::ShiftOnly), m_listView);
  modes->addWidget(m_holdScale);
  modes->addWidget(m_shiftOnly);
  list->addLayout(modes);
  auto* buttons = new QHBoxLayout;
  CBtn* compute = AddCommandButton(m_listView, 2566, text::ComputeButton);
  CBtn* edit = AddCommandButton(m_listView, 1184, text::EditPairButton);
  CBtn* add = AddCommandButton(m_listView, 1190, text::NewPairButton);
  for (CBtn* button : {compute, edit, add}) buttons->addWidget(button, 1);
  list->addLayout(buttons);
  layout->addWidget(m_listView, 1);
  KeepClearOfButtons(*Body());

  m_editView = new QWidget(Body());
  auto* editLayout = new QVBoxLayout(m_editView);
  editLayout->setContentsMargins(0, 0, 0, 0);
  auto* form = new CForm(m_editView);
  m_name = form->AddPointName(text::PairPointLabel);
  m_boxes[0] = form->AddDistance(text::SourceNorthLabel);
  m_boxes[1] = form->AddDistance(text::SourceEastLabel);
  m_boxes[2] = form->AddDistance(text::SourceElevationLabel);
  m_useHorizontal = form->AddCheck(text::UseHorizontally);
  m_useVertical = form->AddCheck(text::UseVertically);
  editLayout->addWidget(form);
  CBtn* pick = AddCommandButton(m_editView, 1157, text::PickFromMapButton);
  editLayout->addWidget(pick);
  editLayout->addStretch(1);
  layout->addWidget(m_editView, 1);
  m_editView->hide();

  connect(compute, &CBtn::Command, this, &CLTPairsDlg::OnCompute);
  connect(edit, &CBtn::Command, this, &CLTPairsDlg::OnEditPair);
  connect(add, &CBtn::Command, this, &CLTPairsDlg::OnNewPair);
  connect(pick, &CBtn::Command, this, &CLTPairsDlg::OnPickFromMap);
  connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    m_grid->SetSelectedRow(index.row() + 1);
    OnEditPair();
  });
  connect(m_name, &CEditEx::Committed, this, &CLTPairsDlg::NameLeft);
  for (int axis = 0; axis < 3; ++axis)
    connect(m_boxes[axis], &CEditEx::Committed, this, [this, axis] { ValueLeft(axis); });
  // The pair's measured position is held in the project's unit: shown again in the new one, a value typed and
  // not yet taken staying as typed.
  for (CEditEx* box : m_boxes) m_shownAgain.AddDistance(box);
  m_shownAgain.showAgain = [this] { UpdateEditFields(); };
}

CLTPairsDlg::~CLTPairsDlg() = default;

bool CLTPairsDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_grid->viewport() && event->type() == QEvent::Resize) FitColumns();
  return CKWDialog::eventFilter(watched, event);
}

void CLTPairsDlg::ShowPairs(int mode, double northing, double easting, double elevation) {
  // A screen closed earlier is only hidden: a pair measured since must come up in sight, not in a hidden window.
  if (!IsCreated() || !isVisible()) ShowModeless(true);
  m_app.Transformation().UpdateResiduals();
  FillList();
  SetView(kList);
  if (mode == 1) {
    m_values[0] = northing;
    m_values[1] = easting;
    m_values[2] = elevation;
    m_prefill = true;
    OnNewPair();
  }
}

void CLTPairsDlg::FillList() {
  m_grid->DeleteAllRows();
  m_grid->SetColumns({CLoadStr(text::PairPointColumn), CLoadStr(text::PairHorizontalColumn),
                      CLoadStr(text::PairVerticalColumn), CLoadStr(text::PairNorthResidual),
                      CLoadStr(text::PairEastResidual), CLoadStr(text::PairElevationResidual)});
  const CLTParamDlg& transformation = m_app.Transformation();
  for (const structPntPairs& pair : transformation.Pairs()) {
    const bool horizontal = pair.use == kPairHorizontal || pair.use == kPairBoth;
    const bool vertical = pair.use == kPairVertical || pair.use == kPairBoth;
    const auto use = [&](bool used) {
      return CLoadStr(!pair.usable ? text::PairNotUsable : used ? text::PairUsed : text::PairNotUsed);
    };
    const auto useIcon = [&](bool used) {
      return (!pair.usable ? icon::PairNotUsable : used ? icon::PairUsed : icon::PairNotUsed).id;
    };
    QStringList cells{pair.point.name, use(horizontal), use(vertical)};
    if (!pair.usable) {
      cells << CLoadStr(text::PairNotUsable) << CLoadStr(text::PairNotUsable) << CLoadStr(text::PairNotUsable);
    } else {
      // Transformed source minus project point.
      double easting = pair.sourceEasting, northing = pair.sourceNorthing, elevation = pair.sourceElevation;
      double toEasting = 0, toNorthing = 0, toElevation = 0;
      transformation.TransformPoint(easting, northing, elevation, &toEasting, &toNorthing, &toElevation);
      cells << Residual(toNorthing - pair.point.northing) << Residual(toEasting - pair.point.easting)
            << (pair.point.elevation == kUndefined || toElevation == kUndefined
                    ? QString()
                    : Residual(toElevation - pair.point.elevation));
    }
    // The use columns show their image; the text stays the cell's name for the screen reader.
    const int row = m_grid->InsertRow(cells);
    m_grid->SetItemIconOnly(row, 1, useIcon(horizontal));
    m_grid->SetItemIconOnly(row, 2, useIcon(vertical));
  }
  FitColumns();
  if (m_grid->GetRowCount() > 0) m_grid->scrollToBottom();
}

void CLTPairsDlg::FitColumns() {
  // The columns fill the grid's width: room to spare is shared in proportion to their texts, a lack is taken
  // from what each has above its least width, 42 design pixels for the name, the two use columns and the first
  // residual.
  m_grid->AutoSizeColumns();
  const int columns = m_grid->GetColumnCount();
  const int available = m_grid->viewport()->width();
  if (columns == 0 || available <= 0) return;
  const int least = App().GetHiDpi().ScaleX(42);
  std::vector<int> widths(static_cast<std::size_t>(columns)), spare(widths.size());
  int total = 0, totalSpare = 0;
  for (int column = 0; column < columns; ++column) {
    const auto at = static_cast<std::size_t>(column);
    widths[at] = m_grid->columnWidth(column);
    spare[at] = std::max(0, widths[at] - (column <= 3 ? least : least / 2));
    total += widths[at];
    totalSpare += spare[at];
  }
  if (total <= 0) return;
  int used = 0;
  for (int column = 0; column < columns; ++column) {
    const auto at = static_cast<std::size_t>(column);
    int width = total <= available ? widths[at] * available / total
                : totalSpare > 0   ? widths[at] - spare[at] * std::min(total - available, totalSpare) / totalSpare
                                   : widths[at];
    if (column == columns - 1) width = std::max(1, available - used);
    m_grid->setColumnWidth(column, width);
    used += width;
  }
}

void CLTPairsDlg::SetView(int view) {
  m_view = view;
  const bool list = view == kList;
  m_listView->setVisible(list);
  m_editView->setVisible(!list);
  SetButtonMode(list ? ButtonMode::CancelOnly : ButtonMode::OkCancel);
  SetCancelButton(list ? GetAltRightCaption() : GetDefaultRightCaption());
  UpdateButtons();
  if (OkButton()) OkButton()->setVisible(!list);
  if (!list) {
    m_name->setEnabled(view == kEditNew);
    m_name->setFocus();
  }
}

int CLTPairsDlg::UseKind() const {
  const bool horizontal = m_useHorizontal->isChecked(), vertical = m_useVertical->isChecked();
  return horizontal && vertical ? kPairBoth : horizontal ? kPairHorizontal : vertical ? kPairVertical : kPairUnused;
}

void CLTPairsDlg::OnCompute() {
  CLTParamDlg& transformation = m_app.Transformation();
  transformation.ComputeFromPairs(
      m_holdScale->isChecked() ? CLTParamDlg::HorizontalMode::ScaleHeld : CLTParamDlg::HorizontalMode::ScaleFree,
      m_shiftOnly->isChecked() ? CLTParamDlg::VerticalMode::ShiftOnly : CLTParamDlg::VerticalMode::PlaneWhenPossible);
  transformation.UpdateResiduals();
  FillList();
}

void CLTPairsDlg::OnEditPair() {
  const int row = m_grid->GetSelectedRow();
  auto& pairs = m_app.Transformation().Pairs();
  if (row < 1 || row > static_cast<int>(pairs.size())) {
    CPrompt prompt(GetTitle(), kPromptKind, this);
    prompt.ShowMessage(CLoadStr(text::SelectPairFirst));
    return;
  }
  m_editing = &*std::next(pairs.begin(), row - 1);
  m_name->SetText(m_editing->point.name);
  m_values[0] = m_editing->sourceNorthing;
  m_values[1] = m_editing->sourceEasting;
  m_values[2] = m_editing->sourceElevation;
  m_useHorizontal->setChecked(m_editing->use == kPairHorizontal || m_editing->use == kPairBoth);
  m_useVertical->setChecked(m_editing->use == kPairVertical || m_editing->use == kPairBoth);
  UpdateEditFields();
  SetView(kEditExisting);
}

void CLTPairsDlg::OnNewPair() {
  m_newPair = std::make_unique<structPntPairs>();
  m_newPair->use = kPairBoth;
  m_editing = m_newPair.get();
  if (!m_prefill) m_values[0] = m_values[1] = m_values[2] = kUndefined;
  m_prefill = false;
  m_name->SetText({});
  m_useHorizontal->setChecked(true);
  m_useVertical->setChecked(true);
  UpdateEditFields();
  SetView(kEditNew);
}

void CLTPairsDlg::NameLeft() {
  const QString name = m_name->text().trimmed();
  if (name.isEmpty()) return;
  if (!m_app.PointExists(name)) {
    m_name->SetText({});
    return;
  }
  RefuseTakenName(name);
}

bool CLTPairsDlg::RefuseTakenName(const QString& name) {
  for (const structPntPairs& pair : m_app.Transformation().Pairs()) {
    if (&pair == m_editing || pair.point.name.compare(name, Qt::CaseInsensitive) != 0) continue;
    CPrompt prompt(GetTitle(), kPromptKind, this);
    prompt.ShowMessage(CLoadStr(text::PairNameTaken));
    m_name->SetText({});
    m_name->setFocus();
    return true;
  }
  return false;
}

void CLTPairsDlg::ValueLeft(int axis) {
  const QString typed = m_boxes[axis]->text();
  if (typed.trimmed().isEmpty()) {
    m_values[axis] = kUndefined;
  } else if (const auto value = m_app.GetUnits().ParseDistance(typed, 0, 0, true, nullptr, true, true)) {
    m_values[axis] = *value;
  } else {
    m_boxes[axis]->Refuse();
    return;
  }
  UpdateEditFields();
}

void CLTPairsDlg::UpdateEditFields() {
  const CSurveyUtility& units = m_app.GetUnits();
  for (int axis = 0; axis < 3; ++axis)
    m_boxes[axis]->SetText(m_values[axis] == kUndefined ? QString() : units.FormatDistance(m_values[axis]));
  QString suggestion;
  if (m_values[0] != kUndefined && m_values[1] != kUndefined) {
    double easting = m_values[1], northing = m_values[0], elevation = m_values[2];
    double toEasting = 0, toNorthing = 0, toElevation = 0;
    m_app.Transformation().TransformPoint(easting, northing, elevation, &toEasting, &toNorthing, &toElevation);
    suggestion = m_app.FindNearestPoint(toNorthing, toEasting, kSuggestionRadius);
  }
  m_name->SetSeedPnt(suggestion);
}

void CLTPairsDlg::OnPickFromMap() {
  HideModeless();
  m_app.PickPointOnMap(CLoadStr(text::PickPairPoint), [this](const Pnt* point) {
    if (point) {
      m_values[0] = point->northing;
      m_values[1] = point->easting;
      m_values[2] = point->elevation;
      UpdateEditFields();
    }
    ShowModeless(true);
  });
}

void CLTPairsDlg::OnOK() {
  if (m_view == kList || !m_editing) return;
  const QString name = m_name->text().trimmed();
  if (m_view == kEditNew) {
    if (name.isEmpty() || name == CLoadStr(text::NoPairPoint)) {
      CPrompt prompt(GetTitle(), kPromptKind, this);
      prompt.ShowMessage(CLoadStr(text::EnterPairPoint));
      return;
    }
    // A suggested name was never left by the user, so it is checked here as leaving the field checks it.
    if (RefuseTakenName(name)) return;
    m_editing->point.name = name;
  }
  m_editing->sourceNorthing = m_values[0];
  m_editing->sourceEasting = m_values[1];
  m_editing->sourceElevation = m_values[2];
  m_editing->use = UseKind();
  if (m_view == kEditNew) m_app.Transformation().Pairs().push_back(*m_newPair);
  m_newPair.reset();
  m_editing = nullptr;
  m_app.Transformation().UpdateResiduals();
  m_pairsChanged = true;
  FillList();
  SetView(kList);
}

void CLTPairsDlg::OnCancel() {
  if (m_view != kList) {
    m_newPair.reset();
    m_editing = nullptr;
    SetView(kList);
    return;
  }
  ClosePairs();
}

void CLTPairsDlg::ClosePairs() {
  if (m_pairsChanged) {
    if (m_params && !m_params->IsChanged()) {
      CPrompt prompt(GetTitle(), kPromptKind, this);
      prompt.ShowMessage(CLoadStr(text::PairsNotFitted));
    }
    m_app.WriteRawNote(CLoadStr(text::PairsNote));
    for (const structPntPairs& pair : m_app.Transformation().Pairs()) {
      if (!pair.usable) continue;
      const ControlPair record = ToControlPair(pair);
      m_app.WriteControlPair(record);
      m_app.WriteLocalPoint(record);
    }
    m_pairsChanged = false;
  }
  HideModeless();
  if (m_params) {
    m_params->ShowModeless(true);
    m_params->Refresh();
  }
}
