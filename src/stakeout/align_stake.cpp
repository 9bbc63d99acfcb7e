#include "stakeout/align_stake.h"

#include "landxml/alignment.h"
#include "landxml/cross_sections.h"
#include "landxml/grade_model.h"
#include "platform/survey/computations.h"

#include <algorithm>
#include <cmath>

namespace {

/// Range ends above or below these were never set.
constexpr double kUnsetMinimum = 99999998.0;
constexpr double kUnsetMaximum = -99999989.0;
/// The surface is sampled across the section at this step.
constexpr double kSampleStep = 1.0;
/// A station this far beyond either end still lies on the alignment.
constexpr double kOnAlignment = 0.001;

double DefinedOrZero(double value) { return IsDefined(value) ? value : 0.0; }

}  // namespace

AlignSectionRanges CompleteAlignSectionRanges(AlignSectionRanges r) {
  if (r.offsetMin > kUnsetMinimum) r.offsetMin = r.offsetMax < kUnsetMaximum ? -50.0 : -r.offsetMax;
  if (r.offsetMax == r.offsetMin || r.offsetMax < kUnsetMaximum) r.offsetMax = r.offsetMin + 0.1;
  if (r.elevationMin > kUnsetMinimum) r.elevationMin = -20.0;
  if (r.elevationMax == r.elevationMin || r.elevationMax < kUnsetMaximum) r.elevationMax = r.elevationMin + 2.0;
  return r;
}

AlignStake::AlignStake() {
  crds_initPnt(stakePoint);
  crds_initPnt(hingePoint);
}

AlignStake::~AlignStake() = default;

void AlignStake::SetAlignment(lx::AlignmentQV* alignment, int reset, double stationInterval) {
  m_alignment = alignment;
  m_stations.clear();
  m_entry = -1;
  if (!alignment) return;
  if (reset) {
    extraOffset = verticalOffset = totalOffset = 0;
    vertexIndex = 0;
    station = alignment->hasValue_StaStart() ? alignment->getStaStart() : 0;
  } else {
    extraOffset = DefinedOrZero(alignment->stakeExtraOffset);
    verticalOffset = DefinedOrZero(alignment->stakeVerticalOffset);
    totalOffset = DefinedOrZero(alignment->stakeTotalOffset);
    if (IsDefined(alignment->stakeStation)) station = alignment->stakeStation;
  }
  m_section = nullptr;
  m_crossSection = nullptr;
  m_built.reset();
  stepInterval = stationInterval;
  if (alignment->roadUseXsect)
    m_mode = AlignDesignMode::CrossSection;
  else if (alignment->roadUseTemplate)
    m_mode = AlignDesignMode::Grade;
  else if (alignment->roadUseSurface)
    m_mode = AlignDesignMode::Surface;
  else
    m_mode = AlignDesignMode::Profile;
  const bool xsect = alignment->roadUseXsect == 1;
  designNames = (xsect && alignment->roadProfile && !alignment->roadTemplateName.isEmpty()) ||
                        (!xsect && !alignment->roadXsectName.isEmpty())
                    ? 0
                    : 1;
  if (m_mode == AlignDesignMode::CrossSection) {
    for (const auto& [at, surface] : alignment->FillCrossSectStations(alignment->roadXsectName))
      m_stations.emplace_back(at, surface);
    // The kept station's own entry when it has one, so that staking resumes where it left off; else the
    // first. The station is the entry's own, never its rounded text.
    m_entry = m_stations.empty() ? -1 : 0;
    if (!reset)
      for (std::size_t i = 0; i < m_stations.size(); ++i)
        if (m_stations[i].first == station) m_entry = static_cast<int>(i);
    if (m_entry >= 0) station = m_stations[static_cast<std::size_t>(m_entry)].first;
  }
  if (m_mode != AlignDesignMode::Surface) SelectSection();
}

void AlignStake::Forget(const lx::AlignmentQV* alignment) {
  if (!alignment || alignment != m_alignment) return;
  m_alignment = nullptr;
  m_section = nullptr;
  m_crossSection = nullptr;
  m_built.reset();
  m_stations.clear();
  m_entry = -1;
  crds_initPnt(stakePoint);
  crds_initPnt(hingePoint);
}

