// The specimen list of a garden area (`fillpltsSP`): each plant of the area as
// a heading row followed by its specimens standing there, with their values
// from cost or sale price (m.costorsell "C" for cost).
#pragma once

namespace runtime {
class Runtime;
}

namespace ga004p01 {

// A specimen's value: price times its quantity divided by the price's
// quantity (0 when that is 0), rounded to 2 decimals.
double specimenValue(double price, double smnsqty, double priceqty);

// Fills `plts` (column 3: the specimen's record number, m.initno for heading
// and "No specimens defined" rows) for row `grindx` of `gr` and row
// `areaindx` of `area`; m.npubvar1 the total value, m.npubvar2 the number of
// area entries; m.hasdivs false. Either index 0: the "None" row only.
void fillpltsSP(runtime::Runtime& rt, int grindx, int areaindx);

}  // namespace ga004p01
