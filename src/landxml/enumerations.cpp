#include "landxml/enumerations.h"

namespace lx {

namespace {

constexpr const char* kRoles[] = {"measured", "design",  "staked",        "calculated",
                                  "adjusted", "entered", "control point", "stake stored"};
constexpr const char* kDtm[] = {
    "determinebyfeature", "donotinclude", "", "", "", "", "", "", "", "", "feature", "ground"};
constexpr const char* kPointGeometry[] = {"point", "curve"};
constexpr const char* kState[] = {"abandoned", "destroyed", "existing", "proposed"};
constexpr const char* kClockwiseValues[] = {"cw", "ccw"};
constexpr const char* kSpiralTypes[] = {"clothoid"};
constexpr const char* kSides[] = {"right", "left"};
constexpr const char* kSurfTypes[] = {"TIN", "grid"};
constexpr const char* kMetArea[] = {"hectare", "squareMeter", "squareMillimeter", "squareCentimeter"};
constexpr const char* kMetLinear[] = {"millimeter", "centimeter", "meter", "kilometer"};
constexpr const char* kMetVolume[] = {"cubicMeter", "liter", "hectareMeter"};
constexpr const char* kMetTemperature[] = {"celsius", "kelvin"};
constexpr const char* kMetPressure[] = {"HPA", "milliBars", "mmHG", "millimeterHG"};
constexpr const char* kImpArea[] = {"acre", "squareFoot", "squareInch", "squareMiles"};
constexpr const char* kImpLinear[] = {"USSurveyFoot", "foot", "inch", "mile"};
constexpr const char* kImpVolume[] = {"cubicYard", "cubicFeet", "cubicInch", "cubicMiles", "acreFeet"};
constexpr const char* kImpTemperature[] = {"fahrenheit", "kelvin"};
constexpr const char* kImpPressure[] = {"inHG", "inchHG"};
constexpr const char* kAngular[] = {"radians", "grads", "decimal degrees", "decimal dd.mm.ss"};

}  // namespace

const Enumeration EnumSurveyRoleType{"surveyRoleType", kRoles};
const Enumeration EnumDTMAttributeType{"DTMAttributeType", kDtm};
const Enumeration EnumPointGeometryType{"pointGeometryType", kPointGeometry};
const Enumeration EnumStateType{"stateType", kState};
const Enumeration EnumClockwise{"clockwise", kClockwiseValues};
const Enumeration EnumSpiralType{"spiralType", kSpiralTypes};
const Enumeration EnumSideofRoadType{"sideofRoadType", kSides};
const Enumeration EnumSurfTypeEnum{"surfTypeEnum", kSurfTypes};
const Enumeration EnumMetArea{"metArea", kMetArea};
const Enumeration EnumMetLinear{"metLinear", kMetLinear};
const Enumeration EnumMetVolume{"metVolume", kMetVolume};
const Enumeration EnumMetTemperature{"metTemperature", kMetTemperature};
const Enumeration EnumMetPressure{"metPressure", kMetPressure};
const Enumeration EnumImpArea{"impArea", kImpArea};
const Enumeration EnumImpLinear{"impLinear", kImpLinear};
const Enumeration EnumImpVolume{"impVolume", kImpVolume};
const Enumeration EnumImpTemperature{"impTemperature", kImpTemperature};
const Enumeration EnumImpPressure{"impPressure", kImpPressure};
const Enumeration EnumAngularType{"angularType", kAngular};
const Enumeration EnumAngularDirection{"angularDirection", kAngular};

}  // namespace lx
