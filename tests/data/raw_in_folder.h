#pragma once
// The project's raw file "Site.raw" in a folder of its own, told through a prompt that keeps what it says.
#include "data/raw_file.h"

#include "raw_test_support.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct RawInFolder {
  QTemporaryDir folder;
  RecordingPrompt prompt;
  CTDSRaw raw{&prompt};
  QString path = folder.filePath("Site.raw");

  /// Opens the raw file; asserts, so call it under ASSERT_NO_FATAL_FAILURE.
  void OpenRaw() { ASSERT_EQ(raw.OpenProjectRaw(path), 1); }
};
