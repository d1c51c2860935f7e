// G6common's MYshutdown.
#include "g6common/shutdown.h"

#include "gaprocs/shutdown.h"

namespace g6common {

void MYshutdown(runtime::Runtime& rt) { gaprocs::MYshutdown(rt); }

}  // namespace g6common
