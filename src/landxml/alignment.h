#pragma once

/// Alignments: the horizontal centre line of a road as a chain of geometry elements, with its start station,
/// station equations and profiles, grouped in `Alignments`. A distance is a length along the first
/// CoordGeom from its first element's start; a station is the user's chainage, which the start station and
/// the station equations turn distances into.

#include "landxml/collections.h"
#include "landxml/cross_sections.h"
#include "landxml/feature.h"
#include "landxml/profile.h"
#include "landxml/road_elements.h"
#include "platform/base/user_prompt.h"

#include <functional>
#include <limits>
#include <optional>

namespace lx {

class GradeSurfaceQV;
class SurfaceQV;

/// A break in the stationing: from the internal station `staInternal` (start station plus distance) on,
/// stations count on from `staAhead`; `staBack` is the station the stretch before it ended on.
class StaEquation : public Object {
 public:
  explicit StaEquation(Object* parent = nullptr) : Object(parent, ElementKind::Unknown) {}
  enum Attribute : int { kStaAhead, kStaBack, kStaInternal, kDesc, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_DOUBLE_ATTRIBUTE(StaAhead, kStaAhead)
  LX_DOUBLE_ATTRIBUTE(StaBack, kStaBack)
  LX_DOUBLE_ATTRIBUTE(StaInternal, kStaInternal)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  void toXml(FStream& out) const override;
};

class Alignment : public Object {
 public:
  explicit Alignment(Object* parent = nullptr);
  ~Alignment() override;

  enum Attribute : int { kName, kLength, kStaStart, kDesc, kOID, kState, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_DOUBLE_ATTRIBUTE(Length, kLength)
  LX_DOUBLE_ATTRIBUTE(StaStart, kStaStart)
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_TEXT_ATTRIBUTE(OID, kOID)
  LX_INTEGER_ATTRIBUTE(State, kState)

  [[nodiscard]] Start* getStart() const { return start_.get(); }
  /// Adopts the point.
  void setStart(std::unique_ptr<Start> start);

  [[nodiscard]] OwnedList<StaEquation>& staequation() { return equations_; }
  [[nodiscard]] const OwnedList<StaEquation>& staequation() const { return equations_; }

  /// The station of a distance along the alignment: start station plus distance, then the station equations.
  [[nodiscard]] double DistanceToStation(double distance) const;
  /// The distance of a station; a station that two stretches share belongs to the earlier one, and one
  /// outside every stretch is taken on the nearest.
  [[nodiscard]] double StationToDistance(double station) const;

 private:
  struct Stretch {
    double internalStart;  ///< Internal station where the stretch begins.
    double stationStart;   ///< Its first station.
    double internalEnd;    ///< Where it ends (infinite for the last).
  };
  [[nodiscard]] std::vector<Stretch> Stretches() const;

  std::unique_ptr<Start> start_;
  OwnedList<StaEquation> equations_;
};

/// Where the elements of a CoordGeom lie, read once: each element's distance from the list's start, its
/// length and its plan shape. The station searches of an alignment go through it; it holds while the model
/// stays as it was when it was built (`ModelRevision`), so that whoever changes an element, the editors or
/// the reader, makes the next search build it again.
class ElementIndex {
 public:
  struct Entry {
    const CoordGeomType* element;
    double start;  ///< Distance of its start from the list's start: the sum of the lengths before it.
    double length;
    ElementShape shape;
  };

  explicit ElementIndex(const CoordGeom& geometry);
  /// Whether the index describes the list as it is now.
  [[nodiscard]] bool Holds(const CoordGeom* geometry) const {
    return geometry == geometry_ && revision_ == ModelRevision();
  }
  /// The elements in list order, without the empty places of the list.
  [[nodiscard]] const std::vector<Entry>& Entries() const { return entries_; }
  /// The element that a distance lies on, as `AlignmentQV::PointAtStation` chooses it; null for none.
  [[nodiscard]] const Entry* Holding(double distance, int strict) const;

