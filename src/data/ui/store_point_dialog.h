#pragma once

/// The store/edit point dialog: every measuring tool, coordinate-geometry tool, map tool and point editor
/// confirms a point here before it goes into the project's point store. The caller hands over a point record
/// and option flags (`StoreFlag`); the user sees the name, the three coordinates in the display order, the
/// description (feature code) with its code list and linework buttons, the note, and the target or antenna
/// height of the observation behind the point. OK checks the name and stores the point, unless the flags say
/// otherwise; the edited record goes back to the caller, who writes its raw records.
///
///   CDlgEditPnts dialog(store, units, host);
///   if (dialog.DoModalStore(&point, store_flag::RoleMeasured | store_flag::KeepName, &shot) == 1) ...

#include "data/point_store.h"
#include "platform/survey/shot.h"
#include "ui/dialog.h"

#include <map>

class CBtn;
class CEditEx;
class CForm;
class CSurveyUtility;
class QLabel;
class QListWidget;

/// The option flags of `CDlgEditPnts::DoModalStore`, as bits of one value.
namespace store_flag {
/// Role of a new point: the first set bit of these four in this order gives role 1, 4, 6 or 8.
inline constexpr int RoleMeasured = 0x1;
inline constexpr int RoleComputed = 0x2;
inline constexpr int RoleEntered = 0x4;
inline constexpr int RoleStaked = 0x8;
/// A new point keeps the caller's name and description.
inline constexpr int KeepName = 0x10;
/// No height row, no linework and advanced buttons.
inline constexpr int NoHeight = 0x20;
inline constexpr int CoordinatesReadOnly = 0x40;
/// Everything read-only; one button that closes.
inline constexpr int ViewOnly = 0x80;
inline constexpr int HeightDisabled = 0x100;
/// With a shot, the OK button keeps its usual caption and icons.
inline constexpr int DefaultOkButton = 0x800;
/// Offer a stored point within 1 mm before the dialog opens.
inline constexpr int CoincidenceCheck = 0x1000;
/// OK returns the edited point without checking the name or storing.
inline constexpr int ReturnOnly = 0x2000;
/// OK takes undefined coordinates, saves no attributes and stores nothing.
inline constexpr int NameOnly = 0x4000;
/// Name and description read-only.
inline constexpr int FixedName = 0x8000;
}  // namespace store_flag

/// The linework modes of the application: how a new point joins the active figure.
enum class LineworkMode : int { None = 0, Straight = 2332, Curve = 2333, Arc = 2334 };

/// The part of a GNSS position that the antenna-height edit changes.
struct GnssHeightRecord {
  int antennaHeightKind = 0;     ///< how the antenna height was measured (the profile's reduction kind)
  double ellipsoidalHeight = 0;  ///< metres
  double gridElevation = 0;      ///< current distance unit
};

/// What the dialog needs of the rest of the program: the measurement controller, the topo toolbar, the
/// instrument, the GNSS profile, the linework and the feature library. Every member has a harmless
/// default, so that a test or a tool supplies only what it uses.
class IStorePointHost {
 public:
  virtual ~IStorePointHost() = default;
  /// The measurement controller's next point name, and deriving it from a stored name.
  [[nodiscard]] virtual QString NextPointName() const { return {}; }
  virtual void SetNextPointName(const QString& /*stored*/) {}
  /// The topo toolbar's description, which a new point starts with.
  [[nodiscard]] virtual QString TopoDescription() const { return {}; }
  virtual void SetTopoDescription(const QString& /*description*/) {}
  /// The note kept for the next points, or empty when notes are not kept.
  [[nodiscard]] virtual QString KeptNote() const { return {}; }
  [[nodiscard]] virtual PointNameRules NameRules() const { return {}; }
  /// The user allowed names with letters ("AlphaNumericIds" on).
  virtual void AllowAlphaNumericNames() {}

