#pragma once

/// The map toolbar (frame mode 19) for a point picked on the map: its coordinates, a mark, a running
/// distance and direction from point to point, turning a robotic total station towards it, and storing a
/// free location as a survey point.

#include "map/view.h"
#include "platform/survey/shot.h"
#include "platform/survey/survey_state.h"
#include "platform/widgets/toolbar.h"

class CBtn;
class QLabel;

/// What the map toolbar needs of the formatter, the instrument, the set-up, the store dialog and the frame.
class IMapToolbarFrame {
 public:
  virtual ~IMapToolbarFrame() = default;
  [[nodiscard]] virtual QString CoordinateLabel(int axis) const = 0;  ///< Display order, short label.
  [[nodiscard]] virtual QString FormatCoordinate(const Pnt& point, int axis) const = 0;
  [[nodiscard]] virtual QString FormatDistance(double value) const = 0;
  /// An azimuth in the display direction convention and angle unit.
  [[nodiscard]] virtual QString FormatDirection(double azimuth) const = 0;
  [[nodiscard]] virtual int InstrumentKind() const = 0;
  /// Motorised, connected and set up: the instrument can turn to a point.
  [[nodiscard]] virtual bool CanTurn() const = 0;
  /// The current set-up as the turn needs it; heights already in the project's distance unit.
  struct Setup {
    Pnt occupied;
    double circleOnBacksight = 0;
    double backsightAzimuth = 0;
    double instrumentHeight = 0;
    double targetHeight = 0;
    TscStat state;
  };
  [[nodiscard]] virtual std::optional<Setup> CurrentSetup() const = 0;
  /// Turns the instrument to a horizontal angle and zenith (degrees).
  virtual void TurnToAngles(double horizontal, double zenith) = 0;
  /// The store dialog on a new point, which stores it with its store record or not at all; true when stored.
  virtual bool StoreNewPoint(Pnt& point) = 0;
  virtual void HideMapToolbar() = 0;
};

class CMapToolbar : public CKWToolbar {
  Q_OBJECT

 public:
  enum Command : int { kClose = 52, kMeasure = 1611, kStore = 1771, kTurn = 2014 };

  CMapToolbar(QLMView& view, IMapToolbarFrame& frame, QWidget* parent = nullptr);

  void SetPoint(const Pnt* point);
  void OnMeasure();
  void OnTurn();
  void OnStore();
  void OnClose();
  void Refresh();
  /// Shows the coordinates and the running distance again, in the units in force.
  void ShowReadout();
  [[nodiscard]] CBtn* Button(int id) const;
  [[nodiscard]] double RunningDistance() const { return m_running; }
  [[nodiscard]] QString CoordinateLine() const;
  [[nodiscard]] QString MeasureLine() const;

  /// Fits every caption again at the program's new scale.
  void ApplyScaling() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Layout();
  /// Two rows of 32-pixel buttons, 400 pixels wide; the frame gives the bar this height.
  [[nodiscard]] QSize sizeHint() const override;
  void Mark(const Pnt& point);

  QLMView& m_view;
  IMapToolbarFrame& m_frame;
  std::map<int, CBtn*> m_buttons;
  std::map<int, QString> m_captions;  ///< each button's caption on one line
  QLabel* m_coordinates = nullptr;
  QLabel* m_measure = nullptr;
  Pnt m_previous;
  double m_running = 0;
  double m_legAzimuth = 0;  ///< of the last leg measured, while the running distance shows
  bool m_legShown = false;
  bool m_pointShown = false;
  Pnt m_current;
};
