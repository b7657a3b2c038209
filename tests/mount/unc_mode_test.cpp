/*
 * Checks when UNC mode is on, by writing installed versions into the registry and setting an
 * environment variable. The decision is made once and kept in a global state, so the tests set
 * that state back to undecided whenever they want a new one. The last test goes through a real
 * mount to show that the kept decision is used there too.
 */
#include "mount/unc_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/mount/mount_fixture.h"

namespace {

class UncMode : public MountTest {
protected:
    // An assignment with nothing after the equals sign removes the variable. Without this the
    // setting would carry over into the next test in the process.
    void TearDown() override
    {
        _putenv("ZYN_UNC_FILES=");
        MountTest::TearDown();
    }
    // Without a path only the bare version key is created, as for a version that isn't fully
    // installed.
    static void install(const std::string &vendor, const std::string &version, bool with_path)
    {
        std::string key = "SOFTWARE\\" + vendor + "\\MicroStation\\" + version;
        if (with_path)
            set_string(key, "PathName", "C:\\Bentley\\" + version);
        else
            create_key(key);
    }
    // Forgets the kept decision first; otherwise every call after the first would return the
    // earlier answer, whatever the registry holds.
    static int decide()
    {
        unc_mode_state = UNC_MODE_UNDECIDED;
        return unc_mode_enabled();
    }
};

TEST_F(UncMode, GreatestInstalledVersionInByteOrder)
{
    // The order is that of text: "5.5" beats "05.05" because "5" sorts after "0". With both
    // "05.10" and "05.01" present the greater one decides.
    struct Case {
        std::vector<const char *> versions;  // each with a "PathName"
        int enabled;
    } cases[] = {
        {{"05.01"}, 0}, {{"05.05"}, 1}, {{"05.10"}, 1},
        {{"5.5"}, 1},   {{}, 0},        {{"05.10", "05.01"}, 1},
    };
    for (const Case &c : cases) {
        // Clears the versions of the case before, or "05.10" would remain and still be the
        // greatest for the cases after it.
        delete_key("SOFTWARE\\Bentley");
        for (const char *version : c.versions)
            install("Bentley", version, true);
        EXPECT_EQ(decide(), c.enabled) << (c.versions.empty() ? "none" : c.versions[0]);
    }
}

TEST_F(UncMode, VersionWithoutPathNameTakesNoPart)
{
    install("Bentley", "05.01", true);
    // "08.00" would turn the mode on if it counted, so the result 0 shows that it was passed over.
    install("Bentley", "08.00", false);
    char version[256];
    EXPECT_EQ(microstation_version(version, sizeof version), 1);
    EXPECT_STREQ(version, "05.01");
    EXPECT_EQ(decide(), 0);
}

TEST_F(UncMode, SuiteKeyWhenBentleyHasNone)
{
    install("Quorvantis", "05.05", true);
    char version[256];
    EXPECT_EQ(microstation_version(version, sizeof version), 1);
    EXPECT_STREQ(version, "05.05");
    EXPECT_EQ(decide(), 1);
}

TEST_F(UncMode, SettingOffWinsInAnyCase)
{
    install("Bentley", "05.10", true);
    _putenv("ZYN_UNC_FILES=off");
    EXPECT_EQ(decide(), 0);
    _putenv("ZYN_UNC_FILES=on");
    EXPECT_EQ(decide(), 1);
}

TEST_F(UncMode, DecidedOnceForTheProcess)
{
    install("Bentley", "05.10", true);
    EXPECT_EQ(decide(), 1);
    _putenv("ZYN_UNC_FILES=OFF");
    delete_key("SOFTWARE\\Bentley");
    // Asks directly, without resetting the state: the setting and the missing versions would both
    // say 0 now, yet the first answer stands.
    EXPECT_EQ(unc_mode_enabled(), 1);

    // Through the mount: decided at the first lookup that reaches it, here
    // with the setting OFF, and kept when the setting goes away.
    unc_mode_state = UNC_MODE_UNDECIDED;
    // Installed again so that the setting alone keeps the mode off. Once the setting is gone a new
    // decision would give 1, so the second drive path shows that the first one was kept.
    install("Bentley", "05.10", true);
    share("srv1", "PROJ", "E:\\projects");
    network_accept("\\\\srv1\\PROJ", 0);
    EXPECT_EQ(mount("srv1", "e:\\projects\\a\\").local_path, "G:\\a\\");
    _putenv("ZYN_UNC_FILES=");
    EXPECT_EQ(mount("srv1", "e:\\projects\\b\\").local_path, "G:\\b\\");
}

}  // namespace
