// How much harm a queue's outcome in the creation pass did, which sets the
// level of the run's event: a collector sorts workstations by it.
#pragma once

#include "batch/pass_report.h"

enum RunDamage {
    DAMAGE_NONE,   // made as asked and in service, or left alone as asked
    DAMAGE_LEFT,   // not as asked, but as it was: a later run may still do it
    DAMAGE_WORSE,  // worse than before: lost, or its waiting jobs gone while it stayed
};

// A queue made as asked, or only to be put in service, that could not be
// put in service is left, and so is one the run was to leave as it is; one
// whose removal went as far as the purge, or past it, without its new form
// being made (left in place after the purge, restored, lost) is worse.
RunDamage outcome_damage(const PassOutcome &outcome);
