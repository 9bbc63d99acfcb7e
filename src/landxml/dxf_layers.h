#pragma once

/// The background drawings of the document: `DXFCollectionQV` holds one `DXFObjectQV` for each layer of every
/// DXF file shown, keyed by layer name, each with its own map segment under the document's "DXF layers"
/// segment. The drawing reader (`QLMDxf`, which the collection owns) makes the layers and draws into them.
/// A layer picked on the map gives a point (a marker) or a chain of vertices (a polyline or an arc), which
/// `DXFCollectionQV::StorePickedChain` stores as project points and linework.

#include "landxml/element.h"
#include "map/dxf.h"
#include "platform/survey/pnt.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class IUserPrompt;
class QLMModel;

namespace lx {

class CgPointQV;

inline constexpr std::uint32_t kDxfLayerFlags = 0x8 | 0x20 | 0x200 | 0x2000 | 0x4000 | 0x8000;  // 0xE228

/// One vertex of a picked entity's chain.
struct DxfChainVertex {
  double easting = 0, northing = 0, elevation = 0;
  int kind = 0;     ///< 0 straight, 3 an arc through this point.
  int subKind = 0;  ///< 2 on the middle vertex of an arc.
  scene::Key picked = scene::kNoKey;
};

/// The figure made from a picked entity: kind 6, the feature code of the layer's name, the layer's name.
struct DxfChain {
  int kind = 6;
  QString featureCode;
  QString name;
  std::vector<DxfChainVertex> vertices;
};

/// What storing a picked chain needs of the point store and the linework.
class IDxfChainStore {
 public:
  virtual ~IDxfChainStore() = default;
  /// The feature code chosen for data collection now.
  [[nodiscard]] virtual QString CurrentFeatureCode() const = 0;
  /// Stores an imported point with the note; its stored name, or empty when the store refused it.
  virtual QString StoreImportedPoint(const Pnt& point, const QString& note) = 0;
  /// Adds a stored point to the open figure of the code with the command (2332 straight, 2334 arc point).
  virtual void AddFigurePoint(const QString& code, const QString& pointName, int command) = 0;
  /// Ends the open figure (the linework's SetFigureOpen with 0).
  virtual void CloseFigure() = 0;
};

class DXFObjectQV : public Object {
 public:
  DXFObjectQV(Object* parent, const QString& name, const QString& file);
  ~DXFObjectQV() override;

  [[nodiscard]] const QString& getName() const { return name_; }
  [[nodiscard]] const QString& getFile() const { return file_; }

  int OnGridClick(GridView* grid, int row, int column) override;
  void getHUDInfo(QString& text) const override;
  void CacheUnload() override;
  /// Shows or hides the layer's segment by the visible flag 0x800; flag 0x8000, the file option, shows the
  /// layer's texts.
  void UpdateVisibility();
  /// The segment that the drawing is drawn into, inside the layer's own segment; 0 without one.
  [[nodiscard]] SegmentKey DrawingSegment() const { return hasFlag(kFlagSegment) ? drawingSegment_ : 0; }
  void SetDrawingSegment(SegmentKey key) { drawingSegment_ = key; }

  /// 1 when the picked item of the map (its key) is a marker, a polyline or a circular arc.
  [[nodiscard]] int PickedIsMarker(scene::Key picked) const;
  [[nodiscard]] int PickedIsPolyline(scene::Key picked) const;
  [[nodiscard]] int PickedIsArc(scene::Key picked) const;
  /// A new point at the picked marker's full-precision position, named "DXF Point", with the layer's name as
  /// its description; null when the item is not a marker.
  [[nodiscard]] std::unique_ptr<CgPointQV> PointFromMarker(scene::Key picked) const;
  /// The chain of the picked polyline or arc, in world coordinates; null for a marker or any other item.
  /// `featureOfLayer` gives the feature code found by the layer's name, empty for none.
  const DxfChain* BuildPickedChain(scene::Key picked, const std::function<QString(const QString&)>& featureOfLayer);

  void SetModel(QLMModel* model) { model_ = model; }

 private:
  [[nodiscard]] QString PickedType(scene::Key picked) const;

  QString name_;
  QString file_;
  QLMModel* model_ = nullptr;
  SegmentKey drawingSegment_ = 0;
  DxfChain chain_;
};

class DXFCollectionQV : public Object, public IDxfLayers {
 public:
  /// The collection draws under `parentSegment` (the document's "DXF layers" segment) of the model's scene.
  DXFCollectionQV(QLMModel* model, SegmentKey parentSegment);
  ~DXFCollectionQV() override;

  [[nodiscard]] QLMDxf& Reader() { return reader_; }
  [[nodiscard]] QLMModel* Model() const { return model_; }
  void SetSegment(SegmentKey parentSegment) { setSegmentKey(parentSegment); }

  /// The layer found by name, or null.
  [[nodiscard]] DXFObjectQV* Lookup(const QString& name) const;
  /// Every layer in the order made, also those that a later layer of the same name hides.
  [[nodiscard]] const std::vector<std::unique_ptr<DXFObjectQV>>& Layers() const { return layers_; }
  /// The layers by name, in name order.
  [[nodiscard]] const std::map<QString, DXFObjectQV*>& Names() const { return names_; }

  DXFObjectQV* AddLayerObject(const QString& name, const QString& file);
  int OnGridClick(GridView* grid, int row, int column) override;
  void SetTextVisible(int on);
  [[nodiscard]] int TextVisible() const { return textFlag_; }
  void CacheUnload() override;
  /// Stores the chain's vertices as points, and joins them into a figure unless the user chooses points
  /// only. 0 when the point store refused a point; what was stored before stays.
  int StorePickedChain(const DxfChain& chain, IDxfChainStore& store, IUserPrompt& prompt);

  /// Called after the map is redrawn; unset: nothing.
  std::function<void()> redrawMap;

  // IDxfLayers
  [[nodiscard]] scene::Key LayerSegment(const QString& name) const override;
  scene::Key AddLayer(const QString& name, const QString& file) override;
  void SetLayerVisible(const QString& name, bool visible) override;
  void BeginRead() override;
  void DiscardRead() override;

 private:
  void Redraw() const {
    if (redrawMap) redrawMap();
  }

  QLMModel* model_;
  std::vector<std::unique_ptr<DXFObjectQV>> layers_;
  std::map<QString, DXFObjectQV*> names_;
  QLMDxf reader_{*this};
  int textFlag_ = 0;
  std::size_t readStart_ = 0;
  std::vector<std::pair<QString, DXFObjectQV*>> hidden_;  ///< Name entries that this read's layers replaced.
};

}  // namespace lx
