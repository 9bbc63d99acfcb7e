#pragma once

// Raw processing above a measurement controller, as the program's own host makes it: the controller's
// traverse follows the traverse shots of the file, and the instrument height is kept for the shots after it;
// everything else raw processing reaches above the file does nothing.

#include "data/raw_file.h"
#include "data/raw_processing.h"
#include "measure/survey_controller.h"
#include "setup/setup_record.h"

class TraverseHost : public IRawProcessingHost {
 public:
  explicit TraverseHost(CSurveyController& controller) : m_controller(controller) {}
  void ClearTraverse() override { m_controller.traverse.ResetTraverse(); }
  void StartTraverse(const COrientate& setup) override {
    COrientate start = setup;
    m_controller.traverse.StartTraverse(start);
  }
  void AddTraverseLeg(const Pnt& foresight, int kind) override { m_controller.traverse.AddLeg(foresight, kind); }
  void SetInstrumentHeight(double metres) override { m_height = metres; }
  [[nodiscard]] double GetInstrumentHeight() const override { return m_height; }

  /// Processes `raw` above this host, over the points of `store` and the controller's setup, reduced by
  /// `utility` into `state`.
  void ServeRawProcessing(CTDSRaw& raw, CSvPnts& store, const CSurveyUtility& utility, TscStat& state) {
    RawProcessingServices services;
    services.host = this;
    services.points = &store;
    services.setup = &m_controller.currentSetup;
    services.utility = &utility;
    services.surveyState = &state;
    raw.SetProcessingServices(services);
  }

 private:
  CSurveyController& m_controller;
  double m_height = 1.5;
};