  /// The instrument finds the target height itself.
  [[nodiscard]] virtual bool IsAutoLocationOn() const { return false; }
  /// Reduces the shot again (angles, distance, target height) into the point's coordinates.
  virtual void ReduceShot(const Shot& /*shot*/, Pnt& /*point*/) {}

  /// The working GNSS profile's antenna height, in metres; its reduction to the antenna's reference point
  /// for a measurement kind; storing a new height in the profile; and sending it to an active receiver.
  [[nodiscard]] virtual double AntennaHeight() const { return 0; }
  [[nodiscard]] virtual double ReduceAntennaHeight(int /*kind*/) const { return AntennaHeight(); }
  virtual void SetAntennaHeight(double /*metres*/) {}
  virtual void SendAntennaHeight(double /*metres*/) {}

  /// The stakeout menu is the main menu (no code library, no completion while typing).
  [[nodiscard]] virtual bool IsStakeoutMode() const { return false; }
  [[nodiscard]] virtual LineworkMode GetLineworkMode() const { return LineworkMode::None; }
  virtual void SetLineworkMode(LineworkMode /*mode*/) {}
  /// The active figure ends in an arc vertex, so no three-point arc may start from it.
  [[nodiscard]] virtual bool ActiveFigureEndsInArc() const { return false; }
  /// Adds a new point to the active figure in the current linework mode.
  virtual void AddToActiveFigure(const Pnt& /*point*/, LineworkMode /*mode*/) {}
  virtual void RedrawFigures() {}
  virtual void RedrawMap() {}

  /// The codes of the feature library that have a feature definition, in the library's order.
  [[nodiscard]] virtual QStringList FeatureCodes() const { return {}; }
  /// Picks a code from the feature library, starting at `code`; false when cancelled. `zone` receives the
  /// zone number of a code with a feature definition of its own, else stays.
  virtual bool PickFeatureCode(QString& /*code*/, int& /*zone*/) { return false; }
  /// The project's attribute library is loaded; forgetting the attribute values pending for a new point, and
  /// storing them for the point of that name.
  [[nodiscard]] virtual bool HasAttributeLibrary() const { return false; }
  virtual void ResetPointState() {}
  virtual void StorePointAttributes(const QString& /*name*/) {}
  /// Runs the attribute entry for a point: `existing` when the store holds its name, `code` a new point's.
  virtual void EditPointAttributes(bool /*existing*/, const QString& /*name*/, const QString& /*code*/) {}

  /// The note, photo and voice-note screen on the point; false when cancelled.
  virtual bool EditNote(Pnt& /*point*/) { return false; }
};

class CDlgEditPnts : public CKWDialog {
  Q_OBJECT
 public:
  /// Button command ids.
  enum Command : int {
    kLibrary = 1158,
    kNote = 2899,
    kArc = 2895,
    kLine = 2878,
    kCurve = 2894,
    kAdvanced = 2898,
    kAttributes = 2897,
  };

  CDlgEditPnts(CSvPnts& store, CSurveyUtility& units, IStorePointHost& host, QWidget* parent = nullptr);
  ~CDlgEditPnts() override;

  /// Shows the dialog on `point`: 1 when accepted (OK, or the stored point within 1 mm taken), with the
  /// caller's record holding the edited point, or the stored one; 2 when cancelled, and at once for a null
  /// record. `shot` (a total-station observation) and `gnss` (a GNSS position) belong to the caller and may
  /// be changed by a height edit even when the dialog is cancelled. An empty title gives the usual one.
  virtual int DoModalStore(Pnt* point, int flags, Shot* shot = nullptr, GnssHeightRecord* gnss = nullptr,
                           QString title = {});
  /// Keyed entry: stores new points one after another until the user cancels, writing a store-point record
  /// of each. The number stored by this dialog object.
  int StoreKeyedPoints(CTDSRaw* raw);
  /// The raw records of the point that OK stores, written as it is stored: a point whose records the raw file
  /// refuses is not stored, and the dialog stays open. None by default.
  void SetRecordWriter(PointRecordWriter writeRecord) { m_writeRecord = std::move(writeRecord); }

