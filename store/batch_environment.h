// Whether the program runs as a batch job: the environment variable
// "ENVIRONMENT" equals "BATCH" exactly. Decided at the first call, then kept.
#pragma once

int batch_environment();
