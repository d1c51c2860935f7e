// Copying a plant from the open master database into the user's database:
// the master plant is matched against the user's plants (genus, species,
// sub-specific name, cultivar, collector, colour) and, when the user has no
// such plant, added with the genus, species and family records it needs.
// The master's tables are only read.
#pragma once

#include "runtime/runtime.h"

namespace g6common {

// The twelve size fields: the gendata and specdata records of a copy take the
// master species record's, the plant record the master plant's.
inline constexpr const char* kSizeFields[] = {"height1",   "height2",   "spread1",   "spread2",
                                              "flowersiz1", "flowersiz2", "heightuom", "spreaduom",
                                              "flsizeuom", "heighttxt", "spreadtxt", "flowertxt"};

// Copies the master plant on which `mplants` stands (its number `maplantno`)
// into the user's database, or finds it there, asking about differing colours.
// The result is the one record of the cursor `wfG6NuPlant`: `nuplantno`,
// `myrecnum`, `myormaster` ("MY" when found or added) and `cancelled` (the
// user declined). `showmsgs` asks for the "Found in MY database" notice.
//
// The new records are written parents first (family, genus, species, plant)
// after every table they go to has been opened writable and its append lock
// taken; when a write fails, the records this copy already added are marked
// deleted again, newest first, and the engine's error goes on to the caller,
// so no genus, species or family is left without the plant that needed it.
void addFromMaster(runtime::Runtime& rt, double maplantno, bool showmsgs);

}  // namespace g6common
