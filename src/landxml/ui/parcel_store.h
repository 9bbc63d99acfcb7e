#pragma once

/// Storing a boundary or any other coordinate geometry as project points, and as one new figure through
/// them: the parcel screens' "Store".

class CFigures;
class CSvPnts;

namespace lx {
class CoordGeomQV;
}

/// Stores the ends of every line and the start, centre and end of every curve of `geometry` as imported
/// points, each corner once where one element ends and the next begins. Unless `storeOnly`, the points are
/// joined in one new figure (an arc about its centre, the long way for a sweep over 180 degrees), which is
/// ended and saved. Spirals and chains give no points. A corner the store refuses (its raw record or its
/// name) ends the run, with the user told and the figure ended at the corners stored before it: false.
bool ToPointsAndFigure(const lx::CoordGeomQV& geometry, CSvPnts& store, CFigures& figures, bool storeOnly);
