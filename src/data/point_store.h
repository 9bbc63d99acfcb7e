#pragma once

/// The project's point store: the one object through which the program stores, finds, names, renames and
/// deletes the project's points. It works on the main point group, whose points are kept in the project's
/// point table, and keeps the stake list and the active surface up to date as points are stored. The
/// computations reach it by handle through `CSvPnts_ZUZeze`, and the unit services by name through
/// `Lookup()`.

#include "landxml/cgpoints_qv.h"

#include "platform/survey/point_names.h"
#include "units/point_lookup.h"

#include "platform/base/user_prompt.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class CTDSRaw;
class IProgress;

/// Writes the raw records of a point that the table has just taken, given as the table holds it; false when
/// the raw file refused them, which the raw file has told the user.
using PointRecordWriter = std::function<bool(const Pnt& stored)>;

/// The writer of a point's store record (SP) into the raw file.
[[nodiscard]] PointRecordWriter StoreRecordWriter(CTDSRaw& raw);

/// A point named by its element's address; 0 names no point.
using PointHandle = std::uintptr_t;

/// Error codes of the point-store interface; the store itself sets 2, 5, 10, 16 and 17.
enum class PointError : int {
  None = 0,
  NotFound = 1,
  NoPointForHandle = 2,
  List = 4,
  NameTooLong = 5,
  NotOpen = 6,
  NotStored = 7,
  NoMore = 8,
  PointExists = 10,
  NoCoordinates = 11,
  NoElevation = 12,
  NotInList = 13,
  UsedByLine = 14,
  InUse = 15,
  Protected = 16,
  NotNumeric = 17,
};

/// The point-store interface of the survey computations: points by handle.
class CSvPnts_ZUZeze {
 public:
  virtual ~CSvPnts_ZUZeze() = default;
  [[nodiscard]] virtual lx::CgPointQV* GetPointByHandle(PointHandle handle) const = 0;
  [[nodiscard]] virtual lx::CgPointQV* GetFirstPoint() = 0;
  [[nodiscard]] virtual int AlwaysOne() const { return 1; }
  [[nodiscard]] virtual int AlwaysZero() const { return 0; }
  /// The arguments after the point, in order: overwrite, surface, role, DTM attribute, surveyed kind,
  /// point geometry, zone number, line command, remember.
  virtual int StorePoint(Pnt* point, int overwrite, int surface, int role, int dtm, int surveyedKind, int geometry,
                         int zone, int lineCommand, int remember) = 0;
  [[nodiscard]] virtual int GetCount() const = 0;
  virtual int HandleExists(PointHandle handle) = 0;
  virtual int NoteHandle(PointHandle handle) = 0;
  virtual int GetNextPnt(Pnt& point) = 0;
  virtual int GetPrevPnt(Pnt& point) = 0;
  virtual int NoteExistingHandle(PointHandle handle) = 0;
  virtual int DeleteByHandle(PointHandle handle) = 0;
  virtual int IsProtectedPoint(const lx::CgPointQV& point) = 0;
  virtual int ValidateName(const QString& name) = 0;
  virtual void ResetPointList() = 0;
  /// Fills the message and detail of the pending error and clears it; 0 when there is none.
  virtual int GetErrorText(QString& message, QString& detail, QString& third, int* code = nullptr) = 0;
};

/// What the store needs of the rest of the program. Every member has a harmless default, so that a test or
/// a tool supplies only what it uses.
class IPointStoreHost {
 public:
  virtual ~IPointStoreHost() = default;
  /// The code typed in the topo toolbar keeps its points out of surfaces.
  [[nodiscard]] virtual bool CurrentCodeKeepsOutOfSurfaces() const { return false; }
  [[nodiscard]] virtual bool ActiveSurfaceBuilt() const { return false; }
  virtual void AddPointToSurface(double /*easting*/, double /*northing*/, double /*elevation*/) {}
  virtual void RebuildSurface() {}
  /// A role-2 point joins the stake list.
  virtual void AddToStakeList(const QString& /*name*/) {}
  virtual void RenameFigureVertices(const QString& /*from*/, const QString& /*to*/) {}
  virtual void RemoveFigureVertices(const QString& /*name*/) {}
  virtual void RedrawFigures() {}
  /// The current setup's points; empty when none.
  [[nodiscard]] virtual QString OccupiedName() const { return {}; }
  [[nodiscard]] virtual QString BacksightName() const { return {}; }
  [[nodiscard]] virtual bool InstrumentConnected() const { return false; }
  /// Clears the setup's points, redraws it and resets the measurement mode.
  virtual void ClearSetup() {}
  /// The measurement controller's next point name, and advancing it past a stored name.
  [[nodiscard]] virtual QString NextPointName() const { return {}; }
  virtual void AdvancePastName(const QString& /*name*/) {}
  virtual void ShowFigureError() {}
  /// The local transformation of a position; false when there is none.
  virtual bool TransformPoint(double& /*easting*/, double& /*northing*/, double& /*elevation*/) { return false; }
  /// A progress window over the main window for a longer command (none when there is no window), and its end.
  virtual IProgress* BeginProgress(const QString& /*title*/, const QString& /*text*/) { return nullptr; }
  virtual void EndProgress(IProgress* /*progress*/) {}
  /// The three-way message box: left, middle or right button.
  virtual PromptAnswer AskThreeWay(const QString& /*question*/, const QString& /*title*/, const QString& /*left*/,
                                   const QString& /*middle*/) {
    return PromptAnswer::Right;
  }
  [[nodiscard]] virtual QString ProjectFolder() const { return {}; }
  /// The file is one the project shows as a background layer, whatever point its name recalls.
  [[nodiscard]] virtual bool IsLayerFile(const QString& /*path*/) const { return false; }
};

