#pragma once
/// The project that a run can start from instead of an empty program folder: "Site" in the folder Jobs, in
/// metres, with the control points under the simulated station and its prisms, a field of measured points,
/// design points waiting in the stake list, and a design file (points, a centre line and a surface) as its
/// first background layer. Its raw file ends with a setup over 1 to 2, so that shots of the simulator can be
/// stored once that setup is taken again. The settings name it as the recent project, with no start tips, and
/// the program folder holds the coordinate-system dictionaries that a first start would make.
#include <QString>

/// Makes the project in the program folder `home`; false, with the reason printed, when a part of it can't be
/// made. `home` holds no project yet.
[[nodiscard]] bool MakeSiteWithWork(const QString& home);
