#pragma once

/// What the measurement controller needs of the screens and of the other areas to store a measured shot.

#include "platform/survey/pnt.h"
#include "platform/survey/shot.h"

#include <QString>

#include <functional>

/// How the user left the store-point dialog.
enum class StoreChoice : int {
  Cancelled = 0,
  SideShot = 1,  ///< OK.
  Traverse = 2,  ///< The traverse button.
};

/// Which measurement produced a shot; decides the store-dialog options and the extra raw records.
enum StoreKind : int {
  kStorePlain = 120,
  kStoreMultiSetMean = 2005,
  kStoreAngleOffset = 2006,
  kStoreRemoteHeight = 2007,
  kStoreDistanceOffset = 2008,
  kStorePlanarProjection = 2009,
  kStoreManualDistance = 2015,
};

/// Store-dialog options: code kind 1 with the proposed name kept, and one edit field disabled.
inline constexpr int kStoreDialogKeepName = 0x11;
inline constexpr int kStoreDialogFieldDisabled = 0x100;

/// Linework commands that change how the next point joins a figure.
inline constexpr int kLineworkStraight = 2332;
inline constexpr int kLineworkThreePointArc = 2334;

/// The topo toolbar's command to refresh itself after a store.
inline constexpr int kTopoRefreshCommand = 1761;

class IShotStoreHost {
 public:
  virtual ~IShotStoreHost() = default;
  /// The topo toolbar's current description; empty when it gives none.
  [[nodiscard]] virtual QString TopoDescription() const = 0;
  /// Whether the feature code typed in the topo toolbar draws lines.
  [[nodiscard]] virtual bool TopoCodeIsLine() const = 0;
  virtual void TopoCommand(int command) = 0;
  /// Writes the raw records of a point the store dialog has just stored, by how the user stored it; false
  /// when the raw file refused them, which it has told the user.
  using RecordWriter = std::function<bool(const Pnt& stored, StoreChoice choice)>;
  /// Runs the store-point dialog, which stores the point with its raw records (`writeRecord`) and moves the
  /// next point name on; a point whose records are refused is not stored. The user may edit the point and
  /// the shot's target height. An empty title gives the dialog's usual one.
  virtual StoreChoice RunStoreDialog(Pnt& point, int options, Shot& shot, const QString& title,
                                     const RecordWriter& writeRecord) = 0;
  /// The multi-set observation dialog that asked for the store, if any, takes the stored point.
  virtual void HandToMultiSet(const Pnt& stored) = 0;

  /// The application's linework command; 0 when none is active.
  [[nodiscard]] virtual int LineworkCommand() const = 0;
  virtual void SetLineworkCommand(int command) = 0;
  /// The active figure's number; 0 when none.
  [[nodiscard]] virtual int ActiveFigure() const = 0;
  /// Adds the stored point to the figure under the linework command; the number of the figure that took it,
  /// which becomes the active one, or 0.
  virtual int AddToFigure(const Pnt& stored, int lineworkCommand) = 0;

  /// The driver's instrument height, metres.
  [[nodiscard]] virtual double InstrumentHeightMetres() const = 0;
  /// Sets the driver's height of its current height kind, metres.
  virtual void SetCurrentTargetHeightMetres(double metres) = 0;
  [[nodiscard]] virtual int InstrumentKind() const = 0;
  /// The control bar's follow-the-shot switch.
  [[nodiscard]] virtual bool FollowShot() const = 0;
  virtual void CentreMapOn(const Pnt& point) = 0;
};
