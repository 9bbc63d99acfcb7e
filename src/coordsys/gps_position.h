#pragma once

/// The position conversion service: the one object through which the program converts positions between WGS84
/// geodetic coordinates (degrees, metres above the ellipsoid), WGS84 geocentric coordinates (metres) and the grid
/// of the project's coordinate system (in its own unit), with heights reduced through a vertical model: a geoid
/// file in the "mapping" folder or one of the two no-geoid choices. It also converts between any two systems for the
/// coordinate calculator and gives grid convergence and scale.
///
/// The conversions are called from the screens and from the receive thread; each takes the conversion lock for
/// at most 200 ms of program time and returns `kBusy`-style failure (4) without touching its outputs when the
/// lock stays held. Everything that replaces the current system or a geoid takes the same lock.
///
/// Values pass as north or latitude, east or longitude, height. Null output pointers are skipped.

#include "platform/base/sync.h"
#include "platform/base/user_prompt.h"
#include "platform/geodesy/geoid_grid.h"
#include "platform/geodesy/proj_library.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace coordsys {
struct LocatedSystem;
struct Route;
}  // namespace coordsys

/// What the application gives the service for setting up the project's system.
class ICoordSysSetup {
 public:
  virtual ~ICoordSysSetup() = default;
  /// The project's coordinate-system key name and vertical model, empty when none is chosen.
  [[nodiscard]] virtual QString GetCoordSys() const = 0;
  [[nodiscard]] virtual QString GetGeoidModelName() const = 0;
  /// Runs the coordinate-system selection dialog after a failed set-up, with the reason as its prompt; true when
  /// the user confirmed a choice and it was set up.
  virtual bool RunSelectionDialog(const QString& reason) = 0;
};

/// A list the choice operations fill: a combo box on the screens.
class IChoiceList {
 public:
  virtual ~IChoiceList() = default;
  virtual void ResetContent() = 0;
  /// Adds an item and returns its position.
  virtual int AddString(const QString& text) = 0;
  virtual void SetItemData(int position, int data) = 0;
  /// -1 selects nothing.
  virtual void SetCurSel(int position) = 0;
};

class CGPSPosition {
 public:
  /// Results of the conversions.
  enum Result : int {
    kDone = 1,
    kOutsideUsefulRange = 2,  ///< Done, but outside the useful range of a system that is not user-defined.
    kFailed = 4,              ///< The reason is in `GetLastMessage`, except when the lock was busy.
  };

  CGPSPosition();
  ~CGPSPosition();
  CGPSPosition(const CGPSPosition&) = delete;
  CGPSPosition& operator=(const CGPSPosition&) = delete;

  /// Collaborators of `OpenDictionaries` and `SetupProjection`; either may be null (nothing is shown then).
  void SetCollaborators(IUserPrompt* prompt, ICoordSysSetup* setup);

  /// The dictionary folder: the program folder's "mapping".
  [[nodiscard]] static QString DictionaryFolder();

  /// Points the coordinate-system library at the dictionary folder; on failure tells text 27065 under `title`.
  bool OpenDictionaries(const QString& title);
  /// Makes the system and the vertical model current; false with the reason in `error`, the previous system or
  /// model staying in force.
  bool SetProjection(const QString& coordSys, const QString& verticalModel, QString& error);
  /// Sets up the application's system and model: 1 when that succeeded, else 0 after showing the reason as
  /// `showUi` and `messageOnly` ask (a message titled "Localization", or the selection dialog). `ended` tells
  /// whether what asked has ended while the selection dialog showed (the program closing): then nothing
  /// more is shown.
  int SetupProjection(bool showUi, bool messageOnly, const std::function<bool()>& ended = {});
  /// Loads the geoids of the coordinate calculator's two sides; a no-geoid choice or an empty name means
  /// separation 0 on that side, a file that does not load makes `Convert` fail.
  void LoadGeoidPair(const QString& nameA, const QString& nameB);
  void ReleaseGeoidPair();
  [[nodiscard]] QString GetLastMessage() const;

