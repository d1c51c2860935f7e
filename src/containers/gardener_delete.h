// Deleting a gardener profile with its dependants: the confirmation question
// by profile code, and the delete itself. The dependants go first and the
// profile last, so that a failure part way (an error from the engine) leaves
// the profile in place and nothing points at a profile that is gone:
//
//   code "G"     its `gardens` records, then its `gnareas` records;
//   code "P"     the garden areas of profile 3 whose description is exactly
//                the profile's stored first name, the `gardens` records of
//                profile 3 in the last of them, then its `catalogs` records;
//   every code   with `dbversion` above 2 its `reviews` and `revucds`
//                records; when `wsGApics` is in the folder `pathinuse`, its
//                `wsGApics`, `wsPlpics` and `wsurls` records;
//   then the profile itself.
//
// Each table is walked in its index order from the profile's key while the
// key matches, deleted records included. A table that is not open is opened
// shared for the delete (from `pathinuse` for the three web-site tables, from
// `fipath` for the rest) and closed again; one that is missing from an older
// database is left out, with nothing else lost.
#pragma once

#include <string>

#include "runtime/runtime.h"

namespace containers {

// The question asked before deleting a profile of `profilecd` (carriage
// returns between the lines). Codes other than "G" and "P" are asked the
// question of "O": every code loses its reviews.
std::string deleteQuestion(const std::string& profilecd);

// Deletes the dependants of profile `grno` (code `profilecd`, stored first
// name `osuppname`) and then the profile. False when the profile itself was
// not found (its dependants are deleted all the same).
bool deleteGardener(runtime::Runtime& rt, long long grno, const std::string& profilecd,
                    const std::string& osuppname);

}  // namespace containers
