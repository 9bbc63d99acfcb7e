#pragma once
// A vertex of an open figure that a test links by hand, for the code that reads figures vertex by vertex.
#include "map/model.h"
#include "platform/survey/pnt.h"

/// A vertex with its point, the kind of the segment it ends and the neighbours a test links to it; the figure
/// is open and tells no first or last vertex.
struct LinkedVertex : QLMFigureVertex {
  Pnt point;
  int kind = 0;
  LinkedVertex* prev = nullptr;
  LinkedVertex* next = nullptr;
  const QLMFigureVertex* Previous() const override { return prev; }
  const QLMFigureVertex* Next() const override { return next; }
  Pnt Point() const override { return point; }
  int Kind() const override { return kind; }
  bool FigureClosed() const override { return false; }
  const QLMFigureVertex* FigureFirst() const override { return nullptr; }
  const QLMFigureVertex* FigureLast() const override { return nullptr; }
};
