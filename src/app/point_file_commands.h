#pragma once

/// The import and export of ASCII coordinate files, as the import and export menu runs them, and the
/// cut-sheet report of the data-management menu.

class CQuenterlodeApp;

/// Imports a coordinate file into the open project, then shows the project's extents.
void ImportAsciiCoordinates(CQuenterlodeApp& app);
/// Exports the project's points to a coordinate file.
void ExportAsciiCoordinates(CQuenterlodeApp& app);
/// The cut-sheet report of the open project's raw data file.
void RunCutSheetReport(CQuenterlodeApp& app);
