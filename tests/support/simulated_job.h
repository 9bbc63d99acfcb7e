#pragma once

// The job and the instrument of the tests that measure against the simulated total station: a metric job
// with its raw file, its point store and points 1 (N 1000, E 1000, Z 100) and 2 (N 1100, E 1000, Z 100), and
// a `T2` on the simulated instrument 1.5 over point 1 with a circular prism at 1.5. Each step asserts, so a
// fixture calls it under ASSERT_NO_FATAL_FAILURE.

#include "simulator/site.h"
#include "support/project_form.h"

class COrientate;
class CSurveyUtility;
class CSvPnts;
class CTargetCollection;
class CTDSRaw;
class IUserPrompt;
class QTemporaryDir;
class T2;
struct TscStat;
namespace simulator {
class TotalStation;
}

/// The instrument 1.5 over point 1 and a prism 1.5 over point 2; each test adds its own prisms.
simulator::Site SiteOverPointOne();

/// The same in a room: floor at 100, ceiling at 103, a wall along northing 1010 and a round shaft of radius 3
/// round (E 990, N 1000) to the west, for the reflectorless shots of the automatic layout.
simulator::Site RoomOverPointOne();

/// The simulated instrument's setup: on point 1, 1.5 high, the circle reading 0 toward point 2 due north; the
/// setup holds its point lookup already. Under `form` the height is in its unit; in face right the backsight
/// reading the setup keeps is still the face-left 0.
void SetUpOverPointOne(COrientate& setup, const ProjectForm& form = FormOf(ProjectKind::Friendly));

/// Opens Site.raw and Site.dbf in `folder` in metres, stores points 1 and 2 as control and hands the store's
/// lookup to `utility`.
void OpenMetricJob(const QTemporaryDir& folder, CTDSRaw& raw, CSvPnts& store, CSurveyUtility& utility,
                   IUserPrompt& prompt);
/// The same job under `form`: `utility` and the raw file in its units and direction form, points 1 and 2 at
/// the same places in its unit.
void OpenJob(const QTemporaryDir& folder, CTDSRaw& raw, CSvPnts& store, CSurveyUtility& utility, IUserPrompt& prompt,
             const ProjectForm& form);

/// Opens the simulated instrument's terminal as port 1 and readies `driver` on it with the job's state,
/// units, raw file and prompt and the circular prism at 1.5 in `targets`; connecting is the caller's.
void ReadyT2OnSimulator(simulator::TotalStation& station, T2& driver, TscStat& state, CSurveyUtility& utility,
                        CTDSRaw& raw, IUserPrompt& prompt, CTargetCollection& targets);

/// Disconnects, stops the simulated instrument, frees port 1 and puts the clock back.
void StopT2OnSimulator(T2& driver, simulator::TotalStation& station);
