#pragma once

/// The antenna of the working GNSS profile: the antenna of the receiver's make, the point on it that the
/// height is measured to, the measured height, and for a user-defined antenna its offsets in millimetres.
/// The page works on a copy of the profile's antenna, written back when an antenna or measuring point is
/// chosen and on OK, and then sent to a connected receiver.

#include "ui/dialog.h"

#include <QString>

#include <functional>

class CComboEx;
class CEditEx;
class CForm;
class CGPSConfig;
class CSurveyUtility;
struct structG2Antenna;

/// The profile's antenna block.
struct GnssAntennaBlock {
  QString model, point;
  double height = 0;                                    ///< m
  double l1 = 0, l2 = 0, horizontal = 0, vertical = 0;  ///< mm
};

class CPageGPSCfgAnt : public CKWDialog {
  Q_OBJECT
 public:
  /// `receiverActive` tells whether a receiver is connected; `sendAntenna` sends the profile's antenna to it,
  /// 0 when it refused.
  CPageGPSCfgAnt(CGPSConfig& config, CSurveyUtility& units, std::function<bool()> receiverActive,
                 std::function<int()> sendAntenna, QWidget* parent = nullptr);
  ~CPageGPSCfgAnt() override;

  /// Mode 0 from the configuration sheet, 1 from the task menu (offsets never editable): 1 OK, 2 Cancel.
  int DoModalMode(int mode);

  [[nodiscard]] CComboEx* AntennaList() const { return m_antenna; }
  [[nodiscard]] CComboEx* PointList() const { return m_pointList; }
  [[nodiscard]] CEditEx* PointText() const { return m_pointText; }
  [[nodiscard]] CEditEx* Height() const { return m_height; }
  [[nodiscard]] CEditEx* L1() const { return m_l1; }
  [[nodiscard]] CEditEx* Vertical() const { return m_vertical; }
  [[nodiscard]] CEditEx* Horizontal() const { return m_horizontal; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  void Fill();
  void TakeRow(int index);
  void OnRowChosen(CComboEx* list);
  void Apply();
  std::optional<double> Millimetres(const QString& text) const;

  CGPSConfig& m_config;
  CSurveyUtility& m_units;
  std::function<bool()> m_receiverActive;
  std::function<int()> m_sendAntenna;
  int m_mode = 0;
  bool m_filling = false;
  GnssAntennaBlock m_copy;
  CComboEx* m_antenna = nullptr;
  CForm* m_form = nullptr;
  CComboEx* m_pointList = nullptr;
  CEditEx* m_pointText = nullptr;
  CEditEx* m_height = nullptr;
  CEditEx* m_l1 = nullptr;
  CEditEx* m_vertical = nullptr;
  CEditEx* m_horizontal = nullptr;
};
