#pragma once

/// What alignment staking stakes: a station, a horizontal offset to either side of the centre line (typed,
/// or the offset of a vertex of the design cross-section, plus an extra offset) and a vertical offset from
/// the design elevation. From these and from the road's design source (the design cross-sections, a
/// section built from the template, a triangulated surface, or the profile alone) it computes the design
/// point: a plan point with the stake elevation, and the hinge point of slope staking. It also gives what
/// the section view and the map marks draw. The staking dialog shows and reads these values; every length
/// is in the current distance unit, and undefined is `kUndefined`.

#include "platform/survey/pnt.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace lx {
class AlignmentQV;
class CrossSectQV;
class CrossSectSurfQV;
}  // namespace lx

/// Where the design elevations come from, as the road settings chose it.
enum class AlignDesignMode : int {
  Profile = 0,       ///< Only the vertical profile (or nothing without one).
  CrossSection = 1,  ///< The alignment's cross-section surfaces with the chosen label.
  Grade = 2,         ///< A section built at the station from the template.
  Surface = 3,       ///< A triangulated surface.
};

/// The fields as the dialog read them; each that did not evaluate is 0. The stake elevation is undefined
/// while its field is empty.
struct AlignStakeFields {
  double stakeElevation = 0;
  double stepInterval = 0;
  double offset = 0;
  double totalOffset = 0;
  double extraOffset = 0;
  double verticalOffset = 0;
  /// The station typed outside cross-section mode; ignored in it, where the chosen list entry gives it.
  double station = 0;
};

/// The section view's ranges; a range end that nothing gave stays at its "unset" value.
struct AlignSectionRanges {
  double offsetMin = 99999999.0;
  double offsetMax = -99999999.0;
  double elevationMin = 99999999.0;
  double elevationMax = -99999999.0;
};

/// Unset range ends completed: a missing offset minimum is -50 when the maximum is missing too, else the
/// negated maximum; a missing or equal offset maximum is the minimum + 0.1; a missing elevation minimum is
/// -20; a missing or equal elevation maximum is the minimum + 2.
[[nodiscard]] AlignSectionRanges CompleteAlignSectionRanges(AlignSectionRanges ranges);

class AlignStake {
 public:
  /// The elevation of the current surface at a plan position; nothing off it.
  using SurfaceHeight = std::function<std::optional<double>(double easting, double northing)>;

  AlignStake();
  ~AlignStake();
  AlignStake(const AlignStake&) = delete;
  AlignStake& operator=(const AlignStake&) = delete;

  /// The heights of the surface of surface mode (the application's current surface).
  void SetSurfaceHeight(SurfaceHeight height) { m_surfaceHeight = std::move(height); }

  /// Opens on an alignment. With `reset` the offsets start at 0, the vertex at the first and the station at
  /// the alignment's start station; without, the station and offsets are those the alignment kept from the
  /// last staking. `stationInterval` is the stake manager's step. In cross-section mode the station is that
  /// of the chosen entry of the station list: the first, or without `reset` the entry of the kept station.
  void SetAlignment(lx::AlignmentQV* alignment, int reset, double stationInterval);
  /// The alignment is going away: the dialog works on none.
  void Forget(const lx::AlignmentQV* alignment);
  [[nodiscard]] lx::AlignmentQV* Alignment() const { return m_alignment; }
  [[nodiscard]] AlignDesignMode Mode() const { return m_mode; }

  /// Finds the section surface at the station and computes the design point.
  void SelectSection();
  void ComputeDesignPoint();
  /// Keeps the staking values in the alignment, so that the next opening resumes from them.
  void StoreToAlignment();
  /// Reads the fields; the vertical and the extra offset go to the alignment at once.
  void ReadFields(const AlignStakeFields& fields);

  // Leaving a field, after `ReadFields`.
  /// `typed`: the user changed the field's text; only then does a negative value change the side.
  void LeaveOffset(bool typed, double readOffset);
  void LeaveTotalOffset();
  void LeaveStakeElevation();
  void LeaveVerticalOffset();
  void LeaveExtraOffset();
  /// True when the interval differs from `managerInterval`, which the caller then stores and saves.
  [[nodiscard]] bool StepIntervalChanged(double managerInterval) const;
  /// A station typed, or a station list entry chosen (cross-section mode).
  void LeaveStation();
  void ChooseListEntry(int entry);

