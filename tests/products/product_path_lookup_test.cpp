/*
 * Checks which registry key product_path_lookup reads for a product and which directories it
 * accepts from PathName. Each test writes keys into the scratch registry, fills the output buffer
 * with a marker text, and then compares both the return value and the buffer. The marker separates
 * a lookup that stopped before touching the output from one that cleared it.
 */
#include "products/product_path_lookup.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_registry.h"

namespace {

class ProductPathLookup : public ScratchRegistryTest {};

}  // namespace

TEST_F(ProductPathLookup, ShellReadsItsVersionedKey)
{
    set_string("SOFTWARE\\Quorvantis\\ZY_SHELL\\06.00", "PathName", "C:\\zyshell");
    char dir[PATH_NAME_SIZE] = "before";
    EXPECT_EQ(product_path_lookup("ZY_SHELL", dir, sizeof dir), 1);
    EXPECT_STREQ(dir, "C:\\zyshell");
}

// The two failures both return 0 but differ in the buffer: without the key it keeps "before", and
// once the key exists without a PathName it is emptied.
TEST_F(ProductPathLookup, MissingKeyLeavesTheOutputAndMissingValueEmptiesIt)
{
    char dir[PATH_NAME_SIZE] = "before";
    EXPECT_EQ(product_path_lookup("ZY_SHELL", dir, sizeof dir), 0);
    EXPECT_STREQ(dir, "before");
    create_key("SOFTWARE\\Quorvantis\\ZY_SHELL\\06.00");
    EXPECT_EQ(product_path_lookup("ZY_SHELL", dir, sizeof dir), 0);
    EXPECT_STREQ(dir, "");
}

TEST_F(ProductPathLookup, Zyn2dReadsCurrentVersionNeverAVersionedKey)
{
    // A decoy under the versioned key: finding it would return 1 and "C:\wrong".
    set_string("SOFTWARE\\Quorvantis\\ZYN2D\\06.00", "PathName", "C:\\wrong");
    char dir[PATH_NAME_SIZE] = "before";
    EXPECT_EQ(product_path_lookup("ZYN2D", dir, sizeof dir), 0);
    set_string("SOFTWARE\\Quorvantis\\ZYN2D\\CurrentVersion", "PathName", "D:\\zyn2d\\");
    EXPECT_EQ(product_path_lookup("ZYN2D", dir, sizeof dir), 1);
    EXPECT_STREQ(dir, "D:\\zyn2d\\");
}

TEST_F(ProductPathLookup, EmptyOrRelativeDirectoryIsNotFound)
{
    // Each would name a place under the current directory or drive.
    for (const char *value : {"", "zyshell", ".\\zyshell", "C:zyshell", "\\zyshell", "/usr/zy"}) {
        SCOPED_TRACE(value);
        set_string("SOFTWARE\\Quorvantis\\ZY_SHELL\\06.00", "PathName", value);
        char dir[PATH_NAME_SIZE] = "before";
        EXPECT_EQ(product_path_lookup("ZY_SHELL", dir, sizeof dir), 0);
        EXPECT_STREQ(dir, "");
    }
    // A network path starts with two backslashes and does not depend on the current directory, so
    // it is accepted.
    set_string("SOFTWARE\\Quorvantis\\ZYN2D\\CurrentVersion", "PathName", "\\\\srv\\zyn2d");
    char dir[PATH_NAME_SIZE] = "before";
    EXPECT_EQ(product_path_lookup("ZYN2D", dir, sizeof dir), 1);
    EXPECT_STREQ(dir, "\\\\srv\\zyn2d");
}