void AlignStake::SelectSection() {
  m_section = nullptr;
  m_crossSection = nullptr;
  if (!m_alignment) return;
  if (m_mode == AlignDesignMode::CrossSection) {
    m_crossSection = m_alignment->FindCrossSect(station);
    if (m_crossSection) m_section = m_crossSection->FindSurfaceByLabel(m_alignment->roadXsectName);
  } else if (m_mode == AlignDesignMode::Grade && m_alignment->roadTemplate) {
    std::unique_ptr<lx::CrossSectQV> made;
    m_section = m_alignment->roadTemplate->BuildCrossSection(station, 0, &made);
    m_built = std::move(made);
  }
  if (m_section) m_alignment->currentSectionSurface = m_section;
  ComputeDesignPoint();
}

int AlignStake::VertexCount() const { return m_section ? m_section->getCount() : 0; }

bool AlignStake::HasSurface() const { return m_alignment && m_alignment->roadSurface && m_surfaceHeight; }

std::optional<double> AlignStake::SurfaceZ(const Pnt& at) const {
  if (!m_surfaceHeight || !IsDefined(at.easting) || !IsDefined(at.northing)) return std::nullopt;
  const std::optional<double> z = m_surfaceHeight(at.easting, at.northing);
  if (!z || !IsDefined(*z)) return std::nullopt;
  return z;
}

std::optional<double> AlignStake::ProfileElevation(double stationValue) const {
  if (!m_alignment || !m_alignment->roadProfile || !IsDefined(stationValue)) return std::nullopt;
  double z = 0;
  if (!m_alignment->roadProfile->GetElevationAt(&z, m_alignment->StationToDistance(stationValue)) || !IsDefined(z))
    return std::nullopt;
  return z;
}

void AlignStake::SetDesign(std::optional<double> z) {
  designElevation = z ? *z : kUndefined;
  stakeElevation = z ? *z + verticalOffset : kUndefined;
}

void AlignStake::ComputeDesignPoint() {
  const bool surfaceMode = m_mode == AlignDesignMode::Surface;
  // The vertex step: a chosen vertex gives the offset and the side.
  if (!surfaceMode && m_section) {
    const int n = VertexCount();
    double o = 0, z = 0;
    if (!VertexChosen()) {
      if (n > 0 && m_section->getOffsetElevAt(side > 0 ? n - 1 : 0, o, z)) SetDesign(z);
    } else if (m_section->getOffsetElevAt(vertexIndex, o, z)) {
      SetDesign(z);
      side = o < 0 ? -1 : 1;
      offset = std::abs(o);
      totalOffset = extraOffset + offset;
    }
  }
  crds_initPnt(stakePoint);
  crds_initPnt(hingePoint);
  if (IsStationOnAlignment()) {
    m_alignment->PointAtStation(stakePoint, station, SignedTotal(), 0);
    m_alignment->PointAtStation(hingePoint, station, SignedOffset(), 0);
  }
  const bool placed = IsDefined(stakePoint.northing) && IsDefined(stakePoint.easting);
  if (placed) {
    // A design that gives no elevation here leaves both elevations undefined, never the last point's.
    if (surfaceMode) {
      SetDesign(SurfaceZ(stakePoint));
      const std::optional<double> hinge = SurfaceZ(hingePoint);
      hingePoint.elevation = hinge ? *hinge : kUndefined;
    } else if (m_section && !VertexChosen()) {
      double z = 0;
      SetDesign(m_section->ElevationAtOffset(SignedTotal(), z) ? std::optional(z) : std::nullopt);
      hingePoint.elevation = m_section->ElevationAtOffset(SignedOffset(), z) ? z : kUndefined;
    } else if (m_section) {
      double o = 0, z = 0;
      m_section->getOffsetElevAt(vertexIndex, o, z);
      SetDesign(z);
      hingePoint.elevation = stakeElevation;
    } else {
      // The profile alone: the hinge has the centre line's design elevation too.
      const std::optional<double> z = ProfileElevation(station);
      SetDesign(z);
      hingePoint.elevation = designElevation;
    }
    stakePoint.elevation = stakeElevation;
  } else {
    SetDesign(std::nullopt);
    crds_initPnt(hingePoint);
  }
}

