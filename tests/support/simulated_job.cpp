#include "support/simulated_job.h"

#include "data/point_store.h"
#include "data/raw_file.h"
#include "instruments/port_map.h"
#include "instruments/t2.h"
#include "platform/base/clock.h"
#include "platform/base/user_prompt.h"
#include "platform/survey/survey_state.h"
#include "setup/setup_record.h"
#include "setup/targets.h"
#include "simulator/total_station.h"
#include "support/metric_job.h"
#include "support/point_record.h"
#include "units/survey_utility.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

simulator::Site SiteOverPointOne() {
  simulator::Site site;
  site.station = {1000, 1000, 101.5};
  site.prisms.push_back({"2", {1000, 1100, 101.5}, {}});
  return site;
}

simulator::Site RoomOverPointOne() {
  simulator::Site site = SiteOverPointOne();
  site.planes.push_back({0, 0, 1, 100});
  site.planes.push_back({0, 0, 1, 103});
  site.planes.push_back({0, 1, 0, 1010});
  site.cylinders.push_back({{990, 1000, 0}, {0, 0, 1}, 3});
  return site;
}

void SetUpOverPointOne(COrientate& setup, const ProjectForm& form) {
  setup.SetOccupiedPoint("1");
  setup.SetBacksightPoint("2");
  setup.ComputeBacksightAzimuth();
  setup.instrumentHeight = form.Length(1.5);
  setup.backsightShot.horizontalAngle = 0;
  setup.orientationSet = setup.heightSet = setup.backsightMeasured = 1;
}

void OpenMetricJob(const QTemporaryDir& folder, CTDSRaw& raw, CSvPnts& store, CSurveyUtility& utility,
                   IUserPrompt& prompt) {
  ASSERT_NO_FATAL_FAILURE(OpenEmptyMetricJob(folder, raw, store, utility, prompt));
  for (Pnt p : {Record("1", 1000, 1000, 100), Record("2", 1100, 1000, 100)})
    ASSERT_EQ(store.StorePoint(&p, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1);
  utility.SetPointLookup(&store.Lookup());
}

void OpenJob(const QTemporaryDir& folder, CTDSRaw& raw, CSvPnts& store, CSurveyUtility& utility, IUserPrompt& prompt,
             const ProjectForm& form) {
  ASSERT_NO_FATAL_FAILURE(OpenEmptyMetricJob(folder, raw, store, utility, prompt));
  UseProject(form, utility);
  raw.SetUnits(static_cast<RawAngleUnit>(form.angleUnit), static_cast<RawDistanceUnit>(form.distanceUnit));
  const double z = form.Length(100);
  for (Pnt p :
       {Record("1", form.Length(1000), form.Length(1000), z), Record("2", form.Length(1100), form.Length(1000), z)})
    ASSERT_EQ(store.StorePoint(&p, 1, 1, 1, 0, 0, 1, 0, 0, 0), 1);
  utility.SetPointLookup(&store.Lookup());
}

void ReadyT2OnSimulator(simulator::TotalStation& station, T2& driver, TscStat& state, CSurveyUtility& utility,
                        CTDSRaw& raw, IUserPrompt& prompt, CTargetCollection& targets) {
  ASSERT_TRUE(station.OpenTerminal());
  PortMap::Shared().Set(1, station.TerminalPath());
  ASSERT_EQ(driver.SelectModel(0x10001, 1), 1);
  driver.CurrentProfile().instrumentPort.Port = 1;
  driver.SetSurveyState(&state);
  driver.SetSurveyUtility(&utility);
  driver.SetRawFile(&raw);
  driver.SetUserPrompt(&prompt);
  CTarget prism("Circular", 0, 1, kCircularPrismConstant, 0);
  prism.SetHeight(1.5);
  targets.Add(prism);
  driver.SetTargetCollection(&targets);
}

void StopT2OnSimulator(T2& driver, simulator::TotalStation& station) {
  driver.Disconnect(1);
  station.Stop();
  PortMap::Shared().Set(1, {});
  Clock::SetSpeed(1);
}
