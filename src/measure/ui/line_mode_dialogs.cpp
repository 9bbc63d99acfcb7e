#include "measure/ui/line_mode_dialogs.h"

#include "data/raw_file.h"
#include "instruments/ui/instrument_bar.h"
#include "measure/hidden_points.h"
#include "measure/survey_controller.h"
#include "measure/ui/texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/widgets/button.h"
#include "ui/edit.h"
#include "units/point_lookup.h"
#include "units/survey_utility.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <cmath>

namespace {

constexpr int kValueEntry = 256;
constexpr int kPickIcon = 633;
constexpr int kPickResult = 3;

QStringList Texts(std::initializer_list<const Text*> texts) {
  QStringList list;
  for (const Text* text : texts) list << CLoadStr(*text);
  return list;
}

ShotGridTexts IntersectTexts() {
  ShotGridTexts texts;
  texts.title = CLoadStr(text::LineIntersectTitle);
  texts.helpPage = QStringLiteral("Two_Line_Intersection.htm");
  texts.okCaption = CLoadStr(text::LineIntersectOk);
  texts.extraCaption = CLoadStr(text::LineIntersectStore);
  texts.columns = Texts({&text::LineIntersectColumnPoint, &text::LineIntersectColumnHa, &text::LineIntersectColumnZa,
                         &text::LineIntersectColumnSd, &text::LineIntersectColumnHr, &text::LineIntersectColumnHi});
  texts.rowLabels =
      Texts({&text::LineIntersectRow1, &text::LineIntersectRow2, &text::LineIntersectRow3, &text::LineIntersectRow4});
  texts.prompt = CLoadStr(text::LineIntersectPrompt);
  texts.rowPrompts = Texts({&text::LineIntersectPrompt1, &text::LineIntersectPrompt2, &text::LineIntersectPrompt3,
                            &text::LineIntersectPrompt4});
  texts.storeNote = CLoadStr(text::LineIntersectNote);
  texts.failure = CLoadStr(text::LineIntersectFailure);
  return texts;
}

ShotGridTexts AngleOffsetTexts() {
  ShotGridTexts texts;
  texts.title = CLoadStr(text::LineAngleOffsetTitle);
  texts.helpPage = QStringLiteral("Line_-_Angle_Offset.htm");
  texts.okCaption = CLoadStr(text::LineAngleOffsetOk);
  texts.extraCaption = CLoadStr(text::LineAngleOffsetStore);
  texts.columns =
      Texts({&text::LineAngleOffsetColumnPoint, &text::LineAngleOffsetColumnHa, &text::LineAngleOffsetColumnZa,
             &text::LineAngleOffsetColumnSd, &text::LineAngleOffsetColumnHr, &text::LineAngleOffsetColumnHi});
  texts.rowLabels = Texts({&text::LineAngleOffsetRow1, &text::LineAngleOffsetRow2, &text::LineAngleOffsetRow3});
  texts.prompt = CLoadStr(text::LineAngleOffsetPrompt);
  texts.rowPrompts =
      Texts({&text::LineAngleOffsetPrompt1, &text::LineAngleOffsetPrompt2, &text::LineAngleOffsetPrompt3});
  texts.storeNote = CLoadStr(text::LineAngleOffsetNote);
  texts.failure = CLoadStr(text::LineAngleOffsetFailure);
  return texts;
}

ShotGridTexts DistanceOffsetTexts() {
  ShotGridTexts texts;
  texts.title = CLoadStr(text::LineDistanceOffsetTitle);
  texts.helpPage = QStringLiteral("Line_-_Distance_Offset.htm");
  texts.okCaption = CLoadStr(text::LineDistanceOffsetOk);
  texts.extraCaption = CLoadStr(text::LineDistanceOffsetStore);
  texts.columns =
      Texts({&text::LineDistanceOffsetColumnPoint, &text::LineDistanceOffsetColumnHa, &text::LineDistanceOffsetColumnZa,
             &text::LineDistanceOffsetColumnSd, &text::LineDistanceOffsetColumnHr, &text::LineDistanceOffsetColumnHi});
  texts.rowLabels = Texts({&text::LineDistanceOffsetRow1, &text::LineDistanceOffsetRow2});
  texts.prompt = CLoadStr(text::LineDistanceOffsetPrompt);
  texts.rowPrompts = Texts({&text::LineDistanceOffsetPrompt1, &text::LineDistanceOffsetPrompt2});
  texts.storeNote = CLoadStr(text::LineDistanceOffsetNote);
  return texts;
}

ShotGridTexts PerpendicularTexts() {
  ShotGridTexts texts;
  texts.title = CLoadStr(text::LinePerpendicularTitle);
  texts.helpPage = QStringLiteral("Line_-_Perpendicular_Point.htm");
  texts.okCaption = CLoadStr(text::LinePerpendicularOk);
  texts.extraCaption = CLoadStr(text::LinePerpendicularStore);
  texts.columns =
      Texts({&text::LinePerpendicularColumnPoint, &text::LinePerpendicularColumnHa, &text::LinePerpendicularColumnZa,
             &text::LinePerpendicularColumnSd, &text::LinePerpendicularColumnHr, &text::LinePerpendicularColumnHi});
  texts.rowLabels = Texts({&text::LinePerpendicularRow1, &text::LinePerpendicularRow2, &text::LinePerpendicularRow3});
  texts.prompt = CLoadStr(text::LinePerpendicularPrompt);
  texts.rowPrompts =
      Texts({&text::LinePerpendicularPrompt1, &text::LinePerpendicularPrompt2, &text::LinePerpendicularPrompt3});
  texts.storeNote = CLoadStr(text::LinePerpendicularNote);
  texts.failure = CLoadStr(text::LinePerpendicularFailure);
  texts.slotLabels = QStringList{QSprintf(text::LinePerpendicularSlot, 1), QSprintf(text::LinePerpendicularSlot, 2),
                                 CLoadStr(text::LinePerpendicularThird)};
  return texts;
}

}  // namespace

