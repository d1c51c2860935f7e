// The demo database: a garden database folder with every table the program
// opens and realistic sample rows (containers of several types and materials,
// origins, suppliers and gardeners, plants with botanical names, specimens,
// garden areas and specimen events, open and closed), so that a new user has
// something true to look at on every screen.
#pragma once

#include <string>
#include <vector>

#include "platform/drive_map.h"

#include "host/demo_photos.h"

namespace host {

// Creates the demo database in `dir` when `dir` does not exist. An existing
// folder is never touched, whatever it holds. Returns true when it made one.
// Engine errors pass through. The photo folder is stored in the Windows shape
// through `map`, as the program stores a folder the user picks.
bool createDemoDatabase(const std::string& dir, const platform::DriveMap& map = platform::defaultDriveMap());

// Creates every table of a database folder in `dir` (which may exist; no
// table there is touched) with only the rows a database needs before any
// data: the garden's configuration, the file log, the parameters, the photo types.
void createEmptyDatabase(const std::string& dir);

// Fills the empty tables of an existing database folder `dir` (all of them
// present) with the demo rows; the containers named in `pictures` get their
// picture, in the folder `dir`/photos (one `paths` record, its folder text
// through `map`; no record when the map holds no drive for the folder).
void fillDemoTables(const std::string& dir, const std::vector<DemoPicture>& pictures = {},
                    const platform::DriveMap& map = platform::defaultDriveMap());

}  // namespace host
