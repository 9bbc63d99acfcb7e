#pragma once

/// The instrument bar's face for a GNSS receiver: the measure button with the current solution, the
/// measurement mode, the satellite count that opens the sky plot, the precision that steps through the
/// DOP values, the pan button that keeps the map on the position, and the GNSS task menu. The texts and
/// states come from the GNSS manager each time the bar refreshes.

#include "platform/widgets/toolbar.h"

#include <QString>

#include <functional>
#include <vector>

class CBtn;
class G2;
struct Text;

/// What the face reads of the GNSS manager and calls on it.
class IGnssBarSource {
 public:
  virtual ~IGnssBarSource() = default;
  virtual QString BarSolutionText() = 0;
  virtual bool IsMeasureAllowed() = 0;
  virtual bool IsReceiverActive() = 0;
  [[nodiscard]] virtual bool IsMeasuring() const = 0;
  [[nodiscard]] virtual bool IsAutoPan() const = 0;
  virtual QString SatelliteCountText() = 0;
  virtual QString DopText() = 0;
  virtual void NextDopIndex() = 0;
  virtual void OnMeasureButton(int mode) = 0;
  virtual void OnPanButton() = 0;
  virtual void RunTaskMenu() = 0;
  virtual void PlaySound(int sound) = 0;
};

/// The face over the program's GNSS manager.
class G2BarSource : public IGnssBarSource {
 public:
  G2BarSource(G2& manager, std::function<void(int)> playSound);
  QString BarSolutionText() override;
  bool IsMeasureAllowed() override;
  bool IsReceiverActive() override;
  [[nodiscard]] bool IsMeasuring() const override;
  [[nodiscard]] bool IsAutoPan() const override;
  QString SatelliteCountText() override;
  QString DopText() override;
  void NextDopIndex() override;
  void OnMeasureButton(int mode) override;
  void OnPanButton() override;
  void RunTaskMenu() override;
  void PlaySound(int sound) override;

 private:
  G2& m_manager;
  std::function<void(int)> m_playSound;
};

/// The GNSS measurement modes of the bar.
enum GnssBarMode : int {
  kBarModeStake = 17,
  kBarModeCheck = 23,
  kBarModeMeasure = 29,
  kBarModeAutoRecord = 30,
  kBarModeOffset = 31,
  kBarModePair = 32,
  kBarModeReferenceKnown = 33,
  kBarModeReferenceHere = 34,
  kBarModeReferenceAveraged = 35,
};

class CGnssBar : public CKWToolbar {
  Q_OBJECT

 public:
  /// Commands of the face's buttons.
  enum Command : int {
    kMeasureButton = 2587,
    kModeButton = 1609,
    kSatelliteButton = 1393,
    kDopButton = 1394,
    kPanButton = 1395,
    kTaskButton = 1396,
  };
  struct ModeRow {
    int mode;
    const Text* name;
  };
  [[nodiscard]] static const std::vector<ModeRow>& Modes();
  /// The mode the bar starts in for an instrument kind: measuring for a rover.
  [[nodiscard]] static int DefaultMode(int instrumentKind);

  explicit CGnssBar(IGnssBarSource& source, QWidget* parent = nullptr);

  [[nodiscard]] int GetMeasureMode() const { return m_mode; }
  void SetMeasureMode(int mode);
  /// After a connect or a change of instrument: the kind's default mode.
  void ResetForInstrument(int instrumentKind);
  /// Reads every text and state from the manager again.
  void Refresh();
  void ApplyScaling() override;
  /// The measure button: counts the press, plays the press sound and hands the mode to the manager.
  void OnMeasure();
  void ShowModeMenu();
  [[nodiscard]] int MeasurePressCount() const { return m_presses; }
  /// The modes the mode choice offers: those whose screens the program has; every mode while unset.
  std::function<bool(int mode)> modeOffered;
  /// Ends the check shot under way: choosing one of the receiver's own modes (29 to 35) leaves it.
  std::function<void()> endCheckShot;

  [[nodiscard]] CBtn* Button(int command) const;

 signals:
  /// The satellite button: the sky plot and satellite list.
  void SkyPlotRequested();

 private:
  IGnssBarSource& m_source;
  int m_mode = kBarModeMeasure;
  int m_presses = 0;
  std::vector<CBtn*> m_buttons;
};
