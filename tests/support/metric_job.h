#pragma once

// The empty metric job of the tests that store points and write the raw file: Site.raw and Site.dbf in a
// temporary folder, opened in metres. Each step asserts, so a fixture calls it under ASSERT_NO_FATAL_FAILURE.

#include "data/point_store.h"
#include "data/raw_file.h"
#include "platform/survey/survey_state.h"
#include "units/survey_utility.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class IUserPrompt;

/// Opens Site.raw and Site.dbf in `folder` with distances in metres and hands the table to `store`.
void OpenEmptyMetricJob(const QTemporaryDir& folder, CTDSRaw& raw, CSvPnts& store, CSurveyUtility& utility,
                        IUserPrompt& prompt);

/// The job's folder, raw file, point store and units, told through a `JobPrompt` of the test's own. A fixture
/// derives from it (its own members, made after these, may use them); a test makes one and calls Open().
template <class JobPrompt>
struct MetricJob {
  QTemporaryDir folder;
  JobPrompt prompt;
  CTDSRaw raw{&prompt};
  CSvPnts store{&prompt, nullptr, &raw};
  TscStat state;
  CSurveyUtility utility{&state};

  /// Opens the empty job; asserts, so call it under ASSERT_NO_FATAL_FAILURE.
  void Open() { OpenEmptyMetricJob(folder, raw, store, utility, prompt); }
  QString RawPath() const { return folder.filePath("Site.raw"); }
  /// What the raw file holds; a raw file that can't be read fails the test.
  QString RawText() const {
    QFile file(RawPath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << RawPath().toStdString();
    return QString::fromUtf8(file.readAll());
  }
  /// The raw file's lines that are not empty.
  QStringList RawLines() const { return RawText().split('\n', Qt::SkipEmptyParts); }
  /// Puts a folder where the raw file is, so that every record written to it is refused; asserts.
  void RefuseRawRecords() const {
    ASSERT_TRUE(QFile::remove(RawPath()));
    ASSERT_TRUE(QDir().mkpath(RawPath()));
  }
};
