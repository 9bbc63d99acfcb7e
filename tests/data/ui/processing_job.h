#pragma once
// The job of the raw file screens' tests: Site.raw and Site.dbf in a temporary folder, opened in metres with
// no prompt, the raw file processed against the job's points, its setup and its units.
#include "data/point_store.h"
#include "data/raw_file.h"
#include "data/raw_processing.h"
#include "landxml/cgpoints_qv.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "units/survey_utility.h"
#include "units/unit_codes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

struct ProcessingJob {
  QTemporaryDir folder;
  TscStat state;
  CSurveyUtility utility{&state};
  CTDSRaw raw{nullptr};
  CSvPnts store{nullptr, nullptr, &raw};
  COrientate setup;

  /// Opens the job and hands the raw file its processing services; asserts, so call it under
  /// ASSERT_NO_FATAL_FAILURE.
  void OpenProcessingJob() {
    utility.SetDistanceUnit(units::kMetre, false);
    ASSERT_EQ(raw.OpenProjectRaw(folder.filePath("Site.raw")), 1);
    auto group = std::make_unique<lx::CgPointsQV>();
    ASSERT_EQ(group->OpenTable(folder.filePath("Site.dbf")), 1);
    store.SetGroup(std::move(group));
    setup.SetServices(&store.Lookup(), &utility);
    RawProcessingServices services;
    services.points = &store;
    services.setup = &setup;
    services.utility = &utility;
    services.surveyState = &state;
    raw.SetProcessingServices(services);
  }
};
