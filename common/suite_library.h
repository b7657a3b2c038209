// Loads one of the suite's libraries (jobvex.dll, velmora2.dll) by its full
// path, from the directories of library_directories and never from the
// current directory: the current directory can be a project's network
// drive, and Wine does not honour SetDllDirectoryA("") for a bare name.
#pragma once

#include <windows.h>

#include "common/library_directories.h"

const size_t LOOKED_IN_SIZE = 2048;

// What a search found, for a message that says where it looked.
struct SuiteLibrarySearch {
    char path[MAX_PATH + 1];         // the file loaded or refused; "" when none was found
    char looked_in[LOOKED_IN_SIZE];  // the directories searched, one a line
    DWORD error;                     // why nothing was loaded; 0 once loaded
};

// The first file of that name in the search directories, loaded with
// LoadLibraryExA and LOAD_WITH_ALTERED_SEARCH_PATH (so that what it needs
// is looked for beside it). A file that is found but cannot be loaded ends
// the search. search may be null.
HMODULE load_suite_library(const char *name, SuiteLibrarySearch *search);
