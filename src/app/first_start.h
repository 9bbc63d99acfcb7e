#pragma once

/// The first start fills the program folder: help pages, the start tips, a library of feature codes
/// ("default.csv"), the demonstration receiver's recording ("DemoNMEA.txt") and the "mapping" folder for
/// coordinate-system backups. Files that are there already are never replaced, so later starts change
/// nothing the user has edited.

#include <QString>

struct FirstStartResult {
  bool ok = false;
  QString error;
};

FirstStartResult FillProgramFolderFromResources(const QString& programFolder);
