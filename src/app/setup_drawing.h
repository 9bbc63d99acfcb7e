#pragma once

/// The instrument setup as the map shows it: the occupied and backsight markers and the dotted backsight line.

#include <QImage>

class COrientate;
class CSurveyUtility;
class QLMView;

/// Bitmaps of the setup markers.
inline constexpr int kOccupiedMarkerBitmap = 2866;
inline constexpr int kBacksightMarkerBitmap = 2867;
inline constexpr int kBacksightMarkerBitmapLegacy = 3188;
/// The setup line's pattern ("....") and geometry colour index.
inline constexpr int kSetupLinePattern = 2;
inline constexpr int kSetupLineColour = 8;
/// The shortest direction line of a setup by azimuth, in metres.
inline constexpr double kShortestDirectionLineMetres = 20;

/// The marker of points shown on the map from a list or measured by a line mode (15 pixels; 30 pixels for the
/// legacy high-resolution bitmaps).
inline constexpr int kPointMarkerBitmap = 521;
inline constexpr int kPointMarkerBitmapLegacy = 3175;

/// The north arrow in the map's top right corner: 20 x 28 pixels, 26 x 36 on the handheld with the larger
/// sketch, twice as large in the legacy high-resolution bitmaps.
inline constexpr int kNorthArrowBitmap = 2868;
inline constexpr int kNorthArrowBitmapLarge = 2869;
inline constexpr int kNorthArrowBitmapLegacy = 3189;
inline constexpr int kNorthArrowBitmapLargeLegacy = 3190;

/// The bitmaps that the map draws as markers, for the map model's bitmap loader: the occupied point's
/// instrument (2866, 15 pixels), the backsight's target (2867, 15 pixels; 3188, 30 pixels, for the legacy
/// high-resolution bitmaps), the point marker (521, 3175) and the north arrow (2868, 2869, 3189, 3190). A null
/// image for any other id.
[[nodiscard]] QImage LoadMapBitmap(int bitmapId);

/// Replaces the map's setup drawing with that of `setup`. With an instrument connected, the occupied and the
/// backsight point get their markers. A dotted line joins the two points; with the occupied point alone it runs
/// along the backsight azimuth to the edge of what the map holds, at least 20 m. Then the map is redrawn.
void DrawSetupOnMap(QLMView& view, COrientate& setup, const CSurveyUtility& units, bool connected);
