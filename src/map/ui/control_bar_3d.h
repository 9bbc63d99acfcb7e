#pragma once

/// The 3D control bar (frame mode 13): orbit, the horizontal and vertical grids, the grid settings, centring
/// the camera on a picked point, looking along the set-up line, and closing the bar.

#include "map/grid_settings.h"
#include "platform/widgets/toolbar.h"

#include <functional>

class CBtn;

/// What the bar needs of the main frame and the document view.
class I3DBarFrame {
 public:
  virtual ~I3DBarFrame() = default;
  /// 0 leaves frame mode 13 for the mode before it; 1 enters it.
  virtual void Show3DControlBar(int show) = 0;
  /// Starts (1) or ends (0) a point pick with the point selection bar; the callback gets the pick code and
  /// the picked point, or null when the pick was cancelled.
  virtual void ShowSelectPointToolbar(int show, const QString& prompt,
                                      std::function<void(int code, const Pnt* point)> callback) = 0;
  virtual void ResetMouseOperator() = 0;
  virtual void SetOrbitFlag(bool on) = 0;
  [[nodiscard]] virtual int RecordedOperator() const = 0;
  virtual void RecordOperator(int id) = 0;
  /// The document view's orbit operator on or off.
  virtual void SetOrbitMode(int on) = 0;
  [[nodiscard]] virtual bool IsSetupComplete() const = 0;
  /// The survey state's occupied and backsight points.
  [[nodiscard]] virtual std::pair<Pnt, Pnt> SetupPoints() const = 0;
  /// The occupied point of the current set-up, when there is one.
  [[nodiscard]] virtual std::optional<Pnt> OccupiedPoint() const = 0;
  /// Runs the grid settings dialog modally; its result.
  virtual int RunGridSettings() = 0;
};

class C3DCtrlBar : public CKWToolbar {
  Q_OBJECT

 public:
  enum Command : int {
    kClose = 52,
    kVertGrid = 59,
    kLookAlong = 67,
    kHidden = 70,
    kGridSettings = 1209,
    kCentre = 1211,
    kXYGrid = 1793,
    kOrbit = 1794,
  };
  static constexpr int kPickCode = 2382;

  C3DCtrlBar(QLMView& view, C3DGridSettings& grids, I3DBarFrame& frame, QWidget* parent = nullptr);

  void Setup();
  /// Brings enabling and checks up to date, as the frame's idle update does.
  void Refresh();
  void OnClose();
  void OnOrbit();
  void OnXYGrid();
  void OnVertGrid();
  void OnLookAlongSetup();
  void OnGridSettings();
  void OnPickPoint();
  void PointPicked(int code, const Pnt* point);
  void CenterOnPickedPoint(const Pnt* point);
  [[nodiscard]] CBtn* Button(int id) const;
  [[nodiscard]] const QString& CentredName() const { return m_centredName; }

  /// Fits every caption again at the program's new scale.
  void ApplyScaling() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Layout();
  /// Two rows of 32-pixel buttons, 400 pixels wide; the frame gives the bar this height.
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] bool SetupDiffers() const;

  QLMView& m_view;
  C3DGridSettings& m_grids;
  I3DBarFrame& m_frame;
  std::map<int, CBtn*> m_buttons;
  std::map<int, QString> m_captions;  ///< each button's caption on one line
  QString m_centredName;
  int m_orbit = 0;
  int m_pickPurpose = 0;  ///< 1 centre on a point, 2 the grid origin.
};