/// The settings that govern point names.
struct PointNameRules {
  bool alphaNumeric = true;  ///< "AlphaNumericIds": any characters; off: whole numbers only.
  int rangeMin = 1;          ///< "PointIDRangeMin"
  int rangeMax = 999999;     ///< "PointIDRangeMax"
};

inline constexpr int kRecentNameCount = 10;

class CSvPnts : public CSvPnts_ZUZeze {
 public:
  CSvPnts(IUserPrompt* prompt, IPointStoreHost* host, CTDSRaw* raw);
  ~CSvPnts() override;

  // ---- The interface by handle ----
  [[nodiscard]] lx::CgPointQV* GetPointByHandle(PointHandle handle) const override;
  [[nodiscard]] lx::CgPointQV* GetFirstPoint() override;
  int StorePoint(Pnt* point, int overwrite, int surface, int role, int dtm, int surveyedKind, int geometry, int zone,
                 int lineCommand, int remember) override;
  /// As `StorePoint`, with the point's raw records written by `writeRecord` once the table has it. A point
  /// reaches the table only with its records: when the raw file refuses them the table goes back to what it
  /// held (a new point leaves it, an overwritten one takes its old values again), the surface, the stake list
  /// and the recent names stay as they were, and 0 is returned. An empty writer writes nothing.
  int StorePointWithRecord(Pnt* point, int overwrite, int surface, int role, int dtm, int surveyedKind, int geometry,
                           int zone, int lineCommand, int remember, const PointRecordWriter& writeRecord);
  [[nodiscard]] int GetCount() const override;
  int HandleExists(PointHandle handle) override;
  int NoteHandle(PointHandle handle) override;
  int GetNextPnt(Pnt& point) override;
  int GetPrevPnt(Pnt& point) override;
  int NoteExistingHandle(PointHandle handle) override;
  int DeleteByHandle(PointHandle handle) override;
  int IsProtectedPoint(const lx::CgPointQV& point) override;
  /// 1 for a name that may be stored: not empty, at most 32 characters, no comma or line break (they
  /// would break its raw records), and a whole number unless names may hold any characters.
  int ValidateName(const QString& name) override;
  void ResetPointList() override;
  int GetErrorText(QString& message, QString& detail, QString& third, int* code = nullptr) override;

