#pragma once

// What the days in the field share beside their screens: the simulated total station on port 1, and the
// files the crew brings and reads back.

#include "instruments/port_map.h"
#include "platform/base/clock.h"
#include "simulator/total_station.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstddef>

/// Opens the terminal of `station` as port 1, and runs the clock ten times fast; asserts.
inline void PutOnPort1(simulator::TotalStation& station) {
  ASSERT_TRUE(station.OpenTerminal());
  PortMap::Shared().Set(1, station.TerminalPath());
  Clock::SetSpeed(10);
}

/// Aims `station` at where prism `prism` of `site` starts.
inline void AimAt(simulator::TotalStation& station, const simulator::Site& site, std::size_t prism) {
  const simulator::Polar polar = simulator::PolarTo(site, site.prisms[prism].start);
  station.Aim(polar.horizontal, polar.zenith);
}
