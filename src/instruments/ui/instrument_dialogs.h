#pragma once

/// The instrument's pages: make, model and ports with the connect button; the distance measurement; the
/// prism search; and the electronic level. The pages edit the driver's current profile; OK keeps what was
/// typed, Cancel leaves the profile as it was.

#include "instruments/level_bubble.h"
#include "instruments/profile.h"
#include "instruments/reading.h"
#include "ui/dialog.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

class CComboEx;
class CEditEx;
class CStaticEx;
class QLabel;
class CSurveyUtility;
class QCheckBox;
class T2;

/// Make, model and communication: the model table's default line settings go with a newly chosen model.
class CT2CfgMakeDlg : public CKWDialog {
  Q_OBJECT

 public:
  explicit CT2CfgMakeDlg(T2& driver, QWidget* parent = nullptr);

  /// The make bits that have a name, in table order.
  [[nodiscard]] static std::vector<std::uint32_t> Makes();
  /// The model codes of one make bit, in code order.
  [[nodiscard]] static std::vector<std::uint32_t> ModelsOfMake(std::uint32_t makeBit);

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnExtra() override;

 private:
  void FillModels();
  void ModelChosen();
  void ShowPorts();
  bool ReadFields();
  void Connect();

  T2& m_driver;
  CProfileT2 m_saved;
  std::uint32_t m_savedModel = 0;
  CComboEx* m_make;
  CComboEx* m_model;
  CComboEx* m_port;
  CComboEx* m_baud;
  CComboEx* m_dataBits;
  CComboEx* m_parity;
  CEditEx* m_bluetooth;
  CComboEx* m_radioPort;
  CComboEx* m_radioType;
  CEditEx* m_channel;
  CEditEx* m_station;
  CEditEx* m_remote;
  /// The texts the screen last showed in the Bluetooth, channel, station and remote fields: a field whose text
  /// differs holds what the user typed, which a new model keeps.
  QStringList m_shownTyped;
};

/// The distance measurement page: EDM mode, time-out, distance limits, prism offsets, guide light level and
/// the three tolerances of the check shots.
class CT2CfgEDMDlg : public CKWDialog {
  Q_OBJECT

 public:
  CT2CfgEDMDlg(T2& driver, const CSurveyUtility* utility, QWidget* parent = nullptr);

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  T2& m_driver;
  const CSurveyUtility* m_utility;
  CComboEx* m_edmMode;
  CEditEx* m_timeout;
  CEditEx* m_minimum;
  CEditEx* m_maximum;
  CEditEx* m_offsetForesight;
  CEditEx* m_offsetBacksight;
  CEditEx* m_offsetReflectorless;
  CComboEx* m_guideLight = nullptr;
  CEditEx* m_toleranceHorizontal;
  CEditEx* m_toleranceVertical;
  CEditEx* m_toleranceDistance;
};

/// The prism search page: the search mode (of those the model offers), the window and automatic search.
class CT2CfgSearchDlg : public CKWDialog {
  Q_OBJECT

 public:
  explicit CT2CfgSearchDlg(T2& driver, QWidget* parent = nullptr);

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  T2& m_driver;
  CComboEx* m_mode;
  CEditEx* m_horizontalRange;
  CEditEx* m_verticalRange;
  CEditEx* m_horizontalCentre;
  CEditEx* m_verticalCentre;
  QCheckBox* m_automatic;
};

/// The base of the level screen: while open it takes the driver's tilt notices, which arrive from the status
/// thread through `NotifyTilt`, and redraws on the screen's thread.
class CT2LevelBaseDlg : public CKWDialog {
  Q_OBJECT

 public:
  explicit CT2LevelBaseDlg(QWidget* parent = nullptr);
  ~CT2LevelBaseDlg() override;
  /// Any thread: a new tilt reading is there; the open level screen redraws.
  static void NotifyTilt();

 signals:
  /// What `NotifyTilt` sends to the open screen; queued to its thread.
  void TiltPosted();

 protected:
  virtual void OnTiltMessage() {}
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};

class CLevelBubbleView;

/// The electronic level: the bubble and two vials, the tilt texts, the vial division, the tolerance and
/// whether the level is checked before measuring. The instrument's level display runs while it is open.
class CT2LevelDlg : public CT2LevelBaseDlg {
  Q_OBJECT

 public:
  explicit CT2LevelDlg(T2& driver, QWidget* parent = nullptr);
  [[nodiscard]] CLevelBubbleLogic& Logic() { return m_logic; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnTiltMessage() override;

 private:
  void Close(int result);
  T2& m_driver;
  CLevelBubbleLogic m_logic;
  CForm* m_form;
  CLevelBubbleView* m_view;
  QLabel* m_levelNote;
  CStaticEx* m_tiltX;
  CStaticEx* m_tiltY;
  CComboEx* m_plummet = nullptr;
  CComboEx* m_division;
  CComboEx* m_tolerance;
  QCheckBox* m_checkLevel;
};

/// Turns the instrument to typed angles, or sets its horizontal circle to the typed angle.
class CT2SetAngleDlg : public CKWDialog {
  Q_OBJECT

 public:
  CT2SetAngleDlg(T2& driver, const CSurveyUtility* utility, QWidget* parent = nullptr);

 protected:
  void OnInitDialog() override;
  /// OK turns; the middle button sets the circle.
  void OnOK() override;
  void OnExtra() override;

 private:
  bool ReadAngles(double& horizontal, double& zenith);
  T2& m_driver;
  const CSurveyUtility* m_utility;
  CEditEx* m_horizontal;
  CEditEx* m_zenith;
};

/// The turning pad: four arrows that turn while held, at speed 0 to 3; the instrument stops when an arrow
/// is let go and when the pad closes.
class CT2JoystickDlg : public CKWDialog {
  Q_OBJECT

 public:
  /// Key codes of the four arrows, as the driver takes them.
  enum Arrow : int { kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kStop = 0 };

  explicit CT2JoystickDlg(T2& driver, QWidget* parent = nullptr);
  ~CT2JoystickDlg() override;
  [[nodiscard]] int Speed() const { return m_speed; }

 protected:
  void OnInitDialog() override;
  void OnCancel() override;

 private:
  void Press(int arrow);
  void Release();
  T2& m_driver;
  CComboEx* m_speedBox;
  int m_speed = 1;
  bool m_turning = false;
};

/// The instrument's distance settings on the models that have them: the temperature and pressure it corrects
/// distances for, and its seven numbered settings. They are read from the instrument once the page shows and
/// sent on OK.
class CT2SettingDlg : public CKWDialog {
  Q_OBJECT

 public:
  /// The numbered settings in the order of the record.
  static constexpr int kSettingCount = 7;

  explicit CT2SettingDlg(T2& driver, QWidget* parent = nullptr);

  [[nodiscard]] CEditEx* TemperatureField() const { return m_temperature; }
  [[nodiscard]] CEditEx* PressureField() const { return m_pressure; }
  [[nodiscard]] CEditEx* SettingField(int index) const { return m_settings[std::size_t(index)]; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  /// The page's own notice: 0 reads the instrument's settings into the fields, 1 sends the fields.
  void OnNotice(int kind);
  void Show(const structInstrumentSettings& settings);
  bool Read(structInstrumentSettings& settings);
  T2& m_driver;
  structInstrumentSettings m_shown;
  CEditEx* m_temperature;
  CEditEx* m_pressure;
  std::array<CEditEx*, kSettingCount> m_settings{};
};
