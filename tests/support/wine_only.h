// What only Wine answers, accepted only under Wine. A test checks what
// Windows answers and takes Wine's other answer with wine_only(), which is
// false on Windows:
//     EXPECT_TRUE(mask == MUTEX_ALL_ACCESS || wine_only(mask == GENERIC_ALL));
#pragma once

// Whether this process runs under Wine: its ntdll exports wine_get_version.
bool running_under_wine();

// wine_answers, under Wine; false on Windows.
bool wine_only(bool wine_answers);
