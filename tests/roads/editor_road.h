#pragma once

/// The road of the editors' tests: 300 of line due north from N 1000 E 1000 at station 0, its profile of PVIs
/// 0/100 and 300/101.5 with a symmetric curve 100 long at 150/103, and a new template of one empty zone group on
/// each side.

inline constexpr char kEditorRoad[] = R"(<LandXML>
 <Alignments name="A"><Alignment name="Road" staStart="0">
  <CoordGeom><Line><Start>1000 1000</Start><End>1300 1000</End></Line></CoordGeom>
  <Profile name="P"><ProfAlign name="FG">
   <PVI>0 100</PVI><ParaCurve length="100">150 103</ParaCurve><PVI>300 101.5</PVI>
  </ProfAlign></Profile>
 </Alignment></Alignments>
 <GradeModel name="M"><GradeSurface name="T" alignmentRef="Road">
  <Zones side="left"/><Zones side="right"/>
 </GradeSurface></GradeModel>
</LandXML>)";
