// What an installation key's texts say: the release rule of "Version", the
// ';' of "PathName", and the executable's path below the directory. No
// Windows calls.
#pragma once

#include <cstddef>

// Room for a "Version" text.
const int RELEASE_TEXT_SIZE = 1024;

// 1 when the release of a "Version" text is at least the suite's (6): the
// text less its two trailing dot-separated parts ("06.00.02.00" gives
// "06.00"), read as a 16-bit number. A text with fewer than two dots is no
// release: 0.
int release_at_least_suite(const char *version);

// A "PathName" holding a ';' counts as installed without an executable test.
int path_name_skips_executable_test(const char *path_name);

// "<dir><subdir>\<executable>" into path; 0 when it does not fit.
int executable_path(const char *dir, const char *subdir, const char *executable, char *path,
                    size_t path_size);
