#pragma once

/// The first start fills the program folder: help pages, the start tips, a library of feature codes
/// ("default.csv"), the demonstration receiver's recording ("DemoNMEA.txt") and the "mapping" folder for
/// coordinate-system backups. Files that are there already are never replaced, so later starts change
/// nothing the user has edited; only a file found empty where the shipped one is not is written again (a
/// fill cut off by a power failure). What a fill wrote is on the disk when it returns.

#include <QString>

struct FirstStartResult {
  bool ok = false;
  QString error;
};

FirstStartResult FillProgramFolderFromResources(const QString& programFolder);
