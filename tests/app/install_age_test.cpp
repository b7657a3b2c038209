/*
 * Checks installed_recently around its limit of fifteen days, which is 1296000 seconds and itself
 * no longer recent.
 */
#include "app/install_age.h"

#include <gtest/gtest.h>

TEST(InstalledRecently, GraceOfFifteenDaysWithAnUnsignedAge)
{
    const uint32_t now = 1700000000u;
    const uint32_t hour = 3600;
    const uint32_t day = 24 * hour;
    struct Case {
        const char *what;
        uint32_t install_date;
        int recent;
    };
    // The last row gives 0 because the unsigned age wraps: now - (now + 3600) is 4294963696, far
    // past the limit.
    const Case cases[] = {
        {"just now", now, 1},
        {"14 days 23 hours ago", now - 14 * day - 23 * hour, 1},
        {"one second short of 15 days", now - 15 * day + 1, 1},
        {"exactly 15 days ago", now - 15 * day, 0},
        {"a year ago", now - 365 * day, 0},
        {"one hour in the future", now + hour, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(installed_recently(now, c.install_date), c.recent);
    }
    // The difference wraps: a date just after 1970 seen from just before it.
    EXPECT_EQ(installed_recently(10, 0xFFFFFFF0u), 1);
}
