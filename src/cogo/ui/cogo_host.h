#pragma once

/// What the calculation screens need of the program: the units, the point store with its store dialog and
/// raw file, the history file, the map and the frame. The application implements it; tests and the gallery
/// give a job of their own.

#include "platform/survey/pnt.h"

#include <QString>

#include <optional>
#include <vector>

class CEditEx;
class CKWToolbar;
class CSurveyUtility;
class CSvPnts;
class CTDSRaw;
class IStorePointHost;
class QWidget;
struct linear_info;

class ICogoHost {
 public:
  virtual ~ICogoHost() = default;
  [[nodiscard]] virtual CSurveyUtility& Units() = 0;
  [[nodiscard]] virtual CSvPnts& Store() = 0;
  [[nodiscard]] virtual IStorePointHost& StoreHost() = 0;
  /// The project's raw file; null while none is open.
  [[nodiscard]] virtual CTDSRaw* Raw() = 0;
  /// The project's scale factor: grid distance = factor x ground distance.
  [[nodiscard]] virtual double ScaleFactor() const { return 1; }
  /// The window the screens' message boxes and the store dialog cover.
  [[nodiscard]] virtual QWidget* Window() { return nullptr; }
  /// Appends a result block to the project's computation history.
  virtual void AppendHistory(const QString& block) = 0;
  virtual void ShowHistory() {}
  /// A bar gives the screen back: the frame restores the mode it had, and the main menu comes back when
  /// the bar was opened from it.
  virtual void CloseBar(CKWToolbar& bar) = 0;
  /// A modeless calculation dialog closed: the main menu comes back when it was opened from it.
  virtual void DialogClosed() {}
  /// The area dialog hands over to the area bar, which takes points tapped on the map.
  virtual void ShowAreaToolbar() {}
  /// The crew's last position (the instrument's target or the receiver), when one has come.
  [[nodiscard]] virtual std::optional<Pnt> CrewPosition() const { return std::nullopt; }
  /// Marks the points of a tool on the map and joins them (closing the run when asked); empty clears.
  virtual void ShowOnMap(const std::vector<Pnt>& points, bool closed) { (void)points, (void)closed; }
  /// The area bar takes the map's picks of points and figures (on) or lets them go.
  virtual void TakeMapPicks(bool on) { (void)on; }
  /// The inverse bar for a field: its distance (`distance` true) or direction goes into `field` on close.
  virtual void ShowInverseFor(CEditEx* field, bool distance) { (void)field, (void)distance; }
};
