// Whether the workstation has the batch service, and the warning a freshly
// installed workstation without it gets. Both the dialog's run and the
// windowless runs ask.
#pragma once

#include <cstdint>

// 1 when the batch service's key opens.
int batch_service_present();

// Shows the missing-service warning when the suite's install date is recent;
// a missing key, or a missing or malformed "InstallDate", shows nothing.
void warn_missing_service(uint32_t now);
