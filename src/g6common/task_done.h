// Care events meeting planned tasks: when a culture (care event) is recorded
// for a specimen, `taskdoneG6` finishes the matching planned task date of the
// suite's task program; `newculture` adds a culture under the first free
// one-letter code during an import.
#pragma once

#include <string>

#include "xbase/date.h"

namespace runtime {
class Runtime;
}

namespace g6common {

// The 52 culture codes in the order they are given out: A to Z, then a to z.
std::string cultureCodes();

// Finds the first to-do record of specimen (paplno, ospmno) whose task has
// culture `paculturecd` and whose gardener and area are the event's; tells the
// user, deletes the to-do record, finishes the planned date when the specimen
// was the last one for it and the task header when every date is finished,
// and (paeventrecno > 0) writes the task and date numbers and the outcome into
// that `spevents` record's remarks. The event date plays no part in the match.
void taskdoneG6(runtime::Runtime& rt, double paplno, double ospmno, const std::string& paculturecd,
                xbase::Date paevntdate, double pagrno, double pagnareacd, double paeventrecno);

// Adds culture `newde` to the import's open `Pcultures` under the first free
// code and logs it in the open cursor `procesinfo`; false (nothing added) when
// all 52 codes are used.
bool newculture(runtime::Runtime& rt, const std::string& newde);

}  // namespace g6common
