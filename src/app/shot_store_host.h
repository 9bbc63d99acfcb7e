#pragma once

/// The application's side of storing a measured shot: the store-point dialog that confirms and stores the
/// point, the linework mode and figure it joins, the driver's heights and the map that follows the shot.

#include "measure/shot_store.h"

#include <functional>

class CSvPnts;
class CSurveyUtility;
class IStorePointHost;
class T2;

class CShotStoreHost : public IShotStoreHost {
 public:
  /// `dialogHost` is what the store-point dialog asks of the program; all three outlive this host.
  CShotStoreHost(CSvPnts& store, CSurveyUtility& units, IStorePointHost& dialogHost)
      : m_store(store), m_units(units), m_dialogHost(dialogHost) {}

  /// The total-station driver whose heights the shots use; null without one.
  void SetDriver(T2* driver) { m_driver = driver; }

  [[nodiscard]] QString TopoDescription() const override;
  [[nodiscard]] bool TopoCodeIsLine() const override { return topoCodeIsLine && topoCodeIsLine(); }
  void TopoCommand(int command) override {
    if (topoCommand) topoCommand(command);
  }
  StoreChoice RunStoreDialog(Pnt& point, int options, Shot& shot, const QString& title,
                             const RecordWriter& writeRecord) override;
  void HandToMultiSet(const Pnt& stored) override {
    if (handToMultiSet) handToMultiSet(stored);
  }
  [[nodiscard]] int LineworkCommand() const override;
  void SetLineworkCommand(int command) override;
  [[nodiscard]] int ActiveFigure() const override { return activeFigure ? activeFigure() : 0; }
  int AddToFigure(const Pnt& stored, int lineworkCommand) override;
  [[nodiscard]] double InstrumentHeightMetres() const override;
  void SetCurrentTargetHeightMetres(double metres) override;
  [[nodiscard]] int InstrumentKind() const override;
  [[nodiscard]] bool FollowShot() const override { return followShot && followShot(); }
  void CentreMapOn(const Pnt& point) override {
    if (centreMap) centreMap(point);
  }

  /// The frame's parts, set by the application once the frame is there.
  std::function<bool()> followShot;
  std::function<void(const Pnt&)> centreMap;
  /// The multi-set observations that asked for the store write the records of their rounds.
  std::function<void(const Pnt&)> handToMultiSet;
  /// The number of the linework's active figure, 0 when none; whether the topo code draws a line.
  std::function<int()> activeFigure;
  std::function<bool()> topoCodeIsLine;
  /// Sends the topo toolbar one of its commands, as the store does after each store dialog.
  std::function<void(int command)> topoCommand;

 private:
  CSvPnts& m_store;
  CSurveyUtility& m_units;
  IStorePointHost& m_dialogHost;
  T2* m_driver = nullptr;
};