 private:
  const CoordGeom* geometry_;
  std::uint64_t revision_;
  std::vector<Entry> entries_;
  bool ordered_ = true;  ///< No element has a negative or undefined length, so the ends increase.
};

using ProfileCollection = ElementMap<Profile>;

/// How gap closing reaches the user and the program's settings.
struct GapClosingSettings {
  bool forceTangential = false;  ///< The setting that switches gap closing on.
  bool quiet = false;            ///< The program is in its quiet state: no report.
  IUserPrompt* prompt = nullptr;
  std::function<QString(double)> formatStation;  ///< Station text; three decimals when not given.
};

class AlignmentQV;

/// Gap closing as a walk along the elements, one at a time, so that a caller who knows how the rest of the
/// list lies may walk only the part that changed: each spiral, curve and line whose start direction differs
/// from its predecessor's end direction by more than 1e-6 degrees is turned, with all that follow, onto it
/// (a line after a line keeps its kink), the first is put on the alignment's start, and every one takes the
/// running station. A chain keeps its place; its length still counts, and the element after it is neither
/// turned nor moved.
class GapClosing {
 public:
  /// What turns the element just visited, and all after it, by the difference; false when nothing turned.
  using Rejoin = std::function<bool(double difference)>;

  /// A walk from the first element at the alignment's start station.
  GapClosing(const AlignmentQV& alignment, const GapClosingSettings& settings);
  /// Goes on after `previous`, the element before the next one visited (null: none, so that the next one is
  /// put on the alignment's start), with the station at which the next one starts.
  void ResumeAfter(const CoordGeomType* previous, double station);
  /// Looks at the joint before the element, turns it through `rejoin` when needed, and gives it the station.
  void Visit(CoordGeomType& element, const Rejoin& rejoin);
  /// The running station: where the next element starts.
  [[nodiscard]] double Station() const { return running_; }
  /// Tells the user of the joints closed, when asked and when there were any; 1 when an element turned.
  int Finish(bool showReport) const;

 private:
  const AlignmentQV& alignment_;
  const GapClosingSettings& settings_;
  double running_;
  const CoordGeomType* previous_ = nullptr;
  bool afterChain_ = false;
  double previousEndDirection_;
  const Start* start_;
  QString report_;
  int changes_ = 0;
};

class AlignmentQV : public Alignment {
 public:
  explicit AlignmentQV(Object* parent = nullptr);
  ~AlignmentQV() override;

  /// Called whenever an alignment is deleted, so that whoever keeps a current alignment can forget it. Each
  /// owner has a listener of its own; an empty one takes the owner's listener away.
  static void SetDeletionListener(const void* owner, std::function<void(const AlignmentQV*)> listener);
  /// Called at the end of every alignment element that the LandXML reader reads, in the file's order.
  static void SetReadListener(std::function<void(const AlignmentQV*)> listener);

  [[nodiscard]] CrossSectsQV* GetCrossSects() { return crossSects_.get(); }
  [[nodiscard]] const CrossSectsQV* GetCrossSects() const { return crossSects_.get(); }
  [[nodiscard]] CrossSectQV* FindCrossSect(double station) const { return crossSects_->FindAtStation(station); }
  /// Adds the label of every cross-section surface line not yet in the list; the list's count.
  int CollectSurfaceLabels(QStringList& labels) const;
  /// The stations of the cross sections with a surface line of that label (any line for an empty label),
  /// each with the first such line, in list order.
  [[nodiscard]] std::vector<std::pair<double, CrossSectSurfQV*>> FillCrossSectStations(const QString& label) const;
  [[nodiscard]] ProfileCollection* GetProfiles() { return profiles_.get(); }
  [[nodiscard]] const ProfileCollection* GetProfiles() const { return profiles_.get(); }
  [[nodiscard]] CoordGeomCollectionQV* GetCoordGeoms() { return coordGeoms_.get(); }
  [[nodiscard]] const CoordGeomCollectionQV* GetCoordGeoms() const { return coordGeoms_.get(); }
  /// The CoordGeom that every computation uses: the first; null when there is none.
  [[nodiscard]] const CoordGeomQV* FirstCoordGeom() const;