// ---- Two-line intersection ------------------------------------------------------------------------------

CLineIntersectDlg::CLineIntersectDlg(ShotGridServices services, QWidget* parent)
    : CShotGridDlg(ShotGridKind::LineIntersect, IntersectTexts(), std::move(services), parent) {}

bool CLineIntersectDlg::ComputePoint(Pnt& point, QString& failure) {
  const HiddenPointStatus status = TwoLineIntersection(Table().Slot(0).point, Table().Slot(1).point,
                                                       Table().Slot(2).point, Table().Slot(3).point, point);
  failure = FailureOf(status);
  return status == HiddenPointStatus::Ok;
}

// ---- Line angle offset ----------------------------------------------------------------------------------

CLineAngOffsetDlg::CLineAngOffsetDlg(ShotGridServices services, QWidget* parent)
    : CShotGridDlg(ShotGridKind::LineAngleOffset, AngleOffsetTexts(), std::move(services), parent) {}

bool CLineAngOffsetDlg::ComputePoint(Pnt& point, QString& failure) {
  CSurveyController* controller = m_services.controller;
  const std::optional<Sight> sight = controller ? controller->SightOf(Table().Slot(2).shot) : std::nullopt;
  if (!sight) {
    failure = CLoadStr(text::ModeNeedsSetup);
    return false;
  }
  const HiddenPointStatus status = LineAngleOffsetPoint(Table().Slot(0).point, Table().Slot(1).point, *sight, point);
  failure = FailureOf(status);
  return status == HiddenPointStatus::Ok;
}

void CLineAngOffsetDlg::BeforeMeasure() {
  if (m_services.setMeasureKind)
    m_services.setMeasureKind(Table().CurrentRow() == 2 ? kMeasureKindAnglesOnly : kMeasureKindWithDistance);
}

// ---- Line distance offset -------------------------------------------------------------------------------

CLineDistOffsetDlg::CLineDistOffsetDlg(ShotGridServices services, QWidget* parent)
    : CShotGridDlg(ShotGridKind::LineDistanceOffset, DistanceOffsetTexts(), std::move(services), parent) {
  const Text* labels[3] = {&text::LineOffsetAlongLabel, &text::LineOffsetSquareLabel, &text::LineOffsetVerticalLabel};
  const Text* first[3] = {&text::LineOffsetAlongFirst, &text::LineOffsetSquareFirst, &text::LineOffsetVerticalFirst};
  const int editIds[3] = {746, 745, 1284};
  const int signIds[3] = {1153, 1152, 1151};
  auto* offsets = new QWidget;
  auto* grid = new QGridLayout(offsets);
  grid->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 3; ++i) {
    m_edits[i] = new CEditEx;
    m_edits[i]->setObjectName(QString::number(editIds[i]));
    m_edits[i]->Init(kValueEntry, this);
    m_signs[i] = new CBtn;
    m_signs[i]->Initialize(signIds[i], 0, CLoadStr(*first[i]));
    auto* label = new QLabel(CLoadStr(*labels[i]));
    label->setBuddy(m_edits[i]);
    grid->addWidget(label, i, 0);
    grid->addWidget(m_edits[i], i, 1);
    grid->addWidget(m_signs[i], i, 2);
    connect(m_edits[i], &CEditEx::Committed, this, [this, i] { ReadOffset(i); });
    connect(m_signs[i], &CBtn::Command, this, [this, i] {
      Table().signs[i] = -Table().signs[i];
      ShowOffsets();
    });
  }
  AddBelowGrid(offsets);
}

void CLineDistOffsetDlg::ReadOffset(int which) {
  if (const CSurveyUtility* utility = m_services.utility) {
    const auto value = utility->ParseDistance(m_edits[which]->text(), 0, 0, true, nullptr, true, true);
    if (!value || !IsDefined(*value)) return m_edits[which]->Refuse();
    // Only the direction button gives the sign.
    Table().offsets[which] = std::fabs(*value);
  }
  ShowOffsets();
}

