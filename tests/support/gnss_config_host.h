#pragma once

/// The application as the GNSS profile store sees it, with every answer set by the test.

#include "gnss/core/gnss_config.h"

struct FakeGnssConfigHost : IGnssConfigHost {
  int kind = 0;
  int handheld = 0;
  bool debugView = false;
  [[nodiscard]] int InstrumentKind() const override { return kind; }
  void SetInstrumentKind(int value) override { kind = value; }
  [[nodiscard]] int HandheldKind() const override { return handheld; }
  [[nodiscard]] bool IsViewDebug() const override { return debugView; }
};
