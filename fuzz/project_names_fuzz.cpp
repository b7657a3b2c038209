// Feeds the reading of the suite's control file and the directories taken
// when the project cannot be had. The input is a control-file path, a NUL
// byte, and the file's content (the rest). Checks that the names read stay
// terminated and within their room, come from the file or from what the
// environment gave, that lines appended after the content set them (a
// round trip), and that the fallback directory and the queue.lst path are
// what they must be whatever the buffer sizes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "store/project_names.h"

namespace {

void check(bool holds)
{
    if (!holds)
        abort();
}

void read_content(const std::string &content, ProjectNames *project)
{
    FILE *file = fmemopen(const_cast<char *>(content.data()), content.size(), "r");
    if (file == nullptr)
        return;
    read_control_file(file, project);
    fclose(file);
}

// A name read is the environment's, or a run of the file without quotes.
void check_name(const char *name, size_t room, const char *from_environment,
                const std::string &content)
{
    check(memchr(name, '\0', room) != nullptr);
    if (strcmp(name, from_environment) == 0)
        return;
    check(name[0] != '\0' && strchr(name, '\'') == nullptr);
    check(content.find(name) != std::string::npos);
}

// A name that a line of the file can carry, or a stand-in for it.
std::string writable(const char *name, const char *stand_in)
{
    size_t length = strlen(name);
    if (length == 0 || length > PROJECT_ADDRESS_MAX || strpbrk(name, "'\n\r") != nullptr)
        return stand_in;
    return name;
}

void check_names(const std::string &content, bool from_environment)
{
    ProjectNames start = {};
    if (from_environment) {
        snprintf(start.file, sizeof start.file, "%s", "d:\\env\\");
        snprintf(start.address, sizeof start.address, "%s", "envnode");
    }
    ProjectNames project = start;
    read_content(content, &project);
    check_name(project.file, sizeof project.file, start.file, content);
    check_name(project.address, sizeof project.address, start.address, content);
    if (project_fits_limits(project))
        check(strlen(project.file) <= 100 && strlen(project.address) <= 26);

    // Later lines override earlier ones, whatever came before them.
    std::string file = writable(project.address, "e:\\p\\");
    std::string address = writable(project.file, "srv1");
    std::string appended =
        content + "\n$ENV{'PROJ_FILE'} = '" + file + "';\n$env{'proj_addr'} = '" + address + "';\n";
    ProjectNames again = start;
    read_content(appended, &again);
    check(file == again.file && address == again.address);
    check(project_fits_limits(again));
}

void check_directory(const std::string &control_file)
{
    for (size_t size : {size_t(1), size_t(8), control_file.size() + 1, size_t(1024)}) {
        std::vector<char> directory(size);
        control_file_directory(control_file.c_str(), directory.data(), size);
        check(memchr(directory.data(), '\0', size) != nullptr);
        std::string got(directory.data());
        check(control_file.compare(0, got.size(), got) == 0);
        check(got.empty() || got.back() == '\\' || got.back() == '/');
        if (size > control_file.size())
            check(control_file.find_first_of("\\/", got.size()) == std::string::npos);

        for (size_t path_size :
             {size_t(10), std::max(size_t(10), got.size() + 9), got.size() + 10}) {
            std::vector<char> path(path_size);
            queue_list_path(got.c_str(), path.data(), path_size);
            std::string expected = got + "queue.lst";
            check(path.data() == (expected.size() < path_size ? expected : "queue.lst"));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string input(reinterpret_cast<const char *>(data), size);
    size_t nul = input.find('\0');
    std::string control_file = input.substr(0, nul);
    std::string content = nul == std::string::npos ? "" : input.substr(nul + 1);
    if (control_file.size() > 1023)
        control_file.resize(1023);
    check_directory(control_file);
    check_names(content, false);
    check_names(content, true);
    return 0;
}