  // ---- By name ----
  [[nodiscard]] lx::CgPointQV* FindPoint(const QString& name) const;
  [[nodiscard]] lx::CgPointQV* GetPoint(const QString* name) const { return name ? FindPoint(*name) : nullptr; }
  /// The point of that name in the main group of the LandXML document that holds the store's group,
  /// whatever group the store holds; the store's own group when it belongs to no document.
  [[nodiscard]] lx::CgPointQV* FindDocPoint(const QString& name) const;
  /// The store as the unit services look points up, for `CSurveyUtility::SetPointLookup`.
  [[nodiscard]] const IPointLookup& Lookup() const { return m_lookup; }
  [[nodiscard]] bool PointExists(const QString& name) const { return FindPoint(name) != nullptr; }
  [[nodiscard]] lx::CgPointQV* GetLastPoint();
  int GetPntByName(Pnt& point, const QString& name) const;
  /// Writes the first free name at or after `name` into it; false, with `name` as it was, when every name
  /// after it up to the longest a name may be is taken.
  [[nodiscard]] bool MakeUniqueName(QString& name) const;
  /// The nearest point to the position, skipping `skipName`, the occupied point while an instrument is
  /// connected, points of another role than `role` (0: any) and, with `skipStaked`, staked points. Ties keep
  /// the point first in name order.
  [[nodiscard]] lx::CgPointQV* FindNearestPoint(double northing, double easting, const QString& skipName, int role,
                                                bool skipStaked) const;
  int RenamePoint(const QString& from, const QString& to);
  /// Deletes the point, its photo and its voice note; asks first, with `ask`, for a setup point. 1 when it
  /// left the point table; 0 when the user kept it, or after telling the user that the table refused.
  [[nodiscard]] int DeletePoint(lx::CgPointQV* point, bool ask);
  /// The same with the point's delete record in the raw file: the record goes first, so that no point
  /// leaves the table without it, and is taken back when the table keeps the point. 1 when it was deleted.
  [[nodiscard]] int DeletePointAndRecord(const QString& name, bool ask);
  /// Takes the group (and owns it); the old one is deleted.
  void SetGroup(std::unique_ptr<lx::CgPointsQV> group);
  [[nodiscard]] lx::CgPointsQV* Group() const { return m_group.get(); }
  /// Counts the groups taken by `SetGroup`, so that what is derived from a project's points can tell when
  /// another set of points has been loaded.
  [[nodiscard]] std::uint64_t GroupGeneration() const { return m_groupGeneration; }
  void ClearRecentNames();
  [[nodiscard]] const std::array<QString, kRecentNameCount>& RecentNames() const { return m_recent; }
  void SetNameRules(const PointNameRules& rules) { m_rules = rules; }

  // ---- Commands ----
  /// Stores a point of an import, or skips it when it lies on a stored point and the user chose to skip
  /// such points (asked once in the run). 1 stored or skipped; a skipped point is filled from the stored
  /// one, name included.
  int StoreImportedPoint(Pnt& point, const QString* note = nullptr);
  /// Asks, then deletes the last stored point and records its deletion in the raw file.
  void UndoLastPoint();
  /// 1 when a typed name may be used for a new point; may set `overwrite` or change the name to a free one.
  int CheckNewPointName(QString& name, int& overwrite, bool showMessages);
  /// Applies the local transformation to the points of the table view's rows; the number transformed.
  int TransformSelectedPoints(const std::vector<int>& selectedRows);

  /// Holds the rebuilds of the active surface from here to the matching `EndSurfaceBatch`, which rebuilds it
  /// once when any deletion or change asked for a rebuild. Batches nest; the outermost one rebuilds.
  void BeginSurfaceBatch() { ++m_surfaceBatch; }
  void EndSurfaceBatch();
  /// A batch for as long as the object lives.
  class SurfaceBatch {
   public:
    explicit SurfaceBatch(CSvPnts* store) : m_store(store) {
      if (m_store) m_store->BeginSurfaceBatch();
    }
    ~SurfaceBatch() {
      if (m_store) m_store->EndSurfaceBatch();
    }
    SurfaceBatch(const SurfaceBatch&) = delete;
    SurfaceBatch& operator=(const SurfaceBatch&) = delete;

   private:
    CSvPnts* m_store;
  };

 private:
  void SetError(PointError code, const QString& name = {});
  std::uint64_t m_groupGeneration = 0;
  /// Rebuilds the active surface now, or once at the end of the running batch.
  void RebuildSurface();
  [[nodiscard]] lx::CgPointQV* PointOfRecord();
  /// The point after `record` in the table's order, or before it; the first point for a record without a name.
  int GetNeighbourPnt(Pnt& record, bool next);
  void Remember(const QString& name);
  /// Gives the table back what it held before a store whose raw records were refused: without `before` the
  /// point leaves it, else the point takes those values again.
  void TakeBackStore(lx::CgPointQV* point, const lx::CgPointQV* before);

  class NameLookup : public IPointLookup {
   public:
    explicit NameLookup(const CSvPnts& store) : m_store(store) {}
    [[nodiscard]] std::optional<Pnt> FindPoint(const QString& name) const override;

   private:
    const CSvPnts& m_store;
  };

  IUserPrompt* m_prompt;
  IPointStoreHost* m_host;
  NameLookup m_lookup{*this};
  IPointStoreHost m_noHost;
  CTDSRaw* m_raw;
  std::unique_ptr<lx::CgPointsQV> m_group;
  CPntNames m_names;
  PointNameRules m_rules;
  PointError m_error = PointError::None;
  int m_surfaceBatch = 0;
  bool m_surfaceRebuildPending = false;
  QString m_errorName;
  QString m_errorDetail;
  PointHandle m_lastHandle = 0;
  int m_listPosition = 0;
  std::array<QString, kRecentNameCount> m_recent;
  bool m_coincidenceAsked = false;
  bool m_skipCoincident = false;
};
