/*
 * Tests whether an installation is under 15 days old: 1295999 seconds answer 1, 1296000 answer 0.
 */
#include "app/install_age.h"

int installed_recently(uint32_t now, uint32_t install_date)
{
    uint32_t age_seconds = now - install_date;
    return (double)age_seconds / SECONDS_PER_DAY < INSTALL_GRACE_DAYS;
}