  // Stepping.
  void PreviousStation();
  void NextStation();
  void NextVertex();
  void PreviousVertex();

  /// Before staking the design point: computes it, clears the slope-stake flag and keeps the values in the
  /// alignment.
  void PrepareStakePoint();
  /// Before slope staking at the station: the total offset becomes the base offset, the point is
  /// computed, the values are kept and the slope-stake flag set.
  void PrepareSlopeStake();

  /// The section view and its buttons are shown.
  [[nodiscard]] bool IsSectionShown() const;
  /// The station lies between the alignment's ends; beyond them nothing is staked.
  [[nodiscard]] bool IsStationOnAlignment() const;
  /// The previous and next station buttons can be used.
  [[nodiscard]] bool CanStepStation() const;

  // The values.
  double station = 0;
  double stepInterval = 0;
  double offset = 0;  ///< Magnitude.
  double side = 1;    ///< +1 right, -1 left.
  double extraOffset = 0;
  double totalOffset = 0;
  double verticalOffset = 0;
  double designElevation = 0;  ///< Undefined where the design gives none.
  double stakeElevation = 0;   ///< Undefined with the design elevation.
  int vertexIndex = -1;        ///< A vertex is chosen when 0 <= index < its count.
  int designNames = 1;
  Pnt stakePoint;  ///< Undefined where the alignment can't place the station and offset.
  Pnt hingePoint;
  /// Half the width of the section drawn from a surface and of the map's section line.
  double halfWidth = 10;

  /// The current section surface: a document surface or the built one; null for none.
  [[nodiscard]] const lx::CrossSectSurfQV* SectionSurface() const { return m_section; }
  [[nodiscard]] int VertexCount() const;
  [[nodiscard]] bool VertexChosen() const { return vertexIndex >= 0 && vertexIndex < VertexCount(); }
  /// The station list of cross-section mode, and its chosen entry (-1 for none).
  [[nodiscard]] const std::vector<std::pair<double, const lx::CrossSectSurfQV*>>& StationList() const {
    return m_stations;
  }
  [[nodiscard]] int ListEntry() const { return m_entry; }
  [[nodiscard]] const lx::CrossSectQV* CrossSection() const { return m_crossSection; }

  // What the section view and the map draw.
  /// The plan points at the station and an offset; nothing where the alignment can't place it.
  [[nodiscard]] std::optional<Pnt> PointAt(double offsetValue) const;
  /// The ends of the section line on the map: the plan points of the section's first and last vertex, or
  /// in surface mode without a section the points at -half-width and +half-width.
  [[nodiscard]] std::optional<std::pair<Pnt, Pnt>> SectionLine() const;
  /// The section sampled from the surface every 1.0 across the half-widths, as (offset, elevation), with
  /// the ranges it spans (elevations -2 to 2 without a sample); without a surface, nothing.
  struct SurfaceSection {
    std::vector<std::pair<double, double>> samples;
    AlignSectionRanges ranges;
  };
  [[nodiscard]] std::optional<SurfaceSection> SampleSurface() const;
  /// The ranges of the section view before completion: the section surface's own, or the surface samples'.
  [[nodiscard]] AlignSectionRanges SectionRanges() const;

 private:
  [[nodiscard]] double SignedOffset() const { return side * offset; }
  [[nodiscard]] double SignedTotal() const { return side * totalOffset; }
  [[nodiscard]] bool HasSurface() const;
  [[nodiscard]] std::optional<double> SurfaceZ(const Pnt& at) const;
  [[nodiscard]] std::optional<double> ProfileElevation(double stationValue) const;
  void LookUpVertex();
  /// The design and stake elevations from the design elevation and the vertical offset.
  void SetDesign(std::optional<double> z);
  void MoveToSection(const lx::CrossSectQV* section);
  void SelectEntryOfStation();

  lx::AlignmentQV* m_alignment = nullptr;
  AlignDesignMode m_mode = AlignDesignMode::Profile;
  const lx::CrossSectSurfQV* m_section = nullptr;
  const lx::CrossSectQV* m_crossSection = nullptr;
  std::unique_ptr<lx::CrossSectQV> m_built;
  std::vector<std::pair<double, const lx::CrossSectSurfQV*>> m_stations;
  int m_entry = -1;
  SurfaceHeight m_surfaceHeight;
};
