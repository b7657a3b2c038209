/*
 * Runs product_installed and its helpers against a scratch registry, temporary directories and a
 * scripted user that records message boxes. A typical test writes a PathName value, creates or
 * withholds an executable file, and expects the answer to change with it. The zyn2d tests add a
 * Version value and a different subdirectory. Several tests also check the recorded boxes, because
 * a lookup that fails quietly and one that reports an error both answer 0.
 */
#include "products/product_installed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/system_calls.h"
#include "tests/support/product_executables.h"
#include "tests/support/scratch_registry.h"
#include "tests/support/scripted_user.h"
#include "tests/support/temp_dir.h"

namespace {

const char SHELL_KEY[] = "SOFTWARE\\Quorvantis\\ZY_SHELL\\06.00";
const char ZYN2D_KEY[] = "SOFTWARE\\Quorvantis\\ZYN2D\\CurrentVersion";

// Gives each test a scratch registry, a scripted user and its own temporary directory. The base
// class is set up first and torn down last, so the replaced system calls are in place only while
// the scratch registry exists.
class ProductInstalled : public ScratchRegistryTest {
protected:
    void SetUp() override
    {
        ScratchRegistryTest::SetUp();
        scripted_user_install();
    }
    void TearDown() override
    {
        restore_system_calls();
        ScratchRegistryTest::TearDown();
    }

    // The directory without its trailing backslash.
    std::string bare_dir() const
    {
        // TempDir paths end in a backslash, so dropping the last character gives the form that
        // PathName may also take.
        return dir.path().substr(0, dir.path().size() - 1);
    }

    TempDir dir;
};

}  // namespace

