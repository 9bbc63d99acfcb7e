#include "measure/ui/occupy_room_dialog.h"

#include "data/raw_file.h"
#include "instruments/t2.h"
#include "measure/survey_controller.h"
#include "measure/ui/setup_mode_texts.h"
#include "platform/base/format.h"
#include "platform/survey/computations.h"
#include "platform/widgets/button.h"
#include "setup/occupy_room.h"
#include "ui/edit.h"
#include "ui/form.h"
#include "ui/prompt.h"
#include "ui/texts.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QComboBox>

namespace {

constexpr int kValueEntry = 256;
constexpr int kQuestionIcon = 4;
constexpr int kInstrumentHeightKind = 4;
constexpr int kOccupyRoomMode = 19;

}  // namespace

COccupyRoomDlg::COccupyRoomDlg(CSurveyController& controller, CTDSRaw& raw, T2* driver, const CSurveyUtility& utility,
                               OccupyRoomFrame frame, QWidget* parent)
    : CKWDialog(parent), m_controller(controller), m_raw(raw), m_driver(driver), m_utility(utility), m_frame(frame) {
  SetTitle(CLoadStr(text::OccupyRoomTitle));
  SetButtonMode(ButtonMode::ThreeEqual);
  SetOkButton(CLoadStr(text::OccupyRoomMeasure));
  SetExtraButton(CLoadStr(text::OccupyRoomCompute));
  SetCancelButton(CLoadStr(text::Close));
  SetHelpTopic(QStringLiteral("Occupy_Room.htm"));
  CForm* form = AddForm();
  m_fields[0] = form->AddDistance(text::OccupyRoomHeight);
  m_fields[1] = form->AddDistance(text::OccupyRoomEasting);
  m_fields[2] = form->AddDistance(text::OccupyRoomNorthing);
  m_fields[3] = form->AddDistance(text::OccupyRoomElevation);
  m_direction = form->AddChoice(text::OccupyRoomDirection, {CLoadStr(text::Baseline0), CLoadStr(text::Baseline90),
                                                            CLoadStr(text::Baseline180), CLoadStr(text::Baseline270)});
  for (int i = 0; i < 4; ++i) {
    m_fields[i]->Init(kValueEntry, this);
    connect(m_fields[i], &CEditEx::Committed, this, [this, i] {
      const auto value = m_utility.ParseDistance(m_fields[i]->text(), 0, 0, true, nullptr, true, true);
      if (!value) return m_fields[i]->Refuse();
      double* targets[] = {&m_height, &m_origin.easting, &m_origin.northing, &m_origin.elevation};
      *targets[i] = *value;
      RefreshFields();
    });
  }
  connect(m_direction, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) m_directionIndex = index;
  });
  Reset();
}

void COccupyRoomDlg::Reset() {
  m_height = 0.0;
  m_shots[0].slopeDistance = m_shots[1].slopeDistance = kUndefined;
  m_directionIndex = 0;
  m_count = 0;
  m_ask = 1;
  crds_initPnt(m_origin);
  m_origin.easting = m_origin.northing = m_origin.elevation = 0.0;
}

int COccupyRoomDlg::AddShot(const Shot& shot) {
  // The mode never hands over a third shot before the count starts again; one that came would be dropped.
  if (m_count >= 2) return 1;
  m_shots[m_count++] = shot;
  if (m_count == 1 && m_frame.statusText) m_frame.statusText(CLoadStr(text::OccupyRoomSecondShot));
  return m_count == 2 ? 1 : 0;
}

void COccupyRoomDlg::OnInitDialog() {
  if (m_controller.currentSetup.IsComplete(1) == 1 && m_ask == 1) {
    m_ask = 0;
    if (CPrompt(GetTitle(), kQuestionIcon, this).AskYesNo(CLoadStr(text::OccupyRoomReplaceSetup)) != 1) {
      EndDialog(IdCancel);
      return;
    }
  }
  m_ask = 0;
  m_direction->setCurrentIndex(m_directionIndex);
  if (ExtraButton())
    ExtraButton()->setEnabled(m_count == 2 && IsDefined(m_shots[0].slopeDistance) &&
                              IsDefined(m_shots[1].slopeDistance));
  RefreshFields();
  if (m_frame.statusText) m_frame.statusText({});
}

