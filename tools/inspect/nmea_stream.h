#pragma once

// A recorded NMEA stream read as the receiver's port reads it: line by line through the frame assembler into
// the NMEA receiver driver. inspect nmea prints what the driver makes of it; the NMEA benchmark times it.

#include "gnss/drivers/nmea_driver.h"
#include "instruments/frame_assembler.h"

#include <QIODevice>

#include <cstdint>

/// Hands every line of `stream`, from where it stands to its end, to `driver`, and ends the last epoch.
inline void ReadNmeaStream(QIODevice& stream, G2NMEA& driver) {
  FrameAssembler assembler;
  assembler.SetMode(static_cast<int>(FrameMode::PrintableLines));
  assembler.SetTerminators("\n");
  while (!stream.atEnd()) {
    const QByteArray chunk = stream.read(1 << 16);
    for (const char c : chunk) {
      if (!assembler.Add(static_cast<std::uint8_t>(c))) continue;
      const QByteArray frame = assembler.Frame();
      assembler.Discard();
      int verdict = 2;
      driver.ParseData(frame.constData(), int(frame.size()), &verdict);
    }
  }
  driver.FlushEpoch();
}
