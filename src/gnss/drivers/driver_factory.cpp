#include "gnss/drivers/driver_factory.h"

#include "gnss/core/gnss_config.h"
#include "gnss/drivers/altus_driver.h"
#include "gnss/drivers/chc_driver.h"
#include "gnss/drivers/geomax_driver.h"
#include "gnss/drivers/hemisphere2_driver.h"
#include "gnss/drivers/hemisphere_driver.h"
#include "gnss/drivers/icon_driver.h"
#include "gnss/drivers/javad_driver.h"
#include "gnss/drivers/nmea_driver.h"

#include <initializer_list>

namespace {

using Class = ReceiverDriverClass;

/// One row of the driver table: the codes of a make, or all of them when `models` is empty.
struct DriverRow {
  std::initializer_list<std::uint32_t> makes;
  std::initializer_list<std::uint32_t> models;
  Class driver;
};

// The first matching row counts.
const DriverRow kDriverTable[] = {
    {{0x10000}, {}, Class::Altus},
    {{0x20000}, {0x20001}, Class::Novatel5},
    {{0x20000}, {0x20002, 0x20004}, Class::TBD900},
    {{0x30000, 0x80030000, 0x80040000, 0x80100000, 0x80110000},
     {0x30001, 0x30002, 0x30003, 0x80030001, 0x80040001, 0x80100001, 0x80110001, 0x80110002},
     Class::TBD900},
    {{0x30000}, {0x30004, 0x30008}, Class::Wendl},
    {{0x40000}, {0x40001}, Class::Hemisphere},
    {{0x40000}, {0x40002, 0x40004}, Class::Hemisphere2},
    {{0x80000}, {}, Class::Javad},
    {{0x100000}, {0x100001, 0x100002, 0x100004, 0x100008, 0x100010, 0x100020}, Class::Ridaz},
    {{0x100000}, {0x100040, 0x100080, 0x100100}, Class::Ridaz2},
    {{0x100000}, {0x100200}, Class::Icon},
    {{0x200000}, {0x200001}, Class::Thales},
    {{0x200000}, {0x200002}, Class::NMEA},
    {{0x400000}, {}, Class::NMEA},
    {{0x800000}, {0x800002}, Class::Novatel3},
    {{0x800000}, {}, Class::Novatel5},
    {{0x1000000}, {0x1000001}, Class::Pylvar},
    {{0x1000000}, {0x1000008}, Class::Novatel3},
    {{0x1000000}, {}, Class::Novatel5},
    {{0x2000000}, {0x2000001}, Class::Novatel5},
    {{0x2000000}, {0x2000002}, Class::Geomax},
    {{0x4000000}, {}, Class::Pylvar},
    {{0x8000000}, {}, Class::Trimble},
    {{0x10000000}, {0x10000001, 0x10000002}, Class::TBD900},
    {{0x20000000}, {0x20000001, 0x20000002}, Class::Brevin},
    {{0x40000000}, {0x40000001, 0x40000002, 0x40000004}, Class::Altus},
    {{0x40000000}, {0x40000008}, Class::Ordvik},
    {{0x80000000}, {0x80000001}, Class::TBD900},
    {{0x80010000, 0x80020000}, {0x80010001, 0x80020001}, Class::Geomax},
    {{0x80010000}, {0x80010002}, Class::Ridaz2},
    {{0x80080000}, {0x80080001, 0x80080002}, Class::CHC},
};

bool Contains(std::initializer_list<std::uint32_t> list, std::uint32_t value) {
  for (const std::uint32_t item : list)
    if (item == value) return true;
  return false;
}

}  // namespace

std::optional<ReceiverDriverClass> DriverClassOfModel(std::uint32_t code) {
  const std::uint32_t make = CGPSConfig::GetMakeCode(code);
  for (const DriverRow& row : kDriverTable)
    if (Contains(row.makes, make) && (row.models.size() == 0 || Contains(row.models, code))) return row.driver;
  return std::nullopt;
}

std::unique_ptr<G2Base> MakeReceiverDriver(std::uint32_t code, CGPSConfig* config, IReceiverHost* host) {
  const std::optional<ReceiverDriverClass> driverClass = DriverClassOfModel(code);
  if (!driverClass) return nullptr;
  switch (*driverClass) {
    case ReceiverDriverClass::NMEA:
      return std::make_unique<G2NMEA>(config, host);
    case ReceiverDriverClass::Altus:
      return std::make_unique<G2Altus>(config, host);
    case ReceiverDriverClass::Hemisphere:
      return std::make_unique<G2Hemisphere>(config, host);
    case ReceiverDriverClass::Hemisphere2:
      return std::make_unique<G2Hemisphere2>(config, host);
    case ReceiverDriverClass::Icon:
      return std::make_unique<G2Icon>(config, host);
    case ReceiverDriverClass::CHC:
      return std::make_unique<G2CHC>(config, host);
    case ReceiverDriverClass::Geomax:
      return std::make_unique<G2Geomax>(config, host);
    case ReceiverDriverClass::Javad:
      return std::make_unique<G2Javad>(config, host);
    default:
      return nullptr;
  }
}