void CLineDistOffsetDlg::ShowOffsets() {
  const Text* positive[3] = {&text::LineOffsetRight, &text::LineOffsetBeyond, &text::LineOffsetUp};
  const Text* negative[3] = {&text::LineOffsetLeft, &text::LineOffsetBefore, &text::LineOffsetDown};
  for (int i = 0; i < 3; ++i) {
    const double value = Table().offsets[i];
    m_edits[i]->SetText(m_services.utility ? m_services.utility->FormatDistance(value)
                                           : QString::number(value, 'f', 3));
    m_signs[i]->SetCaption(CLoadStr(Table().signs[i] < 0 ? *negative[i] : *positive[i]));
  }
}

bool CLineDistOffsetDlg::ComputePoint(Pnt& point, QString& failure) {
  LineOffsets offsets;
  for (int i = 0; i < 3; ++i) {
    offsets.magnitude[i] = Table().offsets[i];
    offsets.sign[i] = Table().signs[i];
  }
  const double turn =
      difazm(FaceLeft(Table().Slot(0).shot).horizontalAngle, FaceLeft(Table().Slot(1).shot).horizontalAngle);
  const HiddenPointStatus status =
      LineDistanceOffsetPoint(Table().Slot(0).point, Table().Slot(1).point, turn, offsets, point);
  failure = FailureOf(status);
  return status == HiddenPointStatus::Ok;
}

void CLineDistOffsetDlg::WriteExtraNotes() {
  CTDSRaw* raw = m_services.raw;
  if (!raw) return;
  const Text* notes[3] = {&text::LineOffsetAlongNote, &text::LineOffsetSquareNote, &text::LineOffsetVerticalNote};
  for (int i = 0; i < 3; ++i) raw->WriteNote(QSprintf(*notes[i], Table().signs[i] * Table().offsets[i]));
}

// ---- Line perpendicular point ---------------------------------------------------------------------------

CLinePerpPntDlg::CLinePerpPntDlg(ShotGridServices services, QWidget* parent)
    : CShotGridDlg(ShotGridKind::LinePerpendicularPoint, PerpendicularTexts(), std::move(services), parent) {
  auto* row = new QWidget;
  auto* layout = new QGridLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  m_name = new CEditEx;
  m_name->setObjectName(QStringLiteral("2654"));
  m_name->Init(edit_mode::PointName, this);
  m_pick = new CBtn;
  m_pick->Initialize(1151, kPickIcon, CLoadStr(text::LinePerpendicularPick));
  auto* label = new QLabel(CLoadStr(text::LinePerpendicularName));
  label->setBuddy(m_name);
  layout->addWidget(label, 0, 0);
  layout->addWidget(m_name, 0, 1);
  layout->addWidget(m_pick, 0, 2);
  AddBelowGrid(row);
  // The name acts only when the user changed it: leaving it untouched keeps a measured third shot.
  connect(m_name, &CEditEx::Committed, this, &CLinePerpPntDlg::OnNameCommitted);
  connect(m_pick, &CBtn::Command, this, [this] {
    DrawFeedback();
    EndDialog(kPickResult);
  });
}

void CLinePerpPntDlg::PrepareShot(const Shot* shot, const Pnt* picked, int kind, int reset) {
  (void)kind;
  if (reset == 1) {
    SetShot(nullptr, 1);
  } else if (picked) {
    Table().SetStoredPoint(picked);
  } else if (shot) {
    SetShot(shot, 0);
  }
}

void CLinePerpPntDlg::OnNameCommitted() {
  const QString name = m_name->text().trimmed();
  const IPointLookup* points = m_services.utility ? m_services.utility->GetPointLookup() : nullptr;
  const std::optional<Pnt> found = points && !name.isEmpty() ? points->FindPoint(name) : std::nullopt;
  Table().SetStoredPoint(found ? &*found : nullptr);
  FillShotGrid();
}

void CLinePerpPntDlg::OnFilled() {
  const ShotSlot& third = Table().Slot(2);
  m_name->SetText(third.picked ? third.point.name : QString());
}

bool CLinePerpPntDlg::ComputePoint(Pnt& point, QString& failure) {
  Pnt third = Table().Slot(2).point;
  if (Table().Slot(2).picked) {
    // The stored point as the project holds it now: it may have moved or gone since it was named.
    const IPointLookup* points = m_services.utility ? m_services.utility->GetPointLookup() : nullptr;
    const std::optional<Pnt> now = points ? points->FindPoint(third.name) : std::nullopt;
    if (!now) {
      failure = QSprintf(text::PointGone, third.name);
      Table().SetStoredPoint(nullptr);
      FillShotGrid();
      return false;
    }
    third = *now;
    Table().SetStoredPoint(&third);
  }
  const HiddenPointStatus status = LinePerpendicularPoint(Table().Slot(0).point, Table().Slot(1).point, third, point);
  failure = FailureOf(status);
  return status == HiddenPointStatus::Ok;
}
