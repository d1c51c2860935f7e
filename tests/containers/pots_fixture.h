#include "support/qt/pots_fixture.h"  // moved there; this path stays for tests written against it
