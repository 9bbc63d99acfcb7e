#pragma once

/// What the map view needs of the program around it: application values, the instrument, the GNSS
/// receiver, the current set-up, the stakeout guidance, the point display and the main frame's pick
/// handling. The application implements it and hands it to the view; `QLMBasicHost` answers with plain
/// values and does nothing, for previews and tests.

#include "platform/survey/pnt.h"

#include <QPainter>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

/// A program object that drew a map segment, as the segment's user value 0 holds it.
using MapObject = std::uintptr_t;

/// LandXML kind codes of picked objects.
enum MapObjectKind : int {
  kMapKindPoint = 6,
  kMapKindPointGroup = 7,  ///< A point group (CgPoints); its figures are drawn in its segment.
  kMapKindSpiral = 17,
  kMapKindCurve = 18,
  kMapKindLine = 19,
  kMapKindParcelRelated = 48,
  kMapKindDxf = 61,
};

class IMapHost {
 public:
  virtual ~IMapHost() = default;

  // Application values.
  [[nodiscard]] virtual bool IsMapEnabled() const = 0;
  virtual void SetMapEnabled(bool enabled) = 0;
  [[nodiscard]] virtual int InstrumentKind() const = 0;  ///< 1/64 none, 2/3/256 total station, 4/16/32 GNSS.
  [[nodiscard]] virtual int DisplayTheme() const = 0;
  [[nodiscard]] virtual int ForegroundColourIndex() const = 0;
  [[nodiscard]] virtual int WindowColourIndex() const = 0;
  [[nodiscard]] virtual bool ScaleBarOn() const = 0;
  [[nodiscard]] virtual double CoordinatesOriented() const = 0;  ///< Display rotation, degrees.
  [[nodiscard]] virtual bool ViewDebug() const = 0;
  [[nodiscard]] virtual int MachineType() const = 0;
  [[nodiscard]] virtual bool LegacyBitmaps() const = 0;  ///< The older high-resolution bitmap set.
  [[nodiscard]] virtual int FrameMode() const = 0;
  [[nodiscard]] virtual QString ProgramFolder() const = 0;
  [[nodiscard]] virtual QString ProgramTitle() const = 0;
  [[nodiscard]] virtual QString ProgramVersion() const = 0;
  /// A distance in the display unit with a number of decimals (-1 the unit's default).
  [[nodiscard]] virtual QString FormatDistance(double value, int decimals) const = 0;
  /// The extents of the background layers in world coordinates, when they are known.
  [[nodiscard]] virtual std::optional<std::array<double, 4>> BackgroundExtents() const = 0;

  // The instrument, the receiver and the set-up.
  [[nodiscard]] virtual bool InstrumentModeUnconfirmed() const = 0;  ///< Status bit 0x800 of the driver.
  [[nodiscard]] virtual bool InstrumentCanSearch() const = 0;
  [[nodiscard]] virtual bool ReceiverReversesArrow() const = 0;  ///< Receiver connected, position reversed.
  [[nodiscard]] virtual std::optional<Pnt> OccupiedPoint() const = 0;
  /// The backsight point of the current set-up, when there is one.
  [[nodiscard]] virtual std::optional<Pnt> BacksightPoint() const { return std::nullopt; }
  /// A typed distance, in the display unit as the map's coordinates are; a text that does not evaluate has
  /// shown its message and gives 0, as does an empty text.
  [[nodiscard]] virtual double ParseDistance(const QString& text) const { return text.toDouble(); }

  // Stakeout guidance and the point display.
  virtual void SetCurrentPosition(double northing, double easting, double elevation, double speed, double heading) = 0;
  [[nodiscard]] virtual bool StakeGraphicsActive() const = 0;
  virtual void DrawStakeSketch() = 0;
  /// Redraws the point markers of the groups: full colour, or dimmed.
  virtual void RefreshPointMarkers(bool fullColour) = 0;
  /// Paints the point labels over the map, inside the map window's paint (QLMPointLabels).
  virtual void PaintPointLabels(QPainter& painter) { (void)painter; }

  // Objects behind map segments.
  [[nodiscard]] virtual int ObjectKind(MapObject object) const = 0;
  [[nodiscard]] virtual MapObject ObjectParent(MapObject object) const = 0;
  [[nodiscard]] virtual QString ObjectLabel(MapObject object) const = 0;  ///< "name : code".
  /// A figure's child drawn with the key; a drawing object's pick record for a marker; else 0.
  [[nodiscard]] virtual MapObject ChildForKey(MapObject object, std::int64_t key) = 0;
  [[nodiscard]] virtual MapObject PickRecordForMarker(MapObject object, std::int64_t key) = 0;
  /// Shows a popup of entries at a screen point; the chosen index, or -1.
  virtual int ChooseFromPopup(const QString& title, const QStringList& entries, QPoint at) = 0;