  int GeodeticToGrid(double latitude, double longitude, double height, double* north, double* east, double* elevation);
  int GridToGeodetic(double north, double east, double elevation, double* latitude, double* longitude, double* height);
  int CartesianToGeodetic(double x, double y, double z, double* latitude, double* longitude, double* height);
  int GeodeticToCartesian(double latitude, double longitude, double height, double* x, double* y, double* z);
  /// Between two systems with heights through each side's calculator geoid; `direction` 1 converts A to B,
  /// anything else B to A.
  int Convert(const QString& systemA, double* northA, double* eastA, double* heightA, const QString& systemB,
              double* northB, double* eastB, double* heightB, int direction);
  /// Meridian convergence (degrees) and grid scale factor of a system at a grid point.
  int GetConvergence(const QString& system, double north, double east, double* convergence);
  int GetScaleFactor(const QString& system, double north, double east, double* scale);
  /// Grid scale factor and convergence of a system at a WGS84 position, from its projection alone whatever the
  /// order and unit of its axes; nothing when the lock could not be had or the factors cannot be computed there.
  /// The calculator and the localisation take their factors from here.
  [[nodiscard]] std::optional<geodesy::GridFactors> GetGridFactors(const QString& system, double latitude,
                                                                   double longitude);

  /// 1 / the current system's grid scale at the WGS84 position; nothing when it cannot be computed.
  [[nodiscard]] std::optional<double> GetInverseScaleFactor(double latitude, double longitude);
  /// (R + height) / R, R being the mean radius of curvature of the WGS84 ellipsoid at the latitude.
  [[nodiscard]] double GetInverseElevationFactor(double latitude, double longitude, double height);

  // Choice lists for the screens.
  void FillGroupCombo(IChoiceList& combo, const QString& select, bool excludeGeographic);
  bool GetGroupDescription(int group, QString& description);
  bool GetGroupOfCoordSys(const QString& system, QString& group, bool wantKey);
  [[nodiscard]] bool IsGeographic(const QString& system);
  bool GetCoordSysInGroup(int group, int index, QString& key, bool* sotm = nullptr);
  void FillCoordSysCombo(IChoiceList& combo, int group, const QString& select, const QStringList* excluded = nullptr);
  void FillGeoidCombo(IChoiceList& combo, const QString& select, bool withoutFirstChoice);

  /// The geoid files of the dictionary folder in list order: "*.byn", "*.bin", "*.geo", "osgm*.bos".
  [[nodiscard]] static QStringList GeoidFiles();
  /// True for the texts of the two no-geoid choices.
  [[nodiscard]] static bool IsNoGeoidChoice(const QString& model);

  /// The conversion lock, "ConvertMutex": held by whoever must not overlap a conversion.
  [[nodiscard]] TimedRecursiveMutex& ConvertMutex() const { return m_hConvertMutex; }

  [[nodiscard]] QString CoordSys() const { return m_strCoordSys; }
  [[nodiscard]] QString VerticalModel() const { return m_strVerticalModel; }

  /// Set by every `GeodeticToGrid`: the current system is a south-oriented transverse Mercator, whose axes point
  /// west and south, so the map turns its position arrow by 180 degrees.
  /// The receive thread sets it with each position and the screens read it, so it is atomic.
  std::atomic<bool> m_bSotm{false};

 private:
  enum class GeoidLoad { Loaded, NoGeoid, Missing, Unusable };
  static GeoidLoad LoadGeoid(const QString& name, std::unique_ptr<geodesy::GeoidGrid>& grid);
  [[nodiscard]] bool HasGeoidModel() const { return m_heights == Heights::Geoid; }
  int GeodeticToGridUnlocked(double latitude, double longitude, double height, double* north, double* east,
                             double* elevation);
  int GridToGeodeticUnlocked(double north, double east, double elevation, double* latitude, double* longitude,
                             double* height);
  int ConvertUnlocked(const std::string& systemA, double* northA, double* eastA, double* heightA,
                      const std::string& systemB, double* northB, double* eastB, double* heightB, int direction);
  void SetConversionFailure(const std::string& reason);
  /// The current system located and its routes to and from WGS84, taken anew when definitions changed.
  bool PrepareCurrent(std::string& error);

  /// How heights are reduced: through the geoid, or ellipsoidal with one of the two no-geoid choices.
  enum class Heights { Geoid, NoGeoid, EllipsoidHeights };
  Heights m_heights = Heights::Geoid;
  std::shared_ptr<const coordsys::LocatedSystem> m_current;
  std::shared_ptr<const coordsys::Route> m_toGrid;
  std::shared_ptr<const coordsys::Route> m_toGeodetic;
  int m_generation = -1;

  std::unique_ptr<geodesy::GeoidGrid> m_hGeoid;
  std::unique_ptr<geodesy::GeoidGrid> m_hGeoidA;
  std::unique_ptr<geodesy::GeoidGrid> m_hGeoidB;
  bool m_geoidAFailed = false;
  bool m_geoidBFailed = false;
  mutable TimedRecursiveMutex m_hConvertMutex;
  QString m_strCoordSys;
  QString m_strVerticalModel;
  QString m_strLastMessage;
  IUserPrompt* m_prompt = nullptr;
  ICoordSysSetup* m_setup = nullptr;
};
