/*
 * Covers the path from a control file to the project names, and from the control file's own
 * location to the queue list beside it. Reading starts from names already set and replaces those
 * the file assigns, with the last valid assignment winning. The other tests check length limits,
 * telling a path from a bare name, and building the queue list path.
 */
#include "store/project_names.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Works on a copy of start, so a name the content does not assign comes back unchanged. The rewind
// is needed because writing leaves the position at the end, where there is nothing to read.
ProjectNames read_names(const std::string &content, const ProjectNames &start)
{
    ProjectNames project = start;
    FILE *file = tmpfile();
    fwrite(content.data(), 1, content.size(), file);
    rewind(file);
    read_control_file(file, &project);
    fclose(file);
    return project;
}

TEST(ProjectNames, ControlFileLinesSetTheNamesLaterOnesWinning)
{
    ProjectNames start = {"d:\\env\\", "envnode"};
    // A line longer than a piece is read as two pieces: its tail, which
    // here looks like an assignment of its own, counts as a line.
    std::string long_line = "# " + std::string(129, '-') + "$ENV{'PROJ_ADDR'} = 'tail';\n";
    // In long_line, 131 characters come before the assignment, so the second piece begins exactly
    // at "$ENV" and is accepted. The assignment without spaces is ignored and does not disturb the
    // order of the other two.
    ProjectNames got = read_names(
        "$ENV{'PROJ_FILE'} = 'e:\\a\\';\r\n"
        "$ENV{'PROJ_FILE'}='ignored';\n"
        "$ENV{'PROJ_FILE'} = '/usr2/proj1/';\n" +
            long_line,
        start);
    EXPECT_STREQ(got.file, "/usr2/proj1/");
    EXPECT_STREQ(got.address, "tail");

    // This line assigns nothing, so both starting names remain.
    got = read_names("1;\n", start);
    EXPECT_STREQ(got.file, "d:\\env\\");
    EXPECT_STREQ(got.address, "envnode");
}

TEST(ProjectNames, LimitsAndSeparator)
{
    struct Case {
        size_t file_length;
        size_t address_length;
        // 100 characters for the file and 26 for the address are the most that fit; the other two
        // cases go one over in a single field.
        int fits;
    } cases[] = {{100, 26, 1}, {101, 0, 0}, {0, 27, 0}};
    for (const Case &c : cases) {
        ProjectNames project = {};
        snprintf(project.file, sizeof project.file, "%s", std::string(c.file_length, 'f').c_str());
        snprintf(project.address, sizeof project.address, "%s",
                 std::string(c.address_length, 'a').c_str());
        EXPECT_EQ(project_fits_limits(project), c.fits) << c.file_length << " " << c.address_length;
    }
    // A separator of either kind makes the name a path, even without a drive or a leading slash.
    EXPECT_TRUE(project_file_is_path({"usr/p", ""}));
    EXPECT_TRUE(project_file_is_path({"e:\\p", ""}));
    EXPECT_FALSE(project_file_is_path({"PROJ", ""}));
}

TEST(ProjectNames, FallbackDirectoryAndQueueListPath)
{
    // The directory runs up to and including the last separator of either kind, so
    // "C:\zyn/sub\control" keeps "C:\zyn/sub\". Without a separator there is no directory and the
    // name stands alone.
    struct Case {
        const char *control_file;
        const char *path;
    } cases[] = {
        {"C:\\zyn\\project\\control.pl", "C:\\zyn\\project\\queue.lst"},
        {"/home/zy/control", "/home/zy/queue.lst"},
        {"C:\\zyn/sub\\control", "C:\\zyn/sub\\queue.lst"},
        {"control.pl", "queue.lst"},
        {"", "queue.lst"},
    };
    for (const Case &c : cases) {
        char directory[1024];
        control_file_directory(c.control_file, directory, sizeof directory);
        char path[1100];
        queue_list_path(directory, path, sizeof path);
        EXPECT_STREQ(path, c.path) << c.control_file;
    }
    // A directory that leaves no room for the name: the bare name, never a cut path.
    char path[16];
    // The full path would need 12 + 9 characters and a terminator, 22 bytes against the 16
    // available.
    queue_list_path("C:\\projects\\", path, sizeof path);
    EXPECT_STREQ(path, "queue.lst");
}

}  // namespace
