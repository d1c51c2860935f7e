// The browser fixture's Qt parts (the stand-in menu service is moc'ed from its header).
#include "screens/browser_fixture.h"