TEST_F(ProductInstalled, PathNameWithOrWithoutBackslashFindsTheExecutableUnderBin)
{
    dir.write_file("bin\\zyshell.exe", "MZ");
    // Both spellings must lead to the same file: the missing backslash is added before "bin" is
    // appended, and an existing one is not doubled.
    for (const std::string &path_name : {bare_dir(), dir.path()}) {
        SCOPED_TRACE(path_name);
        set_string(SHELL_KEY, "PathName", path_name);
        EXPECT_EQ(product_installed(PRODUCT_SHELL), 1);
    }
    EXPECT_EQ(product_installed(PRODUCT_CLASH), 0);  // no key at all
    set_string("SOFTWARE\\Quorvantis\\ZY_CLASH\\06.00", "PathName", dir.path());
    EXPECT_EQ(product_installed(PRODUCT_CLASH), 0);  // key, but no zyclash.exe
    dir.write_file("bin\\zyclash.exe", "MZ");
    EXPECT_EQ(product_installed(PRODUCT_CLASH), 1);
    // Neither the missing key nor the missing executable may bother the user with a message box.
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(ProductInstalled, EveryRowTestsItsOwnKeyAndExecutable)
{
    for (const ProductExecutable &row : PRODUCT_EXECUTABLES) {
        SCOPED_TRACE(row.key);
        // A new directory for each row keeps an executable written for an earlier row from
        // satisfying this one. The 0 before the file is written and the 1 after it tie the answer
        // to that row's file name.
        TempDir own;
        set_string(std::string("SOFTWARE\\Quorvantis\\") + row.key + "\\06.00", "PathName",
                   own.path());
        EXPECT_EQ(product_installed(row.code), 0);
        own.write_file(std::string("bin\\") + row.file, "MZ");
        EXPECT_EQ(product_installed(row.code), 1);
    }
}

// A semicolon marks a list of directories, for which the executable test is skipped; no file is
// created here, yet the product counts as installed.
TEST_F(ProductInstalled, SemicolonInPathNameCountsAsInstalledWithoutAnExecutable)
{
    set_string(SHELL_KEY, "PathName", "C:\\nowhere;D:\\neither");
    EXPECT_EQ(product_installed(PRODUCT_SHELL), 1);
}

TEST_F(ProductInstalled, ValueNameMustMatchInLetterCase)
{
    dir.write_file("bin\\zyshell.exe", "MZ");
    set_string(SHELL_KEY, "pathname", dir.path());
    EXPECT_EQ(product_installed(PRODUCT_SHELL), 0);
}

// Values are gone through in the order the registry lists them, so one that is too long can end
// the search before PathName is reached.
TEST_F(ProductInstalled, AnOversizedValueListedBeforePathNameHidesIt)
{
    dir.write_file("bin\\zyshell.exe", "MZ");
    set_string(SHELL_KEY, "PathName", dir.path());
    EXPECT_EQ(product_installed(PRODUCT_SHELL), 1);
    // The registry lists "Notes" before "PathName".
    set_string(SHELL_KEY, "Notes", std::string(300, 'x'));
    // The lengths bracket the limit: 300 characters ahead of PathName hide it, while 200 do not.
    // The earlier 1 shows that PathName was readable before Notes existed.
    EXPECT_EQ(product_installed(PRODUCT_SHELL), 0);
    set_string(SHELL_KEY, "Notes", std::string(200, 'x'));
    EXPECT_EQ(product_installed(PRODUCT_SHELL), 1);
}

// The backslash is added to the PathName text before the environment is searched, so "ZYTESTDIR"
// is looked up as "ZYTESTDIR\". The variable's value then stands in for the directory.
TEST_F(ProductInstalled, PathNameCanNameAnEnvironmentVariableWithTheBackslash)
{
    dir.write_file("bin\\zyshell.exe", "MZ");
    set_string(SHELL_KEY, "PathName", "ZYTESTDIR");
    ASSERT_EQ(_putenv_s("ZYTESTDIR", dir.path().c_str()), 0);
    EXPECT_EQ(product_installed(PRODUCT_SHELL), 0);  // the plain name is not consulted
    ASSERT_EQ(_putenv_s("ZYTESTDIR\\", dir.path().c_str()), 0);
    EXPECT_EQ(product_installed(PRODUCT_SHELL), 1);

    // The value replaces the directory unchanged: no backslash is added.
    char path[PRODUCT_PATH_SIZE];
    // Without its final backslash the value runs straight into "bin": a value of C:\t\x would give
    // C:\t\xbin\zyshell.exe. The file is not found there, but the path is still written out.
    ASSERT_EQ(_putenv_s("ZYTESTDIR\\", bare_dir().c_str()), 0);
    EXPECT_EQ(product_exe_present("ZYTESTDIR\\", "zyshell.exe", path, sizeof path), 0);
    EXPECT_EQ(std::string(path), bare_dir() + "bin\\zyshell.exe");
    // Environment variables belong to the process and outlast the test, so they are cleared here
    // to keep later tests from seeing them.
    _putenv_s("ZYTESTDIR\\", "");
    _putenv_s("ZYTESTDIR", "");
}

TEST_F(ProductInstalled, DirectoryBeginningWithBackslashIsNeverLookedUp)
{
    // This variable has exactly the directory's text as its name, so a lookup would turn the path
    // into one under C:\elsewhere.
    ASSERT_EQ(_putenv_s("\\\\srv\\zy\\", "C:\\elsewhere\\"), 0);
    char path[PRODUCT_PATH_SIZE];
    // The result is not checked, because only the path that was built tells whether the
    // environment was consulted.
    product_exe_present("\\\\srv\\zy\\", "zyshell.exe", path, sizeof path);
    EXPECT_STREQ(path, "\\\\srv\\zy\\bin\\zyshell.exe");
    _putenv_s("\\\\srv\\zy\\", "");
}

TEST_F(ProductInstalled, Zyn2dNeedsRelease6AndItsExecutableUnderBinnt)
{
    set_string(ZYN2D_KEY, "PathName", dir.path());
    // The executable is present for the whole loop, which leaves the version as the one thing that
    // can change the answer.
    dir.write_file("binnt\\zyn2dexe.exe", "MZ");
    struct Case {
        const char *version;
        int installed;
    };
    const Case cases[] = {
        {"05.04.01.00", 0}, {"06.00.00.00", 1}, {"07.01.00.00", 1}, {"10.00.00.00", 1},
        {"06.00", 0},       {"06", 0},          {"x.y.z", 0},
    };
    for (const Case &c : cases) {
        set_string(ZYN2D_KEY, "Version", c.version);
        EXPECT_EQ(product_installed(PRODUCT_ZYN2D), c.installed) << c.version;
    }
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST_F(ProductInstalled, Zyn2dIsNotLookedForUnderBin)
{
    set_string(ZYN2D_KEY, "PathName", dir.path());
    set_string(ZYN2D_KEY, "Version", "06.00.00.00");
    // The version and file name are right and only the directory is wrong, so the 0 can come from
    // nothing else.
    dir.write_file("bin\\zyn2dexe.exe", "MZ");
    EXPECT_EQ(product_installed(PRODUCT_ZYN2D), 0);
}

TEST_F(ProductInstalled, MissingVersionIsSilentButAMissingKeyIsReported)
{
    set_string(ZYN2D_KEY, "PathName", dir.path());
    // The key exists here but has no Version value, which counts as a failed check and not as an
    // error to show.
    EXPECT_EQ(product_version_ok("ZYN2D"), 0);
    EXPECT_TRUE(scripted_user_boxes().empty());

    EXPECT_EQ(product_version_ok("NOSUCH"), 0);
    // Asserted rather than expected, since the next line indexes the first box and must not run on
    // an empty list.
    ASSERT_EQ(scripted_user_boxes().size(), 1u);
    const ShownBox &box = scripted_user_boxes()[0];
    EXPECT_EQ(box.owner, nullptr);
    // The caption really is the text "(null)", not a null pointer, so it is compared as a string.
    EXPECT_EQ(box.caption, "(null)");
    EXPECT_EQ(box.text, "Error open HKEY_LOCAL_MACHINE\n");
    EXPECT_EQ(box.flags, (UINT)MB_OK);
}

TEST_F(ProductInstalled, CodesWithoutARowAreNotInstalled)
{
    for (ProductCode code : {0, 7, 13, 18, 100})
        EXPECT_EQ(product_installed(code), 0) << code;
    EXPECT_TRUE(scripted_user_boxes().empty());
}

TEST(DirAddBackslash, AppendsOnlyWhenMissing)
{
    struct Case {
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {"C:\\zy", "C:\\zy\\"}, {"C:\\zy\\", "C:\\zy\\"}, {"", "\\"}, {"ZYDIR", "ZYDIR\\"}};
    for (const Case &c : cases) {
        // The function edits its argument in place, so each literal is first copied into a
        // writable buffer with room for the extra character.
        char dir[32];
        snprintf(dir, sizeof dir, "%s", c.in);
        dir_add_backslash(dir, sizeof dir);
        EXPECT_STREQ(dir, c.out) << c.in;
    }
    // Three characters and the terminator fill the array, so there is no room for a backslash and
    // the text stays as it was.
    char full[4] = "abc";
    dir_add_backslash(full, sizeof full);
    EXPECT_STREQ(full, "abc");
}
