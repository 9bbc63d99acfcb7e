#pragma once

/// The LandXML enumerations that the model reads and writes. Values count from 1 in the order of the
/// public LandXML 1.0 enumerations; 0 means no value. Positions that the program never uses are left empty,
/// so they are neither read nor written.

#include "landxml/attributes.h"

namespace lx {

/// Survey role of a point: 1 measured ... 7 control point; 8, a point stored during stakeout, is the
/// program's own.
extern const Enumeration EnumSurveyRoleType;
/// DTM attribute: 1 determinebyfeature, 2 donotinclude, 11 feature, 12 ground.
extern const Enumeration EnumDTMAttributeType;
/// Point geometry: 1 point, 2 curve.
extern const Enumeration EnumPointGeometryType;
/// Design state: abandoned, destroyed, existing, proposed.
extern const Enumeration EnumStateType;
/// Sense of rotation of a curve or spiral: 1 clockwise ("cw"), 2 counter-clockwise ("ccw").
extern const Enumeration EnumClockwise;
/// Spiral type; the program computes clothoids.
extern const Enumeration EnumSpiralType;
/// Side of a cross-section surface or zone group: 1 right, 2 left.
extern const Enumeration EnumSideofRoadType;
/// Surface type of a LandXML surface definition: 1 TIN, 2 grid.
extern const Enumeration EnumSurfTypeEnum;

/// Units of the Metric and Imperial elements.
extern const Enumeration EnumMetArea;
extern const Enumeration EnumMetLinear;
extern const Enumeration EnumMetVolume;
extern const Enumeration EnumMetTemperature;
extern const Enumeration EnumMetPressure;
extern const Enumeration EnumImpArea;
extern const Enumeration EnumImpLinear;
extern const Enumeration EnumImpVolume;
extern const Enumeration EnumImpTemperature;
extern const Enumeration EnumImpPressure;
extern const Enumeration EnumAngularType;
extern const Enumeration EnumAngularDirection;

enum SurveyRole : int {
  kRoleNone = 0,
  kRoleMeasured = 1,
  kRoleDesign = 2,
  kRoleStaked = 3,
  kRoleCalculated = 4,
  kRoleAdjusted = 5,
  kRoleEntered = 6,
  kRoleControl = 7,
  kRoleStakeStored = 8,
};

enum DTMAttribute : int {
  kDtmNull = 0,
  kDtmDetermineByFeature = 1,
  kDtmDoNotInclude = 2,
  kDtmFeature = 11,
  kDtmGround = 12
};

enum Rotation : int { kClockwise = 1, kCounterClockwise = 2 };

}  // namespace lx