void AlignStake::StoreToAlignment() {
  if (!m_alignment) return;
  m_alignment->stakeVerticalOffset = verticalOffset;
  m_alignment->stakeExtraOffset = extraOffset;
  m_alignment->stakeStation = station;
  m_alignment->stakeTotalOffset = totalOffset;
  if (const std::optional<double> z = ProfileElevation(station)) {
    m_alignment->centreLineElevation = *z;
    return;
  }
  double z = 0;
  if (m_section && m_section->ElevationAtOffset(0, z)) m_alignment->centreLineElevation = z;
}

void AlignStake::ReadFields(const AlignStakeFields& fields) {
  // An empty stake elevation field while the design has none leaves it undefined.
  stakeElevation = IsDefined(fields.stakeElevation) ? fields.stakeElevation
                   : IsDefined(designElevation)     ? 0.0
                                                    : kUndefined;
  stepInterval = fields.stepInterval;
  offset = fields.offset;
  totalOffset = fields.totalOffset;
  extraOffset = fields.extraOffset;
  verticalOffset = fields.verticalOffset;
  if (!m_alignment) return;
  m_alignment->stakeVerticalOffset = verticalOffset;
  m_alignment->stakeExtraOffset = extraOffset;
  if (m_mode == AlignDesignMode::CrossSection) {
    if (m_entry >= 0 && m_entry < static_cast<int>(m_stations.size()))
      station = m_stations[static_cast<std::size_t>(m_entry)].first;
  } else {
    station = fields.station;
  }
}

void AlignStake::LookUpVertex() {
  if (m_mode != AlignDesignMode::Surface && designNames == 0 && m_section)
    vertexIndex = m_section->VertexIndexAt(SignedOffset());
}

void AlignStake::LeaveOffset(bool typed, double readOffset) {
  if (typed) side = readOffset < 0 ? -1 : 1;
  offset = std::abs(readOffset);
  totalOffset = extraOffset + offset;
  LookUpVertex();
  ComputeDesignPoint();
}

void AlignStake::LeaveTotalOffset() {
  extraOffset = totalOffset - offset;
  LookUpVertex();
  ComputeDesignPoint();
}

void AlignStake::LeaveStakeElevation() {
  if (IsDefined(designElevation) && IsDefined(stakeElevation)) verticalOffset = stakeElevation - designElevation;
  ComputeDesignPoint();
}

void AlignStake::LeaveVerticalOffset() {
  stakeElevation = IsDefined(designElevation) ? designElevation + verticalOffset : kUndefined;
  ComputeDesignPoint();
}

void AlignStake::LeaveExtraOffset() {
  totalOffset = extraOffset + offset;
  ComputeDesignPoint();
}

bool AlignStake::StepIntervalChanged(double managerInterval) const { return stepInterval != managerInterval; }

void AlignStake::LeaveStation() { SelectSection(); }

void AlignStake::ChooseListEntry(int entry) {
  if (entry < 0 || entry >= static_cast<int>(m_stations.size())) return;
  m_entry = entry;
  station = m_stations[static_cast<std::size_t>(entry)].first;
  SelectSection();
}

void AlignStake::SelectEntryOfStation() {
  for (std::size_t i = 0; i < m_stations.size(); ++i)
    if (m_stations[i].first == station) m_entry = static_cast<int>(i);
}

void AlignStake::MoveToSection(const lx::CrossSectQV* section) {
  const lx::CrossSectSurfQV* surface =
      section && m_alignment ? section->FindSurfaceByLabel(m_alignment->roadXsectName) : nullptr;
  if (surface) {
    station = section->getSta();
    m_section = surface;
    SelectEntryOfStation();
  }
}

void AlignStake::PreviousStation() {
  if (!m_alignment) return;
  if (m_mode == AlignDesignMode::CrossSection) {
    MoveToSection(m_alignment->GetCrossSects()->FindPrevious(station));
  } else {
    station = std::max(0.0, station - stepInterval);
  }
  SelectSection();
}

void AlignStake::NextStation() {
  if (!m_alignment) return;
  if (m_mode == AlignDesignMode::CrossSection)
    MoveToSection(m_alignment->GetCrossSects()->FindNext(station));
  else
    station += stepInterval;
  SelectSection();
}

void AlignStake::NextVertex() {
  if (IsSectionShown()) {
    vertexIndex = std::min(vertexIndex + 1, VertexCount() - 1);
    if (VertexCount() == 0) vertexIndex = -1;
  } else {
    side = 1;
  }
  ComputeDesignPoint();
}

