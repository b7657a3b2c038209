// How long ago the suite was installed, for the warning on a workstation
// without the batch service. Free of windows.h.
#pragma once

#include <cstdint>

const int INSTALL_GRACE_DAYS = 15;
const int SECONDS_PER_DAY = 86400;

// 1 when install_date lies less than INSTALL_GRACE_DAYS before now. The age
// is the unsigned 32-bit difference, so a date in the future counts as very
// old.
int installed_recently(uint32_t now, uint32_t install_date);