  // The main frame's pick handling.
  virtual void PushCamera() = 0;
  virtual void SetLastTapPoint(QPoint screen) = 0;
  virtual void SetPickedItem(MapObject object) = 0;
  virtual void OnPickPoint(MapObject point, std::int64_t item) = 0;
  virtual void SetCurrentPoint(MapObject object) = 0;
  virtual void OnPickLine(std::int64_t figure) = 0;
  /// Records the map's last picked figure, given by the key of its picked vertex.
  virtual void SetSelectedFigure(std::int64_t vertexKey) = 0;
  /// The figure vertex drawn with `key` in the picked `object` (a vertex of a project figure, or the polyline
  /// or arc of a drawing layer) becomes the figures' picked vertex.
  virtual void SetPickedVertex(MapObject object, std::int64_t key) = 0;
  /// Records the map's last picked alignment, given by its picked element.
  virtual void SetSelectedAlignment(MapObject element) = 0;
  virtual void ShowParcelTool(MapObject object) = 0;
  virtual void OnPickDone() = 0;
  /// The setting "MapToolbar": a tap on empty ground in frame mode 3 opens the map toolbar there.
  [[nodiscard]] virtual bool MapToolbarOn() const { return false; }
  virtual void ShowMapToolbar(const Pnt& point) { (void)point; }
  /// The frame drops its pick target and returns the map to the selection operator.
  virtual void ResetMouseOperator() {}
};

/// Plain values and no actions: a map with no program around it.
class QLMBasicHost : public IMapHost {
 public:
  bool mapEnabled = true;
  int instrumentKind = 1;
  int displayTheme = 1;
  int foreground = 0;
  int windowColour = 7;
  bool scaleBar = true;
  double oriented = 0;
  bool viewDebug = false;
  int machineType = 0;
  bool legacyBitmaps = false;
  int frameMode = 3;
  QString folder;
  bool modeUnconfirmed = false;
  bool canSearch = false;
  bool reversed = false;
  std::optional<Pnt> occupied;
  std::optional<std::array<double, 4>> backgroundExtents;

  [[nodiscard]] bool IsMapEnabled() const override { return mapEnabled; }
  void SetMapEnabled(bool enabled) override { mapEnabled = enabled; }
  [[nodiscard]] int InstrumentKind() const override { return instrumentKind; }
  [[nodiscard]] int DisplayTheme() const override { return displayTheme; }
  [[nodiscard]] int ForegroundColourIndex() const override { return foreground; }
  [[nodiscard]] int WindowColourIndex() const override { return windowColour; }
  [[nodiscard]] bool ScaleBarOn() const override { return scaleBar; }
  [[nodiscard]] double CoordinatesOriented() const override { return oriented; }
  [[nodiscard]] bool ViewDebug() const override { return viewDebug; }
  [[nodiscard]] int MachineType() const override { return machineType; }
  [[nodiscard]] bool LegacyBitmaps() const override { return legacyBitmaps; }
  [[nodiscard]] int FrameMode() const override { return frameMode; }
  [[nodiscard]] QString ProgramFolder() const override { return folder; }
  [[nodiscard]] QString ProgramTitle() const override { return "Quenterlode"; }
  [[nodiscard]] QString ProgramVersion() const override { return "0.1.0"; }
  [[nodiscard]] QString FormatDistance(double value, int decimals) const override;
  [[nodiscard]] std::optional<std::array<double, 4>> BackgroundExtents() const override { return backgroundExtents; }
  [[nodiscard]] bool InstrumentModeUnconfirmed() const override { return modeUnconfirmed; }
  [[nodiscard]] bool InstrumentCanSearch() const override { return canSearch; }
  [[nodiscard]] bool ReceiverReversesArrow() const override { return reversed; }
  [[nodiscard]] std::optional<Pnt> OccupiedPoint() const override { return occupied; }
  std::optional<Pnt> backsight;
  [[nodiscard]] std::optional<Pnt> BacksightPoint() const override { return backsight; }
  void SetCurrentPosition(double, double, double, double, double) override {}
  [[nodiscard]] bool StakeGraphicsActive() const override { return false; }
  void DrawStakeSketch() override {}
  void RefreshPointMarkers(bool) override {}
  [[nodiscard]] int ObjectKind(MapObject) const override { return 0; }
  [[nodiscard]] MapObject ObjectParent(MapObject) const override { return 0; }
  [[nodiscard]] QString ObjectLabel(MapObject) const override { return {}; }
  [[nodiscard]] MapObject ChildForKey(MapObject, std::int64_t) override { return 0; }
  [[nodiscard]] MapObject PickRecordForMarker(MapObject, std::int64_t) override { return 0; }
  int ChooseFromPopup(const QString&, const QStringList&, QPoint) override { return -1; }
  void PushCamera() override {}
  void SetLastTapPoint(QPoint) override {}
  void SetPickedItem(MapObject) override {}
  void OnPickPoint(MapObject, std::int64_t) override {}
  void SetCurrentPoint(MapObject) override {}
  void OnPickLine(std::int64_t) override {}
  void SetSelectedFigure(std::int64_t) override {}
  void SetPickedVertex(MapObject, std::int64_t) override {}
  void SetSelectedAlignment(MapObject) override {}
  void ShowParcelTool(MapObject) override {}
  void OnPickDone() override {}
};

/// The program's host, for code that has no view at hand (the redraw guard); the view sets it when made.
[[nodiscard]] IMapHost* MapHost();
void SetMapHost(IMapHost* host);