void AlignStake::PreviousVertex() {
  if (IsSectionShown())
    vertexIndex = std::max(vertexIndex - 1, 0);
  else
    side = -1;
  ComputeDesignPoint();
}

void AlignStake::PrepareStakePoint() {
  ComputeDesignPoint();
  if (!m_alignment) return;
  m_alignment->slopeStake = 0;
  StoreToAlignment();
}

void AlignStake::PrepareSlopeStake() {
  totalOffset = offset;
  ComputeDesignPoint();
  if (!m_alignment) return;
  StoreToAlignment();
  m_alignment->slopeStake = 1;
}

bool AlignStake::IsSectionShown() const {
  if (!m_alignment) return false;
  return (m_section || m_alignment->roadSurface) &&
         (m_mode == AlignDesignMode::CrossSection || designNames == 0 || m_mode == AlignDesignMode::Grade);
}

bool AlignStake::IsStationOnAlignment() const {
  const lx::CoordGeomQV* geometry = m_alignment ? m_alignment->FirstCoordGeom() : nullptr;
  if (!geometry || !IsDefined(station)) return false;
  const double distance = m_alignment->StationToDistance(station);
  return IsDefined(distance) && distance >= -kOnAlignment && distance <= geometry->getLength() + kOnAlignment;
}

bool AlignStake::CanStepStation() const { return m_mode == AlignDesignMode::CrossSection || stepInterval > 0; }

std::optional<Pnt> AlignStake::PointAt(double offsetValue) const {
  Pnt point;
  crds_initPnt(point);
  if (!m_alignment || !m_alignment->PointAtStation(point, station, offsetValue, 0) || !IsDefined(point.northing) ||
      !IsDefined(point.easting))
    return std::nullopt;
  return point;
}

std::optional<std::pair<Pnt, Pnt>> AlignStake::SectionLine() const {
  if (m_section) {
    const int n = VertexCount();
    double first = 0, last = 0, z = 0;
    if (n < 1 || !m_section->getOffsetElevAt(0, first, z) || !m_section->getOffsetElevAt(n - 1, last, z))
      return std::nullopt;
    // The plan points of the section's own vertices, at the dialog's station.
    const std::optional<Pnt> a = PointAt(first);
    const std::optional<Pnt> b = PointAt(last);
    if (!a || !b) return std::nullopt;
    return std::pair(*a, *b);
  }
  if (m_mode != AlignDesignMode::Surface) return std::nullopt;
  const std::optional<Pnt> a = PointAt(-halfWidth);
  const std::optional<Pnt> b = PointAt(halfWidth);
  if (!a || !b) return std::nullopt;
  return std::pair(*a, *b);
}

std::optional<AlignStake::SurfaceSection> AlignStake::SampleSurface() const {
  if (!HasSurface()) return std::nullopt;
  SurfaceSection section;
  section.ranges.offsetMin = -halfWidth;
  section.ranges.offsetMax = halfWidth;
  const int steps = static_cast<int>(std::floor(2 * halfWidth / kSampleStep + 1e-9));
  for (int i = 0; i <= steps; ++i) {
    const double at = -halfWidth + i * kSampleStep;
    const std::optional<Pnt> plan = PointAt(at);
    const std::optional<double> z = plan ? SurfaceZ(*plan) : std::nullopt;
    if (!z) continue;
    section.samples.emplace_back(at, *z);
    section.ranges.elevationMin = std::min(section.ranges.elevationMin, *z);
    section.ranges.elevationMax = std::max(section.ranges.elevationMax, *z);
  }
  if (section.samples.empty()) {
    section.ranges.elevationMin = -2.0;
    section.ranges.elevationMax = 2.0;
  }
  return section;
}

AlignSectionRanges AlignStake::SectionRanges() const {
  AlignSectionRanges ranges;
  if (m_section) {
    AlignSectionRanges found;
    if (m_section->CalcMinMax(found.offsetMin, found.offsetMax, found.elevationMin, found.elevationMax)) ranges = found;
  } else if (const std::optional<SurfaceSection> sampled = SampleSurface()) {
    ranges = sampled->ranges;
  }
  return ranges;
}