void COccupyRoomDlg::RefreshFields() {
  const double values[] = {m_height, m_origin.easting, m_origin.northing, m_origin.elevation};
  for (int i = 0; i < 4; ++i) m_fields[i]->SetText(m_utility.FormatDistance(values[i]));
}

void COccupyRoomDlg::OnOK() {
  if (!CommitFocusedField()) return;
  if (m_frame.statusText) m_frame.statusText(CLoadStr(text::OccupyRoomFirstShot));
  if (m_frame.setMeasureMode) m_frame.setMeasureMode(kOccupyRoomMode);
  m_count = 0;
  EndDialog(kMeasure);
}

void COccupyRoomDlg::OnCompute() {
  if (!CommitFocusedField()) return;
  const double direction = kBaselineDirections[m_directionIndex];
  const std::optional<OccupyRoomSetup> room = ComputeOccupyRoom(m_origin, m_shots[0], m_shots[1], direction, m_height);
  // Two shots to one point give the baseline no direction.
  if (!room) {
    CPrompt(GetTitle(), kQuestionIcon, this).ShowMessage(CLoadStr(text::OccupyRoomPointsCoincide));
    return;
  }
  Pnt station = room->station;
  m_controller.CopyNextPointName(station.name);
  const double heightMetres = m_utility.ConvertDistance(m_height, units::kCurrentUnit, units::kMetre);
  // The setup holds its backsight azimuth as displayed: from south when the project counts so.
  const double backsightAzimuth = m_utility.ToDisplayDirection(room->originAzimuth);
  // The station reaches the table only with its records, the notes and the setup records whose occupied-point
  // record holds it; a refusal is told by the raw file, and no setup is made.
  const auto writeRecords = [&](const Pnt& stored) {
    return WriteNotes() &&
           m_raw.WriteSetupRecords(stored, nullptr, backsightAzimuth, room->originShot, heightMetres) == 1;
  };
  if (!m_frame.storeStation || !m_frame.storeStation(station, CLoadStr(text::OccupyRoomStoreTitle), writeRecords))
    return;

  if (m_driver) m_driver->SetHeight(heightMetres, kInstrumentHeightKind);
  COrientate& setup = m_controller.currentSetup;
  setup.Clear();
  setup.SetOccupiedPoint(station.name);
  setup.backsightAzimuth = backsightAzimuth;
  setup.orientationSet = 1;
  setup.backsightShot = room->originShot;
  setup.backsightMeasured = 1;
  setup.instrumentHeight = m_height;
  setup.heightSet = 1;
  m_controller.DrawSetup(nullptr);
  EndDialog(IdCancel);
}

bool COccupyRoomDlg::WriteNotes() {
  if (m_raw.WriteNote(CLoadStr(text::OccupyRoomNote)) != 1 ||
      m_raw.WriteNote(CLoadStr(text::OccupyRoomDirectionNote) + m_direction->itemText(m_directionIndex)) != 1 ||
      m_raw.WriteNote(QSprintf(QStringLiteral("N %.4f,E %.4f,EL%.4f,--Origin Pnt"), m_origin.northing, m_origin.easting,
                               m_origin.elevation)) != 1)
    return false;
  const char* endings[] = {"--Pnt for Origin", "--Pnt on Baseline"};
  for (int i = 0; i < 2; ++i) {
    const Shot& s = m_shots[i];
    if (m_raw.WriteNote(QSprintf(QStringLiteral("HI%.3f,HR%.3f,AR%s,ZE%s,SD%.4f,%s"), m_height, s.targetHeight,
                                 m_raw.FormatAngle(s.horizontalAngle), m_raw.FormatAngle(s.zenith), s.slopeDistance,
                                 QString::fromLatin1(endings[i]))) != 1)
      return false;
  }
  return true;
}
