#pragma once

/// Averaging several stored points that stand for one mark: their plain mean, with equal weights, and how
/// far each lies from it. Points are held by name, so that a point deleted meanwhile is simply not found.

#include "platform/survey/pnt.h"

#include <QString>

#include <optional>
#include <vector>

class CSvPnts;

/// How one observation lies from the mean. Distances are in the project's unit; the direction a north azimuth
/// in decimal degrees; the elevation difference (mean minus observation) undefined when either is.
struct AverageSpread {
  double distance = 0;
  double direction = 0;
  double elevationDifference = 0;
};

class CCoordAverager {
 public:
  explicit CCoordAverager(const CSvPnts& store) : m_store(store) {}
  virtual ~CCoordAverager() = default;

  /// Appends the point, used.
  void Add(const QString& name);
  [[nodiscard]] int GetCount() const { return static_cast<int>(m_names.size()); }
  [[nodiscard]] bool IsUsed(int index) const;
  void SetUsed(int index, bool used);
  /// The observation's record; undefined coordinates when its point is no longer stored.
  [[nodiscard]] Pnt GetObservationPnt(int index) const;
  /// The mean of the used observations, named `nextName`: northing and easting over all of them, the
  /// elevation over those that have one (undefined when none has). False when none is used.
  bool ComputeAverage(Pnt& mean, const QString& nextName = {}) const;
  [[nodiscard]] AverageSpread ComputeSpread(const Pnt& mean, int index) const;

 private:
  const CSvPnts& m_store;
  std::vector<QString> m_names;
  std::vector<bool> m_used;
};