  /// After a result of 1: the stored point (or the coincident one), the points stored by this object
  /// without overwriting, and whether the shot goes in as a sideshot.
  [[nodiscard]] lx::CgPointQV* StoredPoint() const { return m_storedPoint; }
  [[nodiscard]] int StoredCount() const { return m_storedCount; }
  void SetStoredCount(int count) { m_storedCount = count; }
  [[nodiscard]] int IsSideshot() const { return m_sideshot; }
  [[nodiscard]] int IsOverwrite() const { return m_overwrite; }
  /// The attributes the point is stored with.
  [[nodiscard]] int Role() const { return m_role; }
  [[nodiscard]] int DtmAttribute() const { return m_dtm; }
  [[nodiscard]] int SurveyedKind() const { return m_surveyedKind; }
  [[nodiscard]] int PointGeometry() const { return m_geometry; }
  [[nodiscard]] int ZoneNumber() const { return m_zone; }
  [[nodiscard]] const Pnt& WorkPoint() const { return m_work; }

  /// The parts, for tests and the gallery.
  [[nodiscard]] CEditEx* NameField() const { return m_name; }
  [[nodiscard]] CEditEx* DescriptionField() const { return m_description; }
  [[nodiscard]] CEditEx* AxisField(int axis) const { return m_axis[axis]; }
  [[nodiscard]] CEditEx* HeightField() const { return m_height; }
  [[nodiscard]] QListWidget* CodeList() const { return m_codeList; }
  [[nodiscard]] CBtn* Button(int id) const;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  /// The traverse button of a total-station shot.
  void OnExtra() override;
  bool PreTranslateKey(QKeyEvent& key) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void SetUpButtons();
  void OnCommand(int id);
  void UpdateControls();
  void UpdateTexts(bool withHeight);
  void FillCodeList();
  void ShowCodeList(bool show);
  void UpdateLineworkButtons();
  void ApplyDescriptionRules();
  void OnAxisLeft(int axis);
  void OnNameLeft();
  void OnHeightEdited(bool leaving);
  void OnDescriptionTyped();
  void OnDescriptionLeft();
  void OnCodeChosen();
  bool ValidatePointName();
  void Tell(const QString& message, const QString& checkText = {}, bool* checked = nullptr);
  [[nodiscard]] int RoleFromFlags() const;
  [[nodiscard]] bool HasFlag(int flag) const { return (m_flags & flag) != 0; }

  CSvPnts& m_store;
  CSurveyUtility& m_units;
  IStorePointHost& m_host;

  CForm* m_form = nullptr;
  QLabel* m_heightLabel = nullptr;
  QListWidget* m_codeList = nullptr;
  CEditEx* m_description = nullptr;
  CEditEx* m_axis[3] = {nullptr, nullptr, nullptr};
  CEditEx* m_name = nullptr;
  CEditEx* m_height = nullptr;
  std::map<int, CBtn*> m_buttons;
  QWidget* m_coordinateRows[4] = {nullptr, nullptr, nullptr, nullptr};

  int m_storedCount = 0;
  bool m_initialized = false;
  bool m_newPoint = true;
  Pnt m_work;
  lx::CgPointQV* m_storedPoint = nullptr;
  Shot* m_shot = nullptr;
  GnssHeightRecord* m_gnss = nullptr;
  bool m_heightShown = true;
  int m_flags = 0;
  QString m_title;
  int m_dtm = 0, m_role = 0, m_surveyedKind = 0, m_geometry = 0, m_zone = 0;
  int m_sideshot = 1;
  int m_overwrite = 0;
  bool m_autoComplete = true;
  bool m_listHidePending = false;
  bool m_typing = false;
  bool m_accepted = false;
  PointRecordWriter m_writeRecord;
};
