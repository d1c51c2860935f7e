// The smaller picking lists of the suite's plant screens: the species of a
// genus (`spcy`), whether a plant grows in an area (`testin`) and the
// supplier lists (`supp`, from `supplier` or from gardener profiles).
//
//   spcy: 1 species, 2 speciescd
//   supp: 1 text shown, 2 suppno (grno), 3 suppcd (sysitem), 4 has a web address
#pragma once

namespace runtime {
class Runtime;
}

namespace ga004p01 {

// Species of genus m.genuscd: "N/A" with code 1, then every species whose code
// is not 1, all sorted on the text; m.lspeciescd the last code read (1 when none).
void fillspcy(runtime::Runtime& rt);
// m.in1 and m.qty: whether (and how many of) plant `plantno` grows in the area
// of row `grindx` of `gr` and row `areaindx` of `area`.
void testin(runtime::Runtime& rt, int grindx, int areaindx, double plantno);
// Suppliers from `supplier` in name order: "name, town, country"; the row
// "No suppliers defined" with m.initno when there is none.
void fillsupp(runtime::Runtime& rt);
// Suppliers kept as gardener profiles (profilecd "B" or "P") in name order:
// the trimmed first name; an empty text with m.initno when none qualifies.
void fillsupp04(runtime::Runtime& rt);

}  // namespace ga004p01
