// The mount's text arithmetic: candidate network names and remainders, share
// data, share directories, names of existing connections. No Windows calls,
// so the host build runs it under the sanitizers and the fuzzer.
#pragma once

#include <cstddef>

// Longest path and longest node, share, drive or network name accepted.
const int MOUNT_PATH_MAX = 259;
const int MOUNT_NAME_MAX = 255;
const int MOUNT_PATH_SIZE = MOUNT_PATH_MAX + 1;
const int MOUNT_NAME_SIZE = MOUNT_NAME_MAX + 1;
// The message text and the local path handed back: up to 1023 characters.
const int MOUNT_TEXT_SIZE = 1024;

// Number of '/' and '\\' characters in the text.
int count_separators(const char *path);

// Candidate network name and remainder of attempt number attempt (from 1)
// over a path of at most MOUNT_PATH_MAX characters with separators
// separators. Both outputs hold MOUNT_PATH_SIZE bytes; every '/' of the
// remainder becomes '\\'.
void attempt_candidate(const char *path, int separators, int attempt, char *candidate,
                       char *remainder);

// The node names this machine: empty, only blanks, or equal to the
// machine's name apart from letter case (machine null: name unknown).
int is_this_machine(const char *node, const char *machine);

// A share's directory from its registry data (NUL-separated strings, not
// necessarily terminated): the first string within length that contains
// "Path=", less its first five characters; empty when there is none.
void share_directory(const unsigned char *data, size_t length, char *directory, size_t size);

// Whether the path lies in the share directory: the directory (one trailing
// backslash left off) must be longer than one character, start the path in
// any letter case, and be followed by '\\', the end, or trailing blanks.
// On a match the candidate gets the path's leading part of the directory's
// length and the remainder "\\" or the rest of the path from that '\\'.
int match_share_directory(const char *path, const char *directory, char *candidate,
                          size_t candidate_size, char *remainder, size_t remainder_size);

// Network name to connect: "\\\\node\\share" for a share found on the node,
// else the node followed by the candidate with '/' turned into '\\'.
// 0 when the name would be longer than MOUNT_NAME_MAX.
int network_name(const char *node, const char *share, const char *candidate, char *name,
                 size_t size);

// Splits an existing connection's remote name into server and path (each
// up to MOUNT_NAME_MAX characters). 0 when the name holds no separator
// after the server, so that it names no share.
int split_remote_name(const char *remote, char *server, size_t server_size, char *path,
                      size_t path_size);

// Whether the installed version turns UNC answers on: its first five
// characters compare at least "05.05" in byte order.
int version_enables_unc(const char *version);
