#pragma once
/// Which driver speaks to a receiver model, and the one place that makes it: the manager, when it
/// connects, and the readers of recorded streams both ask here, so that a model is always read by the
/// same driver.
///
/// A make's driver comes in three files, as the G2Icon driver's do: `<make>_driver.h` declares the class,
/// `<make>_driver.cpp` holds the slots of the driver contract (commands and set-up), and `<make>_parser.cpp`
/// holds `ParseData` and the reply and message readers; the correction link may have a file of its own
/// (`<make>_link.cpp`). What differs between the make's models is their row in the receiver-model table
/// (gnss/core/receiver_models.cpp), not a branch on the model code.
#include "gnss/core/receiver_driver.h"

#include <cstdint>
#include <memory>
#include <optional>

class CGPSConfig;

/// The driver classes of the receiver makes.
enum class ReceiverDriverClass {
  Altus,
  Novatel5,
  TBD900,
  Wendl,
  Hemisphere,
  Hemisphere2,
  Javad,
  Ridaz,
  Ridaz2,
  Icon,
  Thales,
  NMEA,
  Novatel3,
  Pylvar,
  Trimble,
  Brevin,
  Geomax,
  Ordvik,
  CHC,
};

/// The driver class of a model code; nothing for a code without one.
[[nodiscard]] std::optional<ReceiverDriverClass> DriverClassOfModel(std::uint32_t code);

/// A driver for model `code` on the working profile of `config` (null: a default profile), reporting to
/// `host` (null: nothing shown); null when the model's class has no driver in this program.
[[nodiscard]] std::unique_ptr<G2Base> MakeReceiverDriver(std::uint32_t code, CGPSConfig* config, IReceiverHost* host);
