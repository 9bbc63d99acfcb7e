#pragma once

/// The document of the alignment editor's tests: two points and one empty alignment that starts at N 1000,
/// E 1000, station 0.

#include "landxml/document.h"
#include "landxml/reader.h"

#include <gtest/gtest.h>

inline constexpr char kEmptyRoad[] = R"(<?xml version="1.0"?>
<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2">
  <Units><Metric linearUnit="meter" areaUnit="squareMeter" volumeUnit="cubicMeter" angularUnit="decimal degrees"/></Units>
  <CgPoints>
    <CgPoint name="P1">1100 1000 10</CgPoint>
    <CgPoint name="P2">1150 1050 11</CgPoint>
  </CgPoints>
  <Alignments name="Roads">
    <Alignment name="Main" length="0" staStart="0">
      <Start>1000 1000</Start>
      <CoordGeom/>
    </Alignment>
  </Alignments>
</LandXML>)";

struct EmptyRoad {
  lx::LXDocQV document;
  lx::AlignmentQV* alignment = nullptr;
  EmptyRoad() {
    document.InitDocument(0);
    lx::LandXML reader;
    EXPECT_TRUE(reader.LoadBytes(QByteArray(kEmptyRoad), document));
    alignment = document.FindAlignment("Main");
  }
};
