#pragma once

/// The application's side of the interfaces that the lower floors declare for it: what the point store,
/// the raw file's processing, the store-point dialog, the point group and the driver ask of the program around them.
/// Each answer comes from the object that owns the value: the measurement controller, the total-station
/// driver, the unit model, the settings or the map.

#include "data/point_store.h"
#include "data/raw_processing.h"
#include "data/ui/store_point_dialog.h"
#include "gnss/core/gnss_config.h"
#include "instruments/t2.h"
#include "landxml/cgpoints_qv.h"
#include "linework/feature_attributes.h"

#include "app/open_progress.h"

#include "settings/settings_file.h"

#include "platform/scene/scene.h"

#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>

class CQuenterlodeApp;
class QLMView;

class CAppHosts : public IPointStoreHost,
                  public IRawProcessingHost,
                  public IStorePointHost,
                  public lx::IPointDrawer,
                  public ISetupSource,
                  public IGnssConfigHost,
                  public IFeatureEntry {
 public:
  explicit CAppHosts(CQuenterlodeApp& app) : m_app(app) {}

  // ---- Shared by the point store and the store-point dialog ----
  [[nodiscard]] QString NextPointName() const override;
  void RedrawFigures() override;

  // ---- The point store ----
  [[nodiscard]] QString OccupiedName() const override;
  [[nodiscard]] QString BacksightName() const override;
  [[nodiscard]] bool InstrumentConnected() const override;
  void ClearSetup() override;
  void AdvancePastName(const QString& name) override;
  /// An imported point, stored under the next point name, was refused: tells why the name was, if it was.
  void ShowFigureError() override;
  [[nodiscard]] QString ProjectFolder() const override;
  [[nodiscard]] bool IsLayerFile(const QString& path) const override;
  void AddToStakeList(const QString& name) override;
  void RenameFigureVertices(const QString& from, const QString& to) override;
  void RemoveFigureVertices(const QString& name) override;
  /// The active surface, kept up to date as points are stored and deleted (surface_commands.cpp).
  [[nodiscard]] bool CurrentCodeKeepsOutOfSurfaces() const override;
  [[nodiscard]] bool ActiveSurfaceBuilt() const override;
  void AddPointToSurface(double easting, double northing, double elevation) override;
  void RebuildSurface() override;

  // ---- The raw file's processing ----
  void SetDirectionType(int type) override;
  void SetDistanceUnit(int unit) override;
  void SetAngleUnit(int unit) override;
  void SetEarthCurvature(int on) override;
  [[nodiscard]] bool GetEarthCurvature() const override;
  void SetInstrumentHeight(double metres) override;
  [[nodiscard]] double GetInstrumentHeight() const override;
  void SetCoordSys(const QString& name) override;
  void SetGeoidModelName(const QString& name) override;
  void SetNextPointNameString(const QString& name) override;
  /// The measurement controller's traverse follows the traverse shots of the file.
  void ClearTraverse() override;
  void StartTraverse(const COrientate& setup) override;
  void AddTraverseLeg(const Pnt& foresight, int kind) override;
  void CheckFreeMemory(double thresholdKb) override;
  /// The opening's progress window over the frame; none while there is no frame.
  IProgress* BeginProgress(const QString& title, const QString& text) override;
  void EndProgress(IProgress* progress) override;

  // ---- The store-point dialog ----
  void SetNextPointName(const QString& stored) override;
  [[nodiscard]] PointNameRules NameRules() const override;
  void AllowAlphaNumericNames() override;
  void RedrawMap() override;
  [[nodiscard]] bool IsAutoLocationOn() const override;
  void ReduceShot(const Shot& shot, Pnt& point) override;
  [[nodiscard]] QString TopoDescription() const override;
  void SetTopoDescription(const QString& description) override;
  [[nodiscard]] LineworkMode GetLineworkMode() const override;
  void SetLineworkMode(LineworkMode mode) override;
  [[nodiscard]] bool ActiveFigureEndsInArc() const override;
  void AddToActiveFigure(const Pnt& point, LineworkMode mode) override;
  [[nodiscard]] QStringList FeatureCodes() const override;
  bool PickFeatureCode(QString& code, int& zone) override;
  /// The project's feature attribute library, while one is loaded.
  [[nodiscard]] bool HasAttributeLibrary() const override;
  void ResetPointState() override;
  void StorePointAttributes(const QString& name) override;
  void EditPointAttributes(bool existing, const QString& name, const QString& code) override;
  /// The attribute entry grid over the frame.
  void RunEntryGrid(CFeatureDB& library, const QString& title) override;
  /// The working GNSS profile's antenna height (metres), kept in the profile and sent to an active receiver.
  [[nodiscard]] double AntennaHeight() const override;
  [[nodiscard]] double ReduceAntennaHeight(int kind) const override;
  void SetAntennaHeight(double metres) override;
  void SendAntennaHeight(double metres) override;
  /// The main menu's topo mode is stakeout.
  [[nodiscard]] bool IsStakeoutMode() const override;
  /// The note kept for the next points while the keep-note flag is on, and the note screen (point_commands.cpp).
  [[nodiscard]] QString KeptNote() const override { return m_keepNote ? m_keptNote : QString(); }
  bool EditNote(Pnt& point) override;

  // ---- The total-station driver ----
  COrientate* CurrentSetup() override;

  // ---- The GNSS profile store ----
  [[nodiscard]] int InstrumentKind() const override;
  void SetInstrumentKind(int kind) override;
  /// The unit model keeps the handheld kind; no handheld of this platform has a receiver built in.
  [[nodiscard]] int HandheldKind() const override;
  [[nodiscard]] bool IsViewDebug() const override;

  // ---- The point group's markers on the map ----
  void DrawPoint(lx::CgPointQV& point) override;
  void DeleteMarker(lx::CgPointQV& point) override;
  void DeleteMarkers(std::span<lx::CgPointQV* const> points) override;
  void DeleteGroupSegment(lx::CgPointsQV& group) override;
  [[nodiscard]] bool IsFeatureShown(const QString& code) const override;
  /// Forgets every marker; the project's marker segment goes with them.
  void ClearMarkers();
  [[nodiscard]] int MarkerCount() const { return static_cast<int>(m_markers.size()); }
  /// The point drawn with the marker `key`, or null: how a pick on the group's segment finds its point.
  [[nodiscard]] lx::CgPointQV* PointOfMarker(scene::Key key) const;
  /// The points the automatic layout marks on the map (a pipe's two ends, a wall's two stored points); a point
  /// whose mark comes or goes is drawn again.
  void SetLayoutMarks(const std::unordered_set<lx::CgPointQV*>& points);
  [[nodiscard]] bool IsLayoutMarked(const lx::CgPointQV& point) const { return m_layoutMarks.contains(&point); }

 private:
  void ForgetMarker(const lx::CgPointQV& point);
  /// Opens the segment of the point's group, made when missing; kFailed when there is none.
  static scene::Key OpenGroupSegment(scene::Scene& scene, QLMView& view, lx::CgPointsQV* group);
  /// Opens, inside the open group segment, the sub-segment of the point's feature style, made when missing.
  scene::Key OpenStyleSegment(scene::Scene& scene, lx::CgPointsQV* group, lx::CgPointQV& point, int role);

  CQuenterlodeApp& m_app;
  std::unordered_map<const lx::CgPointQV*, scene::Key> m_markers;
  std::unordered_map<scene::Key, lx::CgPointQV*> m_pointsByMarker;
  std::unordered_set<const lx::CgPointQV*> m_layoutMarks;
  std::unique_ptr<OpenProgress> m_progress;
  bool m_keepNote = false;
  QString m_keptNote;
};

/// The instrument and GNSS profiles, kept in their own sections of the settings file.
class CProfileSections : public ISettingsSections {
 public:
  explicit CProfileSections(CQuenterlodeApp& app) : m_app(app) {}
  void LoadSections(const IniFile& file) override;
  void SaveSections(IniFile& file) const override;

 private:
  CQuenterlodeApp& m_app;
};

/// The coordinate database run modally in its pick mode, for this call only: the chosen point's name, or
/// none when the user left it without a choice.
std::optional<QString> ChoosePointFromDatabase(CQuenterlodeApp& app);
