#pragma once

/// The program's point group: holds its points by name and, for the project's own points (the main
/// group), keeps every one of them in the project's point table. Groups read from design files hold their
/// points in memory only.

#include "landxml/cgpoint_qv.h"
#include "landxml/collections.h"
#include "landxml/feature.h"
#include "landxml/point_table.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QHash>

#include <functional>
#include <span>
#include <vector>

class IProgress;
class IUserPrompt;

namespace lx {

/// How points are written to a LandXML file: "PrefixCode" puts the code before every name, and the
/// feature library says which codes keep their points out of surfaces.
struct PointWriteOptions {
  bool prefixCode = false;
  std::function<bool(const QString& code)> codeKeepsOutOfSurfaces;
};

class CgPointsQV;

/// The map's side of the points: a marker for each, under the style of its code.
class IPointDrawer {
 public:
  virtual ~IPointDrawer() = default;
  virtual void DrawPoint(CgPointQV& point) = 0;
  virtual void DeleteMarker(CgPointQV& point) = 0;
  /// Deletes the markers of many points at once, as a group that closes or drops a batch does.
  virtual void DeleteMarkers(std::span<CgPointQV* const> points) {
    for (CgPointQV* point : points) DeleteMarker(*point);
  }
  /// Deletes the group's own map segment (`segmentKey`), with everything under it.
  virtual void DeleteGroupSegment(CgPointsQV& group) { (void)group; }
  /// The visibility of the feature definition of `code`; true for a code that has none.
  [[nodiscard]] virtual bool IsFeatureShown(const QString& code) const {
    (void)code;
    return true;
  }
};

using CgPointCollectionQV = NameMap<CgPointQV>;

class CgPointsQV : public CgPoints {
 public:
  /// `prompt` hears of table failures and may be null; so may `drawer` until the map is there.
  explicit CgPointsQV(Object* parent = nullptr, IUserPrompt* prompt = nullptr, IPointDrawer* drawer = nullptr);
  ~CgPointsQV() override;

  /// The group's features, written after its points.
  [[nodiscard]] FeatureCollection& Features() { return m_features; }
  [[nodiscard]] const FeatureCollection& Features() const { return m_features; }

  /// Attaches the table file: opens it, or creates it when there is no such file. A file that exists but
  /// can't be opened is left untouched and the user is told. 1 when the table is open.
  int OpenTable(const QString& path);
  /// Makes a point of every record. 1, or 0 when no table is open. `checkMemory` runs with each step of
  /// the progress (every 5 % of the records), so that the user hears of the memory running short.
  int LoadFromTable(IProgress* progress = nullptr, const std::function<void()>& checkMemory = {});
  [[nodiscard]] bool IsMainGroup() const { return m_attached; }
  [[nodiscard]] bool IsTableOpen() const { return m_tableOpen; }
  [[nodiscard]] CCgPointDBQV& Table() { return m_table; }

  /// Adds a new point (which the group then owns, with a time stamp) or rewrites a point it holds.
  /// 1 on success; a new point that could not be written is not kept, and 0 is returned.
  int StorePointRecord(CgPointQV* point);
  int StorePointRecord(std::unique_ptr<CgPointQV> point);
  /// Rewrites the point's record; 0 (and the user told) when that fails.
  int UpdatePointRecord(CgPointQV* point);
  /// Renames the point and rewrites its record; on failure the old name is kept and 0 returned. The
  /// caller re-keys the collection.
  int RenamePointRecord(CgPointQV* point, const QString& name);
  /// Deletes the point's record and the point. 0, with the point kept, when the table refused to mark the
  /// record deleted; 0 too, with the point gone, when the table could not be forced to the disk after it.
  [[nodiscard]] int DeletePointRecord(CgPointQV* point);
  /// For a long run of new and rewritten points, such as an import: from `HoldRecords(true)` their table
  /// records wait in memory until `WriteHeldRecords` writes them as one block, so that the caller can put
  /// other records on the disk first. `DropHeldRecords` forgets the block: its new points leave the group
  /// and its rewritten points take again what the table's file has. Ending the hold writes the block; false
  /// when a write fails, after which the block is dropped.
  bool HoldRecords(bool on);
  bool WriteHeldRecords();
  void DropHeldRecords();
  /// The system's reason for the last failed table write.
  [[nodiscard]] QString TableError() const { return m_table.LastError(); }
  /// 1: flush after every record write; turning it on flushes at once.
  void SetAutoFlush(int on);
  [[nodiscard]] int GetAutoFlush() const { return m_autoFlush; }

