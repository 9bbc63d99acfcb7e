#pragma once

/// The import and export of ASCII coordinate files, as the import and export menu runs them.

class CQuenterlodeApp;

/// Imports a coordinate file into the open project, then shows the project's extents.
void RunImportCoordinates(CQuenterlodeApp& app);
/// Exports the project's points to a coordinate file.
void RunExportCoordinates(CQuenterlodeApp& app);
