// The program's one set of surface screens, found among the application's other children.

#include "app/surface_commands.h"

#include "settings/project_file.h"
#include "support/started_program.h"

#include <gtest/gtest.h>

#include <QObject>

TEST(SurfaceScreens, AnotherChildOfTheApplicationIsNeverTakenForThem) {
  StartedProgram program;
  ASSERT_TRUE(program.StartWithManualInstrument());
  // A plain child made before the surface screens: a search by type alone would answer with it.
  auto* other = new QObject(&program.app);
  std::vector<ProjectLayer> layers{{QStringLiteral("ground.twb"), QString(), true}};
  WriteSurfaceLayers(program.app, layers);
  EXPECT_TRUE(layers.empty()) << "no surface file is loaded, so the surface entry goes";
  WriteSurfaceLayers(program.app, layers);
  delete other;
}
