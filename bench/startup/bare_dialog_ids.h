// Ids of the bare dialog program's resource, shared by its .rc script, its
// code and the driver's self-test.
#pragma once

#define BARE_DIALOG 1
#define BARE_CLOSE 10
#define BARE_ASK 11
#define BARE_CHECK 12
#define BARE_LIST 13
#define BARE_NOTE 14
