#include "app/job_info_page.h"

#include "app/texts.h"

#include "ui/edit.h"
#include "ui/form.h"

#include "platform/base/format.h"

namespace {

constexpr Text kLabels[kJobFieldCount] = {text::JobCrew,     text::JobInstrument, text::JobSerial, text::JobTemperature,
                                          text::JobPressure, text::JobPpm,        text::JobNote1,  text::JobNote2};
constexpr Text kNotes[kJobFieldCount] = {text::JobNoteCrew,        text::JobNoteInstrument, text::JobNoteSerial,
                                         text::JobNoteTemperature, text::JobNotePressure,   text::JobNotePpm,
                                         text::JobNoteNote1,       text::JobNoteNote2};

}  // namespace

CPageProjJob::CPageProjJob(QWidget* parent) : CKWDialog(parent) {
  setObjectName(QStringLiteral("CPageProjJob"));
  SetTitle(CLoadStr(text::JobPageTitle));
  CForm* form = AddForm();
  for (int i = 0; i < kJobFieldCount; ++i)
    m_fields[static_cast<std::size_t>(i)] = form->AddText(kLabels[i], kJobFieldLength);
}

void CPageProjJob::OnInitDialog() {
  SetTitle(CLoadStr(text::JobInformationTitle));
  SetHelpTopic(QStringLiteral("job_info.htm"));
  for (int i = 0; i < kJobFieldCount; ++i) {
    CEditEx* field = m_fields[static_cast<std::size_t>(i)];
    field->Init(edit_mode::Text);
    field->setMaxLength(kJobFieldLength);
    field->SetText(values[static_cast<std::size_t>(i)]);
  }
}

void CPageProjJob::OnOK() {
  for (int i = 0; i < kJobFieldCount; ++i)
    values[static_cast<std::size_t>(i)] = m_fields[static_cast<std::size_t>(i)]->text().left(kJobFieldLength);
  EndDialog(IdOk);
}

QStringList JobChangeNotes(const std::array<QString, kJobFieldCount>& before,
                           const std::array<QString, kJobFieldCount>& after) {
  if (before == after) return {};
  QStringList notes;
  for (int i = 0; i < kJobFieldCount; ++i) notes << QSprintf(kNotes[i], after[static_cast<std::size_t>(i)]);
  return notes;
}
