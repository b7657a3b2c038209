// zynmount.dll bound by its full path beside the program, as trellis.exe
// binds it (common/zynmount_binding.h), and called through its exports.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "common/zynmount_binding.h"
#include "mount/zynmount.h"

// The comparison covers the calling convention as well as the parameters, so a change on one side
// only stops the build here instead of upsetting the stack when the mount is called through the
// pointer.
static_assert(std::is_same<decltype(&ZYNMOUNT_filesystem_mount), ZynmountFilesystemMount>::value,
              "the binding calls the mount as the library exports it");
static_assert(std::is_same<decltype(&ZYNMOUNT_unmount_all), ZynmountUnmountAll>::value,
              "the binding calls the unmount as the library exports it");

namespace {

// A null module stands for the program itself, whose full path comes back.
std::string module_path(HMODULE module)
{
    char path[MAX_PATH + 1] = "";
    GetModuleFileNameA(module, path, sizeof path);
    return path;
}

TEST(ZynmountDll, IsBoundBesideTheProgramAndAnswersThroughItsExports)
{
    // This holds only while nothing in the process has loaded the library, so it has to come
    // before the binding.
    EXPECT_EQ(GetModuleHandleA("zynmount.dll"), nullptr) << "loaded before it was bound";
    ZynmountBinding binding;
    ASSERT_EQ(bind_zynmount(&binding), 1) << binding.error;
    EXPECT_EQ(binding.error, 0u);
    std::string program = module_path(nullptr);
    // The directory is kept with its last backslash: for "C:\\t\\x.exe" the expected path is
    // "C:\\t\\zynmount.dll".
    EXPECT_EQ(binding.path, program.substr(0, program.find_last_of('\\') + 1) + "zynmount.dll");
    HMODULE library = GetModuleHandleA("zynmount.dll");
    ASSERT_NE(library, nullptr);
    // A lookup by base name would also find a copy from another directory; comparing full paths
    // rules that out.
    EXPECT_EQ(module_path(library), binding.path);

    char local_path[1024] = "";
    const char *message = nullptr;
    // With an empty node name the path comes back unchanged, and the message pointer is still null
    // after the success.
    EXPECT_EQ(zynmount_filesystem_mount("", "/usr/proj/", local_path, &message), 1);
    EXPECT_STREQ(local_path, "/usr/proj/");
    EXPECT_EQ(message, nullptr);

    // A project on a local disk never needs the network provider's library.
    EXPECT_EQ(GetModuleHandleA("mpr.dll"), nullptr);

    // 300 characters exceed the limit of 259, which is MAX_PATH less the terminator, less one more
    // place or not at all: the refusal is a result of 0 with a message.
    std::string long_path(300, 'p');
    EXPECT_EQ(zynmount_filesystem_mount("srv1", long_path.c_str(), local_path, &message), 0);
    ASSERT_NE(message, nullptr);
    EXPECT_STREQ(message, "Error Mounting: the path is longer than 259 characters");

    // Gives no result to check; the call has only to go through the export and return.
    zynmount_unmount_all();
}

TEST(ZynmountDll, FailureTextNamesThePathLookedAt)
{
    struct Case {
        ZynmountBinding binding;
        const char *text;
    };
    const Case cases[] = {
        {{"C:\\ZYN\\trellis\\zynmount.dll", ERROR_MOD_NOT_FOUND, nullptr},
         "zynmount.dll could not be loaded from C:\\ZYN\\trellis\\zynmount.dll: "},
        {{"C:\\ZYN\\trellis\\zynmount.dll", ERROR_PROC_NOT_FOUND, "ZYNMOUNT_unmount_all"},
         "C:\\ZYN\\trellis\\zynmount.dll is not the library trellis needs: it lacks "
         "ZYNMOUNT_unmount_all: "},
        {{"", ERROR_FILENAME_EXCED_RANGE, nullptr},
         "zynmount.dll could not be looked for: the directory of trellis.exe could not be had: "},
        // The system's text for this error holds "%1" for the file.
        {{"C:\\ZYN\\trellis\\zynmount.dll", ERROR_BAD_EXE_FORMAT, nullptr},
         "zynmount.dll could not be loaded from C:\\ZYN\\trellis\\zynmount.dll: "},
    };
    for (const Case &c : cases) {
        char text[1024];
        zynmount_failure_text(c.binding, text, sizeof text);
        // Searching backwards from position 0 can match only at the start, so this compares the
        // prefix and leaves the system's own wording after it open.
        EXPECT_EQ(std::string(text).rfind(c.text, 0), 0u) << text;
        // System messages usually end in a line break; the text has to be one line that closes
        // with a full stop.
        EXPECT_EQ(std::string(text).find('\n'), std::string::npos) << text;
        EXPECT_EQ(text[strlen(text) - 1], '.') << text;
        EXPECT_EQ(std::string(text).find("%1"), std::string::npos) << text;
    }
}

}  // namespace