  // The road that stakeout works on, as the road settings choose it. Held for the run only: the LandXML
  // file has no place for them. The pointers are not owned.
  QString roadProfileName;                 ///< Label of the chosen vertical profile.
  QString roadXsectName;                   ///< Label of the cross-section surface that gives the shape.
  QString roadTemplateName;                ///< Label of the chosen template.
  int roadUseXsect = 0;                    ///< 1: the cross-section surfaces give the road's shape.
  int roadUseTemplate = 0;                 ///< 1: the template gives it.
  int roadUseSurface = 0;                  ///< 1: a triangulated surface gives it.
  ProfAlignQV* roadProfile = nullptr;      ///< The chosen vertical profile; null for none.
  GradeSurfaceQV* roadTemplate = nullptr;  ///< The chosen template; null for none.
  SurfaceQV* roadSurface = nullptr;        ///< The chosen surface; null for none.

  // Where alignment staking left off, so that the next opening resumes there; undefined until set.
  double stakeStation = kUndefined;
  double stakeExtraOffset = kUndefined;
  double stakeVerticalOffset = kUndefined;
  double stakeTotalOffset = kUndefined;                    ///< Magnitude, without the side.
  double centreLineElevation = kUndefined;                 ///< Design elevation at offset 0 at the stake station.
  int slopeStake = 0;                                      ///< 1: the staking task is slope staking at the station.
  double offsetStakeDistance = 0;                          ///< Beyond the catch point; 0 for none.
  int useSurface = 0;                                      ///< Cut and fill against the staking surface.
  const CrossSectSurfQV* currentSectionSurface = nullptr;  ///< The section surface last staked on.

  /// Stores a new alignment in a group under the name (in place of any of that name) with one empty
  /// CoordGeom; gives the stored alignment.
  static AlignmentQV* InitNew(std::unique_ptr<AlignmentQV> alignment, class Alignments& group, const QString& name);

  [[nodiscard]] CoordGeomType* GetElement(int index) const;
  /// Station at the start of the n-th element, counting from 1; `kUndefined` out of range.
  [[nodiscard]] double StationOfElement(int n) const;
  /// 0-based index of the element that holds a station; -1 when none.
  [[nodiscard]] int ElementIndexAtStation(double station) const;
  /// 1 when the alignment has a start station and a start point that gives a position.
  [[nodiscard]] int HasResolvableStart() const;

  /// The point at a station and offset; with `strict` 0 stations before the start and beyond the end
  /// extend the first and the last element. 0 on failure.
  int PointAtStation(Pnt& out, double station, double offset, int strict) const;
  /// Station and offset of a point; `hint`, the caller's current station, keeps the answer on one branch.
  /// 0, with both outputs undefined, when no element qualifies.
  int StationOffsetOfPoint(double* station, double* offset, const Pnt& point, int strict,
                           const double* hint = nullptr) const;
  /// Direction at right angles to the alignment towards positive offsets; `kUndefined` on failure.
  [[nodiscard]] double NormalAzimuthAt(double station) const;
  /// First crossing of the endless line through `from` with an element; the count, 0 when none.
  int IntersectRay(const Pnt& from, double azimuth, Pnt& first, Pnt& second) const;

  /// Keeps tangent continuity along the first CoordGeom; 1 when an element changed.
  int CloseGeometryGaps(bool showReport, const GapClosingSettings& settings);
  /// The same on a list of this alignment's elements that it doesn't hold yet, such as an editor's copy.
  int CloseGeometryGaps(CoordGeom& geometry, bool showReport, const GapClosingSettings& settings);
  /// Turns by `angle` and moves every element from the given one (or the one after it, `include` 0) so that
  /// each starts where the one before ends. 0 when the element is not in the first CoordGeom.
  int RejoinFrom(const CoordGeomType* element, double angle, int include, int mode);
  /// The same on a list of elements that the alignment doesn't hold; 0 when the element is not in it. The
  /// elements from the index `end` on are left as they are.
  static int RejoinFrom(CoordGeom& geometry, const CoordGeomType* element, double angle, int include, int mode,
                        int end = std::numeric_limits<int>::max());
  /// The same from the element at `index`.
  static int RejoinFrom(CoordGeom& geometry, int index, double angle, int include, int mode, int end);

