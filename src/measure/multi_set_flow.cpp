#include "measure/survey_controller.h"

#include "measure/texts.h"
#include "platform/base/format.h"
#include "platform/base/user_prompt.h"

void CSurveyController::RunMultiSet(int step, Shot* shot) {
  switch (step) {
    case 0: {
      if (currentSetup.IsComplete(1) == 1 && m_prompt &&
          m_prompt->AskWithHelp(CLoadStr(text::MultiSetFromSetupQuestion), CLoadStr(text::MultiSetTitle),
                                QStringLiteral("measurement_mode_muti_set.htm"))) {
        // A backsight by azimuth gives the backsight set the name of its text.
        multiSetRounds.ResetWithBacksight(currentSetup.BacksightName());
        multiSetRounds.AddObservation(currentSetup.BacksightName(), currentSetup.backsightShot);
        multiSetSetup = currentSetup;
        RunMultiSet(3);
        return;
      }
      RunSetup(1);
      return;
    }
    case 1: {
      if (m_setupScreens) {
        CSetupObs accepted;
        if (m_setupScreens->SetupDialogRecord(accepted)) workSetup = accepted;
      }
      RunSetup(3);
      multiSetSetup = workSetup.setup;
      DrawSetup(&multiSetSetup);
      multiSetRounds.ResetWithBacksight(workSetup.azimuthOnly == 1 ? QString() : multiSetSetup.BacksightName());
      RunMultiSet(3);
      return;
    }
    case 2:
      if (m_procedures) m_procedures->SetStatusText({});
      // A shot while no set is chosen is dropped.
      if (!shot || multiSetRounds.TargetName().isEmpty()) return;
      multiSetRounds.AddObservation(multiSetRounds.TargetName(), *shot);
      RunMultiSet(3);
      return;
    case 3: {
      const int result = m_multiSetScreens ? m_multiSetScreens->RunMultiSetList() : 0;
      if (result == 1) {
        if (m_procedures) {
          m_procedures->SetMeasureMode(kModeMultiSet);
          m_procedures->SetStatusText(QSprintf(text::MultiSetMeasureNext, multiSetRounds.TargetName()));
        }
        return;
      }
      DrawSetup(nullptr);
      if (m_procedures) {
        m_procedures->RestoreMeasureMode();
        m_procedures->SetStatusText({});
      }
      return;
    }
    default:
      return;
  }
}
