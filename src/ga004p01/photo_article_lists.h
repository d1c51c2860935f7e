// The photo list of a garden area (`pics`) and the article list of the
// current plant and its genus (`arts`).
//
//   pics: 1 text shown, 2 trimmed file name, 3 seq, 4 picno, 5 oleflag
//   arts: 1 text shown, 2 record number of the article (0 for heading and
//         filler rows), 3 0
#pragma once

#include "runtime/variables.h"

namespace runtime {
class Runtime;
}

namespace ga004p01 {

// Fills `pics` with the photos of row `grindx` of `gr` and row `areaindx` of
// `area`, sorted on their text; the single row "None", m.initchar, m.initno,
// m.initno, m.initchar when an index is 0 or beyond its list or there are
// none. A photo without its `picheads` record is shown as such, after a
// one-second notice.
void fillpics(runtime::Runtime& rt, int grindx, int areaindx);

// The articles about the current `plants` record and about its genus, with
// the ruled headings of both blocks, for the calling form to keep as its `arts`.
runtime::Array fillARTS(runtime::Runtime& rt);

}  // namespace ga004p01