  /// Name and description, start and end station, and length.
  void getHUDInfo(QString& text) const override;
  /// Draws every element of the first CoordGeom into the open segment.
  void DrawGeometry(QLMModel& model, int viewRes) const;
  /// Marks the start (layer 7, with its station) and the end of every element (layer 8, with its distance
  /// label) in the map's bitmap marker layers; `eraseOnly` only empties the layers.
  void DrawStationMarks(QLMModel& model, bool eraseOnly, bool legacyBitmaps,
                        const std::function<QString(double)>& formatStation,
                        const std::function<QString(double)>& formatDistance) const;
  /// The same for a list of this alignment's elements that it doesn't hold yet, such as an editor's copy:
  /// each element's mark stands where the element itself ends.
  void DrawStationMarks(QLMModel& model, const CoordGeom& geometry, bool legacyBitmaps,
                        const std::function<QString(double)>& formatStation,
                        const std::function<QString(double)>& formatDistance) const;

  /// The alignment's features, written as its last children.
  [[nodiscard]] FeatureCollection& Features() { return features_; }
  [[nodiscard]] const FeatureCollection& Features() const { return features_; }

  void OnEndElement(std::string_view text) override;
  void toXml(FStream& out) const override;

 private:
  [[nodiscard]] double ElementLength(const CoordGeomType& element) const { return element.getLength(); }
  /// Station marks of `geometry`, each element's end found by `endOf` from the running station.
  void DrawStationMarks(QLMModel& model, const CoordGeom& geometry, bool legacyBitmaps,
                        const std::function<QString(double)>& formatStation,
                        const std::function<QString(double)>& formatDistance,
                        const std::function<bool(const CoordGeomType&, double, Pnt&)>& endOf) const;
  /// The index of the first CoordGeom as it is now; null when there is none.
  [[nodiscard]] const ElementIndex* Index() const;

  std::unique_ptr<CrossSectsQV> crossSects_;
  std::unique_ptr<ProfileCollection> profiles_;
  std::unique_ptr<CoordGeomCollectionQV> coordGeoms_;
  mutable std::unique_ptr<ElementIndex> index_;
  FeatureCollection features_;
};

using AlignmentCollectionQV = ElementMap<AlignmentQV>;

/// A group of alignments.
class Alignments : public Object {
 public:
  explicit Alignments(Object* parent = nullptr);

  enum Attribute : int { kDesc, kName, kState, kAttributeCount };
  static const AttributeTable kTable;
  [[nodiscard]] const AttributeTable* GetAttributeTable() const override { return &kTable; }
  LX_TEXT_ATTRIBUTE(Desc, kDesc)
  LX_TEXT_ATTRIBUTE(Name, kName)
  LX_INTEGER_ATTRIBUTE(State, kState)

  [[nodiscard]] AlignmentCollectionQV* GetAlignments() { return &alignments_; }
  [[nodiscard]] const AlignmentCollectionQV* GetAlignments() const { return &alignments_; }

  /// The group's features, written after its alignments.
  [[nodiscard]] FeatureCollection& Features() { return features_; }
  [[nodiscard]] const FeatureCollection& Features() const { return features_; }

  /// Whether the alignment list shows the group's alignments; kept on the group for the run.
  bool expanded = false;

  void OnEndElement(std::string_view text) override;
  void toXml(FStream& out) const override;
  void getHUDInfo(QString& text) const override;

 private:
  AlignmentCollectionQV alignments_;
  FeatureCollection features_;
};

/// The document's alignment groups.
class AlignmentsCollectionQV : public ElementMap<Alignments> {
 public:
  using ElementMap::ElementMap;
  /// The number of alignments over all groups.
  [[nodiscard]] int GetAlignmentCount() const;
};

}  // namespace lx
