#include "support/metric_job.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "landxml/cgpoints_qv.h"
#include "platform/base/user_prompt.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

void OpenEmptyMetricJob(const QTemporaryDir& folder, CTDSRaw& raw, CSvPnts& store, CSurveyUtility& utility,
                        IUserPrompt& prompt) {
  utility.SetDistanceUnit(units::kMetre, false);
  ASSERT_EQ(raw.OpenProjectRaw(folder.filePath("Site.raw")), 1);
  auto group = std::make_unique<lx::CgPointsQV>(nullptr, &prompt);
  ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
  ASSERT_EQ(group->LoadFromTable(), 1);
  store.SetGroup(std::move(group));
}
