#pragma once

/// The check of the backsight: a new shot to the backsight beside the setup's backsight observation, with
/// the differences of the circle readings, of the horizontal distance against the one from coordinates and
/// of the elevation reached. Reset makes the new shot the setup's backsight observation and writes the setup
/// records again. The comparison goes into the raw file as notes, once, on OK or on the reset; closing with
/// the cancel key writes nothing.

#include "platform/survey/shot.h"
#include "ui/dialog.h"

#include <array>

class CBtn;
class CStaticEx;
class CSurveyController;
class CSurveyUtility;
class CTDSRaw;

class CDlgCheckBs : public CKWDialog {
  Q_OBJECT
 public:
  /// The compared values, in the order they are shown.
  enum Value : int {
    kSetupHorizontal,
    kCheckHorizontal,
    kHorizontalDifference,
    kSetupZenith,
    kCheckZenith,
    kZenithDifference,
    kCoordinateDistance,
    kCheckDistance,
    kDistanceDifference,
    kHeightDifference,
    kValueCount
  };

  /// `raw` takes the notes and the rewritten setup records; it may be null.
  CDlgCheckBs(CSurveyController& controller, const CSurveyUtility& utility, CTDSRaw* raw, QWidget* parent = nullptr);
  ~CDlgCheckBs() override;

  /// The check shot (degrees; distance and target height in the display unit), before the dialog runs.
  void SetShot(const Shot& shot) { m_shot = shot; }

  [[nodiscard]] QString ValueText(Value value) const { return m_texts[value]; }
  [[nodiscard]] QString Summary() const { return m_summary; }
  [[nodiscard]] bool WasReset() const { return m_reset; }
  [[nodiscard]] CBtn* ResetButton() const { return m_resetButton; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void ComputeTexts();
  [[nodiscard]] QString ComputeHeightDifference();
  void OnResetBacksight();
  void WriteNotes();

  CSurveyController& m_controller;
  const CSurveyUtility& m_utility;
  CTDSRaw* m_raw;
  Shot m_shot;
  std::array<QString, kValueCount> m_texts;
  QString m_summary;
  bool m_reset = false;
  bool m_notesWritten = false;
  std::array<CStaticEx*, kValueCount> m_values{};
  CStaticEx* m_summaryValue = nullptr;
  CBtn* m_resetButton = nullptr;
};