  /// The first point, in collection order, within 0.0001 of the position in all three coordinates: 1,
  /// and `found` filled from it (name and back reference included). The plan positions are indexed on
  /// the first search and kept indexed from then on, so a search costs the same in a group of any size.
  int FindCoincidentPoint(double easting, double northing, double elevation, Pnt& found) const;
  /// The point nearest in plan to the position that `accept` takes; ties go to the point first in
  /// collection order, as a search through the collection would give. Points without a plan position are
  /// never found. Uses the same index, so a search costs about the same in a group of any size.
  [[nodiscard]] CgPointQV* FindNearestInPlan(double northing, double easting,
                                             const std::function<bool(const CgPointQV&)>& accept) const;
  /// Calls `visit` with each point whose plan position lies in the box, its edges included, until `visit`
  /// returns false; in no set order. Points without a plan position are never visited. Uses the same index,
  /// so a search costs what the box holds, whatever the group holds.
  void VisitInPlan(double minNorthing, double minEasting, double maxNorthing, double maxEasting,
                   const std::function<bool(const CgPointQV&)>& visit) const;
  /// Puts points of this group in collection order.
  void SortInCollectionOrder(std::vector<const CgPointQV*>& points) const;
  /// Keeps the index of a point whose plan position changed; its points call it.
  void PointMoved(const CgPointQV& point, double oldNorthing, double oldEasting);
  /// Takes a point read from a file under `name`, in place of a point held under that name.
  void AddPoint(const QString& name, std::unique_ptr<CgPointQV> point);
  /// The nearest point of another name within `tolerance`, measured in `mode` (`CgPoint::DistanceMode`);
  /// ties keep the earlier point.
  [[nodiscard]] CgPointQV* FindNearestOther(double tolerance, const CgPoint& point, int mode) const;
  [[nodiscard]] CgPointQV* FindPointNear(double tolerance, double northing, double easting, double elevation,
                                         int mode) const;

  [[nodiscard]] CgPointQV* Find(const QString& name) const;
  /// The points in collection order. Points join and leave only through the group's functions, which
  /// keep the coincidence index.
  [[nodiscard]] CgPointCollectionQV& GetPointCollection() { return m_points; }
  [[nodiscard]] const CgPointCollectionQV& GetPointCollection() const { return m_points; }
  /// Takes a point under `name` (its own name after a rename).
  void Rekey(CgPointQV* point, const QString& oldName);

  /// Reads the group's attributes from its start element.
  void ReadAttributes(Attributes attributes);
  void OnStartElement(Attributes attributes) override { ReadAttributes(attributes); }
  void OnEndElement(std::string_view text) override;
  [[nodiscard]] int getCount() const override;
  void toXml(FStream& out) const override;
  void CacheUnload() override;
  /// Redraws every point under the current feature styles.
  void ApplyFeatureStyles();

  void SetWriteOptions(PointWriteOptions options) { m_writeOptions = std::move(options); }
  [[nodiscard]] const PointWriteOptions& WriteOptions() const { return m_writeOptions; }
  void SetDrawer(IPointDrawer* drawer) { m_drawer = drawer; }
  /// The map sub-segments under the group's segment in which its points are drawn, by feature code (the
  /// no-code text for points without a known code, "QVC_FadeStake" for faded staked points); the drawer fills it.
  [[nodiscard]] QHash<QString, SegmentKey>& StyleSegments() { return m_styleSegments; }
  [[nodiscard]] IPointDrawer* Drawer() const { return m_drawer; }
  /// Has the map draw the point's marker.
  void DrawMarker(CgPointQV& point);
  /// The clock of new points' time stamps; tests set a fixed one.
  void SetDateTimeSource(std::function<QDateTime()> now) { m_now = std::move(now); }
  /// The local date and time joined by "T": "2026-03-07T09:05:02".
  [[nodiscard]] QString MakeTimeStamp() const;

  /// Points within this distance in each coordinate are coincident.
  static constexpr double kCoincidenceTolerance = 0.0001;

 private:
  FeatureCollection m_features;
  /// Membership changes, with the index kept.
  void Put(const QString& name, std::unique_ptr<CgPointQV> point);
  std::unique_ptr<CgPointQV> Take(const QString& name);
  void TakeAll();
  void DeleteAllMarkers();  ///< Takes every point's marker off the map, all in one go.

  /// Plan cells of the points, and each point's place in the collection order; built on first use.
  struct CoincidenceIndex;
  mutable std::unique_ptr<CoincidenceIndex> m_index;
  void EnsureIndex() const;

  CCgPointDBQV m_table;
  CgPointCollectionQV m_points;
  IUserPrompt* m_prompt;
  IPointDrawer* m_drawer;
  QHash<QString, SegmentKey> m_styleSegments;
  PointWriteOptions m_writeOptions;
  std::function<QDateTime()> m_now;
  QString m_path;
  bool m_tableOpen = false;
  bool m_attached = false;
  int m_autoFlush = 1;
  QStringList m_heldNew;          ///< names of the points whose new records the table holds
  QSet<QString> m_heldRewritten;  ///< names of the points whose rewritten records the table holds
};

}  // namespace lx
