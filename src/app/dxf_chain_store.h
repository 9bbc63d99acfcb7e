#pragma once

/// Storing a chain picked from a drawing layer in the open project: each vertex becomes an imported point
/// of the point store, and the points are joined, vertex after vertex, into one figure of the chain's code.

#include "landxml/dxf_layers.h"
#include "map/map_host.h"
#include "platform/survey/pnt.h"

#include <QString>

#include <map>

class CQuenterlodeApp;
struct linear_info;

class CDxfChainStore final : public lx::IDxfChainStore {
 public:
  explicit CDxfChainStore(CQuenterlodeApp& app) : m_app(app) {}

  /// The topo description: the code that new points of data collection take.
  [[nodiscard]] QString CurrentFeatureCode() const override;
  QString StoreImportedPoint(const Pnt& point, const QString& note) override;
  /// The first point makes the figure; later points extend it.
  void AddFigurePoint(const QString& code, const QString& pointName, int command) override;
  void CloseFigure() override;

  /// The figure that the chain's points were joined into; null when none was made.
  [[nodiscard]] linear_info* Figure() const { return m_figure; }

 private:
  CQuenterlodeApp& m_app;
  std::map<QString, Pnt> m_stored;  ///< The points stored for this chain, by name.
  linear_info* m_figure = nullptr;
};

/// Stores the chain of the polyline or arc `key` picked on the drawing layer `layer` (a map object of the
/// background layers) as points, and as a figure unless the user chooses points only. 1 stored, 0 when the
/// item gives no chain, no project is open or the point store refused a point.
int StorePickedChain(MapObject layer, std::int64_t key);
/// The chain of the polyline or arc `key` picked on the drawing layer `layer`; null for any other item.
const lx::DxfChain* BuildDrawingChain(MapObject layer, std::int64_t key);
