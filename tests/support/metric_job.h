#pragma once

// The empty metric job of the tests that store points and write the raw file: Site.raw and Site.dbf in a
// temporary folder, opened in metres. Each step asserts, so a fixture calls it under ASSERT_NO_FATAL_FAILURE.

class CSurveyUtility;
class CSvPnts;
class CTDSRaw;
class IUserPrompt;
class QTemporaryDir;

/// Opens Site.raw and Site.dbf in `folder` with distances in metres and hands the table to `store`.
void OpenEmptyMetricJob(const QTemporaryDir& folder, CTDSRaw& raw, CSvPnts& store, CSurveyUtility& utility,
                        IUserPrompt& prompt);
