/*
 * Sorts one queue's recorded outcome into a damage level, looking further only where the outcome
 * alone does not decide: at refused service calls, or at the purge's status.
 */
#include "app/outcome_damage.h"

RunDamage outcome_damage(const PassOutcome &outcome)
{
    switch (outcome.result) {
    case QUEUE_CREATED:
    case QUEUE_REPLACED:
    case QUEUE_PUT_IN_SERVICE:
        return service_state_refused(outcome.service) ? DAMAGE_LEFT : DAMAGE_NONE;
    case QUEUE_UNTOUCHED:
        return DAMAGE_NONE;
    case QUEUE_NOT_REPLACED:
    case QUEUE_NOT_CREATED:
    case QUEUE_LEFT:
        return DAMAGE_LEFT;
    case QUEUE_LEFT_IN_PLACE:
        return outcome.purge_status == 0 ? DAMAGE_WORSE : DAMAGE_LEFT;
    case QUEUE_RESTORED:
    case QUEUE_LOST:
        return DAMAGE_WORSE;
    }
    // A value that no case names counts as left, not as harmless.
    return DAMAGE_LEFT;
}
