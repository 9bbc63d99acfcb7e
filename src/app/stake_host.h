#pragma once

/// The application's stake manager. The settings file keeps the staking settings in the application
/// settings; they are handed to the manager after a load and taken back before a save. The manager keeps
/// the first alignment that the LandXML reader reads as the document alignment, and forgets it when that
/// alignment is deleted.

#include "stakeout/stake_manager.h"

struct AppSettings;

class CStakeHost {
 public:
  explicit CStakeHost(const CSurveyUtility& units);
  ~CStakeHost();
  CStakeHost(const CStakeHost&) = delete;
  CStakeHost& operator=(const CStakeHost&) = delete;

  [[nodiscard]] StkManager& Manager() { return m_manager; }

  void FromSettings(const AppSettings& settings);
  void ToSettings(AppSettings& settings) const;

 private:
  StkManager m_manager;
};
