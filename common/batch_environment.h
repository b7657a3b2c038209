// Whether the process runs as a batch job: the environment variable
// "ENVIRONMENT" equals "BATCH" exactly. Decided at the first call, then kept;
// trellis.exe and zynmount.dll each link their own copy, so each decides once.
#pragma once

int batch_environment();
