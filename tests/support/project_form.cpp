#include "support/project_form.h"

#include "platform/base/format.h"
#include "platform/base/ini_file.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QTemporaryDir>

#include <cmath>

namespace {

/// US survey feet in a metre, written out here so that expectations do not come from the code under test.
constexpr double kUsFeetPerMetre = 3937.0 / 1200.0;

double Turn(double degrees) {
  const double wrapped = std::fmod(degrees, 360.0);
  return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

}  // namespace

ProjectForm FormOf(ProjectKind project) {
  ProjectForm form;
  form.project = project;
  if (project == ProjectKind::Unfriendly) {
    form.distanceUnit = units::kFootUs;
    form.angleUnit = units::kGon;
    form.directionType = units::kSouthAzimuth;
    form.face = 2;
  } else {
    form.distanceUnit = units::kMetre;
    form.angleUnit = units::kDegreesMinutesSeconds;
    form.directionType = units::kNorthAzimuth;
    form.face = 1;
  }
  return form;
}

double ProjectForm::Length(double metres) const { return Unfriendly() ? metres * kUsFeetPerMetre : metres; }

double ProjectForm::Metres(double length) const { return Unfriendly() ? length / kUsFeetPerMetre : length; }

double ProjectForm::Angle(double degrees) const { return Unfriendly() ? degrees * 400.0 / 360.0 : degrees; }

double ProjectForm::Direction(double northAzimuth) const {
  return Unfriendly() ? Turn(northAzimuth + 180.0) : Turn(northAzimuth);
}

QString ProjectForm::TypedAngle(double degrees) const {
  if (Unfriendly()) return QSprintf("%.6f", Angle(degrees));
  // Packed degrees, minutes and seconds: DDD.MMSS with the seconds' decimals after them.
  const double sign = degrees < 0 ? -1 : 1;
  const double totalSeconds = std::round(std::fabs(degrees) * 3600.0 * 100.0) / 100.0;
  const int wholeDegrees = static_cast<int>(totalSeconds / 3600.0);
  const int minutes = static_cast<int>((totalSeconds - wholeDegrees * 3600.0) / 60.0);
  const double seconds = totalSeconds - wholeDegrees * 3600.0 - minutes * 60.0;
  const QString secondsText = QSprintf("%05.2f", seconds).remove(u'.');
  return QSprintf("%s%d.%02d%s", sign < 0 ? "-" : "", wholeDegrees, minutes, secondsText);
}

QString ProjectForm::TypedDirection(double northAzimuth) const { return TypedAngle(Direction(northAzimuth)); }

QString ProjectForm::TypedLength(double metres) const { return QSprintf("%.6f", Length(metres)); }

void UseProject(const ProjectForm& form, CSurveyUtility& utility) {
  utility.SetDistanceUnit(form.distanceUnit, false);
  utility.SetAngleUnit(form.angleUnit, false);
  utility.SetDirectionType(form.directionType, false);
}

void UseProjectOnSite(const ProjectForm& form, const QTemporaryDir& home) {
  const QString projectFile = home.filePath("Jobs/Site/Site.ini");
  IniFile project;
  project.Load(projectFile);
  project.SetItemValue("SETTINGS", "LengthUnit", QString::number(form.distanceUnit));
  project.SetItemValue("SETTINGS", "AngleUnit", QString::number(form.angleUnit));
  ASSERT_TRUE(project.Save(projectFile));
  const QString settingsFile = home.filePath("kelvorn.ini");
  IniFile settings;
  settings.Load(settingsFile);
  settings.SetItemValue("DEFAULTS", "DefaultDirection", QString::number(form.directionType));
  settings.SetItemValue("DEFAULTS", "DefaultLengthUnit", QString::number(form.distanceUnit));
  settings.SetItemValue("DEFAULTS", "DefaultAngleUnit", QString::number(form.angleUnit));
  ASSERT_TRUE(settings.Save(settingsFile));
}

std::string ProjectRunName(const testing::TestParamInfo<ProjectKind>& info) {
  return info.param == ProjectKind::Unfriendly ? "Unfriendly" : "Friendly";
}
