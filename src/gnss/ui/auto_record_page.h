#pragma once

/// How automatic recording records points while the rover moves: one point per travelled distance or one
/// per time interval. Every change goes into the working profile at once; Cancel keeps what was changed.

#include "ui/dialog.h"

class CEditEx;
class CSurveyUtility;
class QComboBox;
struct structProfileG2;

class CPageGPSCfgAuto : public CKWDialog {
  Q_OBJECT

 public:
  CPageGPSCfgAuto(structProfileG2& profile, CSurveyUtility& units, QWidget* parent = nullptr);

  [[nodiscard]] QComboBox* ModeChoice() const { return m_mode; }
  [[nodiscard]] CEditEx* DistanceField() const { return m_distance; }
  [[nodiscard]] CEditEx* TimeField() const { return m_time; }

 protected:
  void OnInitDialog() override;

 private:
  void Fill();
  void OnModeChosen(int index);
  void OnDistanceLeft();
  void OnTimeLeft();
  /// Tells `message` when there is one and refuses the text of `field`, which stays there for mending.
  void Refuse(CEditEx* field, const QString& message);

  structProfileG2& m_profile;
  CSurveyUtility& m_units;
  QComboBox* m_mode = nullptr;
  CEditEx* m_distance = nullptr;
  CEditEx* m_time = nullptr;
  bool m_filling = false;
};
