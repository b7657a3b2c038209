// A directory of real files for one test, removed with everything in it.
#pragma once

#include <string>
#include <vector>

struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    // Full path ending with a backslash.
    const std::string &path() const
    {
        return path_;
    }
    // Writes a file (binary, bytes as given) below the directory, making
    // the directories on the way; returns its full path.
    std::string write_file(const std::string &relative, const std::string &bytes) const;
    std::string make_dir(const std::string &relative) const;

private:
    std::string path_;
};

// The whole content of a file, or "<missing>".
std::string read_file_bytes(const std::string &path);

// The names of the entries of a directory (a path ending with a backslash),
// without "." and "..", as the system lists them.
std::vector<std::string> names_in(const std::string &dir);
