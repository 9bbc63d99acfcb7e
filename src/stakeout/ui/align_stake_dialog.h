#pragma once

/// The alignment staking dialog: the crew chooses a station, an offset to either side of the centre line
/// (typed, or a vertex of the design cross-section, plus an extra offset) and a vertical offset, sees the
/// design section with the chosen point in a small section view and the section line and the point marked
/// on the map, and hands the design point to the stakeout bar, or starts slope staking at the station. It
/// is modeless and kept for the run; every command that leaves it, and Close, hides it. The values and the
/// design computation are `AlignStake`'s; this shows, reads and draws them.

#include "platform/base/text.h"
#include "platform/survey/pnt.h"
#include "stakeout/align_stake.h"
#include "ui/dialog.h"
#include "ui/direction_fields.h"

#include <optional>

class CBtn;
class CComboEx;
class CEditEx;
class CForm;
class CQLMControl;
class CSurveyUtility;
class IMapToolHost;
class QLabel;

namespace lx {
class AlignmentQV;
class SurfaceQV;
}  // namespace lx

/// What the dialog asks of the program around it.
class IAlignStakeHost {
 public:
  virtual ~IAlignStakeHost() = default;
  /// A total station is connected or a receiver is active, or the user made one so.
  virtual bool EnsureInstrument() = 0;
  /// Staking may start: a receiver, or a total station with a complete setup (which the user is offered).
  virtual bool EnsureSetup() = 0;
  /// The map view bar closed, and the alignment list hidden.
  virtual void LeaveForStaking() = 0;
  /// The stakeout bar on the design point, with the alignment as the staked object; `hinge` is the hinge of
  /// slope staking when the alignment's slope-stake flag is set.
  virtual void StakeStation(const Pnt& stakePoint, lx::AlignmentQV& alignment, double station, double offset,
                            const Pnt& hinge) = 0;
  /// The road settings on the alignment; false when the program has none.
  [[nodiscard]] virtual bool CanShowRoadSettings() const = 0;
  virtual void ShowRoadSettings(lx::AlignmentQV& alignment) = 0;
  /// The stake manager's station interval, and storing a new one with the settings file written.
  [[nodiscard]] virtual double StationInterval() const = 0;
  virtual void SetStationInterval(double interval) = 0;
  /// The surface becomes the application's current surface.
  virtual void SetCurrentSurface(lx::SurfaceQV* surface) = 0;
  /// The height of the current surface at a plan position; nothing off it or without one.
  [[nodiscard]] virtual std::optional<double> SurfaceHeight(double easting, double northing) const = 0;
  /// The program uses the older high-resolution bitmap set.
  [[nodiscard]] virtual bool LegacyBitmaps() const = 0;
};

class CAlignStakeDlg : public CKWDialog {
  Q_OBJECT

 public:
  CAlignStakeDlg(const CSurveyUtility& units, IMapToolHost& map, IAlignStakeHost& host, QWidget* parent = nullptr);
  ~CAlignStakeDlg() override;

  /// Opens on an alignment: with `reset` from its start, else where the last staking left off.
  void SetAlignment(lx::AlignmentQV* alignment, int reset);
  /// The alignment is being deleted: the dialog forgets it and hides.
  void ForgetAlignment(const lx::AlignmentQV* alignment);

  void SelectSection();
  void ComputeDesignPoint();
  void UpdateControls();
  [[nodiscard]] bool IsSectionShown() const { return m_stake.IsSectionShown(); }
  /// The section view (when shown) and the map marks; `fit` fits the section view's camera.
  void Redraw(int fit);
  void DrawSection(int fit);
  /// Removes the dialog's marks from the map.
  void ClearStakeMarkers();

  /// Reads every field into the values, as leaving any of them does.
  /// Takes the fields into the staking; false when one refused its text (it has the focus back).
  bool ReadFields();
  /// Shows the values in the fields.
  void RefreshFields();

  // Commands.
  void OnStakePoint();
  void OnSlopeStake();
  void OnRoadSettings();
  void OnMap();
  void OnZoomIn();
  void OnZoomOut();
  void OnZoomExtents();
  void OnPreviousStation();
  void OnNextStation();
  void OnNextVertex();
  void OnPreviousVertex();

  [[nodiscard]] const AlignStake& Values() const { return m_stake; }
  [[nodiscard]] AlignStake& Values() { return m_stake; }
  [[nodiscard]] CEditEx* StationField() const { return m_stationEdit; }
  [[nodiscard]] CComboEx* StationList() const { return m_stationList; }
  [[nodiscard]] CEditEx* OffsetField() const { return m_offset; }
  [[nodiscard]] CEditEx* SideField() const { return m_side; }
  [[nodiscard]] CEditEx* ExtraOffsetField() const { return m_extraOffset; }
  [[nodiscard]] CEditEx* TotalOffsetField() const { return m_totalOffset; }
  [[nodiscard]] CEditEx* VerticalOffsetField() const { return m_verticalOffset; }
  [[nodiscard]] CEditEx* StakeElevationField() const { return m_stakeElevation; }
  [[nodiscard]] CEditEx* StepField() const { return m_step; }
  [[nodiscard]] QLabel* SourceLabel() const { return m_source; }
  [[nodiscard]] CQLMControl* SectionView() const { return m_view; }
  [[nodiscard]] CBtn* Button(int id) const;
  [[nodiscard]] bool IsZoomed() const { return m_zoomed; }

 protected:
  void OnInitDialog() override;
  void OnCancel() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  CBtn* MakeButton(int id, int iconId, const Text& first, const Text* second);
  void LeaveField(CEditEx* field, const QString& typed);
  void PlaceBottomRow();
  /// The design point can be staked; else the user is told why. `slope` checks the hinge instead.
  bool CanStake(bool slope);
  [[nodiscard]] bool Landscape() const;

  const CSurveyUtility& m_units;
  IMapToolHost& m_map;
  IAlignStakeHost& m_host;
  /// The offsets, elevation, step and station, shown again in the units in force when they change.
  CDirectionFields m_shownAgain;
  AlignStake m_stake;
  bool m_zoomed = false;
  bool m_offsetTyped = false;

  QLabel* m_source = nullptr;
  CForm* m_form = nullptr;
  CComboEx* m_stationList = nullptr;
  CEditEx* m_stationEdit = nullptr;
  CEditEx* m_offset = nullptr;
  CEditEx* m_side = nullptr;
  CEditEx* m_extraOffset = nullptr;
  CEditEx* m_totalOffset = nullptr;
  CEditEx* m_verticalOffset = nullptr;
  CEditEx* m_stakeElevation = nullptr;
  CEditEx* m_step = nullptr;
  CQLMControl* m_view = nullptr;  ///< Null without a map.
  QWidget* m_viewRow = nullptr;
  std::vector<CBtn*> m_buttons;
  CBtn* m_stakeButton = nullptr;
  CBtn* m_slopeButton = nullptr;
  CBtn* m_roadButton = nullptr;
  CBtn* m_closeButton = nullptr;
};
