#pragma once

/// The stake manager: the staking settings that the guidance, the stake dialogs and the settings page share,
/// the current stake mode, and the alignment that the document's first LandXML alignment is known by. The
/// application holds the one instance and hands it the staking settings of kelvorn.ini.

#include <QString>

#include <functional>
#include <vector>

class CSurveyUtility;
namespace lx {
class AlignmentQV;
}

/// What a started stakeout does.
enum class StakeMode : int {
  None = 0,           ///< Not chosen yet; asked for when auto-location starts a point.
  Point = 1,          ///< A point with live guidance.
  Floor = 2,          ///< Automatic layout of a point on the floor below the instrument.
  Ceiling = 3,        ///< Automatic layout of a point on the ceiling above it.
  Wall = 4,           ///< Automatic layout of a point on a wall.
  Pipe = 5,           ///< Automatic layout where a pipe passes through a wall.
  AnyAutoLayout = 6,  ///< Only a query of `IsStakeMode`: any of 2 to 5.
};

/// Reference of the guidance directions and components; each value's geometry is that of `StakeGuidance`.
enum class RefMode : int {
  North = 0,           ///< Grid north.
  ToInstrument = 1,    ///< Facing the instrument from the position.
  FromInstrument = 2,  ///< The instrument behind the position.
  NorthToo = 3,        ///< As North.
  ToRefPoint = 4,      ///< Facing the reference point.
  AlongLine = 6,       ///< Along the staked line (line staking only).
  RefLine = 7,         ///< Along the reference line (point staking only).
};

/// Which crossing of a staked line guides the crew.
enum class LineMode : int {
  Nearer = 0,         ///< The nearer of the sight crossing and the perpendicular foot.
  SightLine = 1,      ///< The crossing of the sight line.
  Perpendicular = 2,  ///< The perpendicular foot when there is one.
};

/// The application's instrument kinds as the stake manager sorts them.
[[nodiscard]] bool IsTotalStationKind(int instrumentKind);  ///< 2, 3 and 256.
[[nodiscard]] bool IsGnssKind(int instrumentKind);          ///< 4, 16 and 32.

class StkManager {
 public:
  /// `units` converts the tolerance between metres and the current distance unit; it must outlive the
  /// manager.
  explicit StkManager(const CSurveyUtility& units);
  virtual ~StkManager() = default;
  StkManager(const StkManager&) = delete;
  StkManager& operator=(const StkManager&) = delete;

  /// Every setting to its default and the stake mode to 0; the document alignment stays.
  void SetStakeDefaults();

  /// The tolerance in metres (raw) or in the current distance unit.
  [[nodiscard]] double GetStakeTolerance(int raw) const;
  /// Stores metres (raw) or a value in the current distance unit; the stored metres.
  double SetStakeTolerance(double value, int raw);

  /// The instrument kind of the application decides which family's reference mode is meant.
  void SetInstrumentKind(int kind) { m_instrumentKind = kind; }
  [[nodiscard]] int GetInstrumentKind() const { return m_instrumentKind; }
  /// `RefModeTS` for total stations, `RefModeGS` for GNSS, 0 for any other kind.
  [[nodiscard]] int GetRefMode() const;
  /// Stores into the family's mode; other kinds change nothing.
  void SetRefMode(int mode);

  /// 0 stores 1.0; true when that replacement happened.
  bool SetCutSlope(double ratio);
  bool SetFillSlope(double ratio);
  [[nodiscard]] double GetCutSlope() const { return CutSlope; }
  [[nodiscard]] double GetFillSlope() const { return FillSlope; }

  /// Setting one order flag to 1 clears the other.
  void SetSortStakeListById(int flag);
  void SetSortStakeListByPath(int flag);
  [[nodiscard]] int GetSortStakeListById() const { return SortStakeListById; }
  [[nodiscard]] int GetSortStakeListByPath() const { return SortStakeListByPath; }
  void SetFindNextNearest(int flag) { FindNextNearest = flag; }

  [[nodiscard]] QString GetAddToId() const { return m_addToId; }
  void SetAddToId(const QString& text) { m_addToId = text; }
  [[nodiscard]] QString GetRefPoint() const { return m_refPnt; }
  void SetRefPoint(const QString& name) { m_refPnt = name; }
  [[nodiscard]] QString GetRefLine1() const { return m_refLine1; }
  void SetRefLine1(const QString& name) { m_refLine1 = name; }
  [[nodiscard]] QString GetRefLine2() const { return m_refLine2; }
  void SetRefLine2(const QString& name) { m_refLine2 = name; }

  /// The stake point dialog tells whether its plan offset is set; while it is, the settings keep
  /// `ShowPointLayoutDlg` as it is.
  void SetPointOffsetQuery(std::function<bool()> query) { m_pointOffset = std::move(query); }
  [[nodiscard]] bool HasPointOffset() const { return m_pointOffset && m_pointOffset(); }

  [[nodiscard]] int GetStakeMode() const { return m_stakeMode; }
  void SetStakeMode(int mode) { m_stakeMode = mode; }
  /// For 6: any automatic layout mode (2 to 5); otherwise the stake mode equals the argument.
  [[nodiscard]] bool IsStakeMode(int mode) const;

  /// The first alignment read from the project's LandXML file; not owned. The reader offers each alignment
  /// it reads and only the first is kept.
  [[nodiscard]] const lx::AlignmentQV* GetDocumentAlignment() const { return m_documentAlignment; }
  void OfferDocumentAlignment(const lx::AlignmentQV* alignment);
  /// An alignment is being deleted; forgotten when it is the document alignment, and every observer told.
  void OnAlignmentDeleted(const lx::AlignmentQV* alignment);
  /// The stakeout screens that keep an alignment (the alignment staking dialog) hear of its deletion.
  void ObserveAlignmentDeletion(std::function<void(const lx::AlignmentQV*)> observer) {
    m_alignmentObservers.push_back(std::move(observer));
  }

  // Settings that the guidance, the dialogs and the settings page read and write directly.
  int ForceTangential = 1;
  int DynamicHorizontal = 1;
  double StationInterval = 10.0;  ///< Current distance unit.
  double OffsetInterval = 1.0;    ///< Current distance unit.
  int AutoDisto = 1;
  int RefModeTS = 1;
  int RefModeGS = 0;
  int Turn3D = 1;          ///< 1: turn to the design point in 3D; 0 level.
  int RoboticMode = 1;     ///< Tracking robots follow the prism.
  int LineMode = 0;        ///< `::LineMode`.
  int StakeToSurface = 0;  ///< Not stored: set while a staking surface is chosen.
  int FadeStakedOut = 1;
  int ShowPointResultsDlg = 1;
  int ShowPointLayoutDlg = 1;
  int StoreStakePoint = 0;
  int ShowStakedStoredPoints = 0;
  int UseStakeList = 1;
  int FindNextNearest = 1;

 private:
  const CSurveyUtility& m_units;
  int m_instrumentKind = 64;
  double m_tolerance = 0.0254;  ///< Metres.
  double CutSlope = 1.0;
  double FillSlope = 1.0;
  int SortStakeListById = 1;
  int SortStakeListByPath = 0;
  QString m_addToId, m_refPnt, m_refLine1, m_refLine2;
  int m_stakeMode = 0;
  const lx::AlignmentQV* m_documentAlignment = nullptr;
  std::function<bool()> m_pointOffset;
  std::vector<std::function<void(const lx::AlignmentQV*)>> m_alignmentObservers;
};
