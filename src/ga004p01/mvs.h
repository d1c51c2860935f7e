// Change detection for a plant edit screen: the 21 edit values in the session
// array `mvs`, compared with the snapshot `mvs1` the screen took on opening.
#pragma once

namespace runtime {
class Runtime;
}

namespace ga004p01 {

// The session variables `mvs` holds, in order; the species code is element 21
// (m.speciesdx).
inline constexpr const char* kMvsNames[] = {
    "genus",      "species",    "cultivar",  "comname",   "colour",    "grpsindx",  "fragrant",
    "cutflower",  "flowersiz1", "flowersiz2", "fmthindx", "tmthindx",  "flsizeuom", "spreaduom",
    "heightuom",  "dwarf",      "height1",   "height2",   "spread1",   "spread2",   "speciescd"};
inline constexpr int kMvsCount = 21;

// Fills the session array `mvs` (21 rows) from the current edit values; a
// variable that does not exist counts as .F.. Sets m.speciesdx to 21.
void fillmvs(runtime::Runtime& rt);
// Fills `mvs`, copies it to `mvs2` and sets m.errors to true when any element
// differs from `mvs1` (a missing snapshot counts as different).
void valmvs(runtime::Runtime& rt);

}  // namespace ga004p01
