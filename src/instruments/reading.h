#pragma once
/// What the reply parsers understood: the values of the awaited reply, the latest streamed reading, tilts,
/// the instrument's information texts and the status of the last reply. Angles in decimal degrees,
/// distances in metres unless a family says otherwise.
#include "platform/base/undefined.h"
#include "platform/survey/pnt.h"

#include <QString>

#include <atomic>
#include <cstdint>

/// Status codes of a reply and of the driver's last error.
enum ReplyStatus : int {
  kStatusNone = 0,
  kStatusCancelled = 1,
  kStatusRefused = 2,
  kStatusNoDistance = 64,
  kStatusOutOfLimits = 128,
  kStatus256 = 256,
  kStatusNoTarget = 512,
  kStatusOutOfLevel = 4096,
  kStatus8192 = 8192,
  kStatus0x4000 = 0x4000,
  kStatusNoReply = 0x8000,
  kStatusEdmModeNotTaken = 0x10000,        ///< the chosen EDM mode went unanswered or was refused
  kStatusPrismConstantNotTaken = 0x20000,  ///< the same for the prism constant
};

struct structT2Reading {
  double replyHorzAngle = kUndefined;
  double replyZenith = kUndefined;
  double replySlopeDistance = kUndefined;
  std::uint32_t lastReadingTick = 0;
  double latestHorzAngle = kUndefined;
  double latestZenith = kUndefined;
  double latestSlopeDistance = kUndefined;
  int latestReadingNew = 0;
  std::uint32_t latestReadingTick = 0;
  Pnt previousTrackPoint;  ///< where the previous tracking reading put the prism
  double tiltX = kUndefined;
  double tiltY = kUndefined;
  double tiltLimit = 1.0;
  QString instrumentName;
  QString instrumentSerial;
  QString instrumentVersion1;
  QString instrumentVersion2;
  QString instrumentPower;
  /// A late reply of an earlier exchange still stores its status and code from the receive thread while
  /// the next exchange clears them, so both are atomic.
  std::atomic<int> replyStatus = 0;
  std::atomic<int> replyErrorCode = 0;
};

/// One reading handed to the displays: degrees, degrees, metres (undefined when absent), whether it is a
/// new measurement, and the program clock's milliseconds when it arrived.
struct TrackReading {
  double horizontalAngle = kUndefined;
  double zenith = kUndefined;
  double slopeDistance = kUndefined;
  int isNew = 0;
  std::uint32_t tick = 0;
};

/// A copy of the last tilt reading. Status 4096: the tilt is outside the compensator's range.
struct structLevelReading {
  int status = 0;
  double tiltX = kUndefined;  ///< degrees, first axis
  double tiltY = kUndefined;  ///< degrees, second axis
  double tiltLimit = 1.0;
  [[nodiscard]] bool IsValid() const { return IsDefined(tiltX) && IsDefined(tiltY); }
};

/// The distance settings that three models read and write: atmosphere and instrument options.
struct structInstrumentSettings {
  double temperature = 0;
  double pressure = 0;
  double ppm = 0;
  int Do3 = 0;
  int Dn3 = 0;
  int Dn1 = 0;
  int Dn0 = 0;
  int Dn4 = 0;
  int Do4 = 0;
  int Do6 = 0;
  int setting6 = 0;  ///< the one setting that only the numbered-command models report
};

/// The last reading of a laser distance meter; the distance is in metres, or undefined.
struct DistoReading {
  double distance = kUndefined;
  double referenceDirection = kUndefined;
  int referenceCode = 0;
  QString text;
};
