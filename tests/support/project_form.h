#pragma once

// The two projects that a test through the screens runs under. The friendly project is the convenient one:
// north azimuths, degrees, minutes and seconds, metres, and an instrument in face left. The unfriendly project
// is a crew's bad day: south azimuths, gon, US survey feet, and an instrument that answers in face right when
// a test asks for it. A parameterised suite runs under both with
//
//   INSTANTIATE_UNDER_BOTH_PROJECTS(SetupOnSimulator);
//
// and reads its project with `GetParam()`; its runs end in "/Friendly" and "/Unfriendly", so that
// `ctest -R Unfriendly` runs every test under the unfriendly project. Expected values and typed texts go
// through the form: `form.Length(50)` is 50 metres in the project's unit, `form.TypedDirection(90)` is due
// east as the crew types it.

#include <gtest/gtest.h>

#include <QString>

#include <string>

class CSurveyUtility;
class QTemporaryDir;

enum class ProjectKind { Friendly, Unfriendly };

/// The units, direction form and face of one project; each value is the program's own code.
struct ProjectForm {
  ProjectKind project = ProjectKind::Friendly;
  int distanceUnit = 0;   ///< units::Unit
  int angleUnit = 0;      ///< units::Unit
  int directionType = 0;  ///< units::DirectionType
  int face = 1;           ///< The face the instrument answers in when a test asks for face right: 1 or 2.

  [[nodiscard]] bool Unfriendly() const { return project == ProjectKind::Unfriendly; }
  /// `metres` in the project's unit.
  [[nodiscard]] double Length(double metres) const;
  /// A value in the project's unit back in metres.
  [[nodiscard]] double Metres(double length) const;
  /// An angle of `degrees` in the project's angle unit, as a number (gon or degrees).
  [[nodiscard]] double Angle(double degrees) const;
  /// The grid direction `northAzimuth` (degrees) in the form the project shows it (south azimuths turned by
  /// 180), still in degrees, as the program holds a shown direction.
  [[nodiscard]] double Direction(double northAzimuth) const;
  /// The text a crew types for an angle of `degrees`: packed degrees, minutes and seconds, or gon.
  [[nodiscard]] QString TypedAngle(double degrees) const;
  /// The text a crew types for the grid direction `northAzimuth` (degrees) in the project's form.
  [[nodiscard]] QString TypedDirection(double northAzimuth) const;
  /// The text a crew types for `metres`, in the project's unit.
  [[nodiscard]] QString TypedLength(double metres) const;
};

[[nodiscard]] ProjectForm FormOf(ProjectKind project);

/// Makes `utility`'s current units and direction type those of the project.
void UseProject(const ProjectForm& form, CSurveyUtility& utility);

/// Makes the Site of `home` (after `MakeSite`) open under the project: its project file's units and the
/// program's direction type in kelvorn.ini. Asserts, so a test calls it under ASSERT_NO_FATAL_FAILURE.
void UseProjectOnSite(const ProjectForm& form, const QTemporaryDir& home);

/// "Friendly" or "Unfriendly", the name of a run.
[[nodiscard]] std::string ProjectRunName(const testing::TestParamInfo<ProjectKind>& info);

#define INSTANTIATE_UNDER_BOTH_PROJECTS(Suite) \
  INSTANTIATE_TEST_SUITE_P(, Suite, ::testing::Values(ProjectKind::Friendly, ProjectKind::Unfriendly), ProjectRunName)
