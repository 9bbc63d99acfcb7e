#pragma once

/// Texts of the targets and the setup record.

#include "platform/base/text.h"

namespace text {
// Target names
inline constexpr Text TargetNameExists{28857, "A target named \"%s\" already exists. Choose another name."};
inline constexpr Text TargetNameEmpty{28865, "Enter a name for the target."};
inline constexpr Text TargetNameForbidden{28866,
                                          "A target name cannot hold any of these characters: , . * ? \\ / : \" ' "
                                          "< > |"};

// Prism definitions and target types
inline constexpr Text Prism360{64500, "360"};
inline constexpr Text PrismCircular{64501, "Circular"};
inline constexpr Text PrismReflectorless{64502, "Reflectorless"};
inline constexpr Text PrismMini{64503, "Mini"};
inline constexpr Text PrismUserDefined{64504, "User Defined"};
inline constexpr Text Prism360Mini{64505, "360 Mini"};
inline constexpr Text PrismReflectiveTape{64506, "Reflective Tape"};
inline constexpr Text PrismHdsTape{64507, "HDS Tape"};
inline constexpr Text PrismMpr122{64508, "MPR122"};
inline constexpr Text PrismUndefined{64509, "Undefined"};
inline constexpr Text TargetTypePrism{64510, "Prism"};
inline constexpr Text TargetTypeReflectorless{64511, "RL"};
inline constexpr Text TargetTypeTape{64512, "Tape"};

// The target file at start-up
inline constexpr Text TargetFileDamaged{64513, "Settings.xml could not be read, so the default targets are used."};
inline constexpr Text TargetFileDamagedKept{
    64514, "Settings.xml could not be read, so the default targets are used. The damaged file was kept as %s."};

// Resection
inline constexpr Text ResectionTooFew{15055,
                                      "Too few sights to fix the station: measure more known points (three "
                                      "directions and a distance, or two distances)."};
inline constexpr Text ResectionSingular{15056,
                                        "The sights do not fix the station: the known points and the station lie "
                                        "on one line or circle. Measure a point elsewhere."};
inline constexpr Text ResectionNoConvergence{15057,
                                             "The station could not be fitted to the sights. Check the points "
                                             "and switch off a sight that does not fit."};
inline constexpr Text ResectionSolved{15058, "Station found: precision N %s, E %s"};
inline constexpr Text ResectionNoStart{68000,
                                       "The sights do not fix the station: measure three different known "
                                       "points, or two different points with distances."};
}  // namespace text
