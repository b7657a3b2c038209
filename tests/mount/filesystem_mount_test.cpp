/*
 * Checks ZYNMOUNT_filesystem_mount against a network double. A test describes nodes, shares, free
 * letters and the names the network accepts, calls mount(), and compares the result, path and
 * message with the recorded connect calls and the connection table. Mounts within one test share
 * that state, so a later one finds the earlier letter taken. network_install() starts the double
 * afresh where a test needs it.
 */
#include <gtest/gtest.h>

#include <string>

#include "mount/mount_state.h"
#include "mount/unc_mode.h"
#include "mount/zynmount.h"
#include "tests/mount/mount_fixture.h"

namespace {

class FilesystemMount : public MountTest {};

const char AREA1[] = "e:\\projects\\area1\\";

TEST_F(FilesystemMount, ThisMachineAnswersWithThePathItself)
{
    // An empty or blank node and the machine's own name in either case all mean this machine. The
    // path comes back unchanged: /usr/proj/ keeps its slashes and e:\proj gains no separator.
    struct Case {
        const char *node;
        const char *path;
    } cases[] = {
        {"", "/usr/proj/"},
        {"   ", "/usr/proj/"},
        {"wks1", "e:\\proj\\"},
        {"WkS1", "e:\\proj"},
    };
    for (const Case &c : cases) {
        Mounted m = mount(c.node, c.path);
        EXPECT_EQ(m.result, 1) << "node '" << c.node << "'";
        EXPECT_EQ(m.local_path, c.path) << "node '" << c.node << "'";
    }
    EXPECT_TRUE(network.connects.empty());
    EXPECT_TRUE(network.registry_connects.empty());
    EXPECT_EQ(entries_in_use(), 0);
}

TEST_F(FilesystemMount, TrailingBlankOrUnknownNameIsAnotherMachine)
{
    // The trailing blank is not trimmed, so the name differs from WKS1 and goes into the network
    // name as it stands.
    Mounted m = mount("WKS1 ", "e:\\proj\\");
    EXPECT_EQ(m.result, 0);
    // Stops the test here if no call was recorded, since the next line reads element 0.
    ASSERT_FALSE(network.connects.empty());
    EXPECT_EQ(network.connects[0].remote_name, "\\\\WKS1 \\e:\\proj");

    // Without this machine's name only an empty node means this machine.
    network_install();
    network.machine_readable = false;
    EXPECT_EQ(mount("", "e:\\proj\\").result, 1);
    EXPECT_EQ(mount("WKS1", "e:\\proj\\").result, 0);
    EXPECT_FALSE(network.connects.empty());
}

TEST_F(FilesystemMount, ThisMachineBareNameIsItsShareDirectory)
{
    // A name without separators is looked up among this machine's shares, ignoring case: proj
    // finds PROJ and answers its directory as stored. The empty string in registry_connects stands
    // for the local registry.
    share("", "PROJ", "D:\\proj");
    Mounted m = mount("", "proj");
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.local_path, "D:\\proj");
    ASSERT_EQ(network.registry_connects.size(), 1u);
    EXPECT_EQ(network.registry_connects[0], "");

    // A name that is no share is answered as it is, still with result 1.
    m = mount("", "OTHER");
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.local_path, "OTHER");
    EXPECT_TRUE(network.connects.empty());
}

TEST_F(FilesystemMount, ShareFoundByDirectoryIsConnectedOnFirstFreeLetter)
{
    share("srv1", "PROJ", "E:\\projects");
    network_accept("\\\\srv1\\PROJ", 0);
    Mounted m = mount("srv1", AREA1);
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.local_path, "G:\\area1\\");
    ASSERT_EQ(network.connects.size(), 1u);
    const ConnectCall &call = network.connects[0];
    EXPECT_EQ(call.local_name, "G:");
    EXPECT_EQ(call.remote_name, "\\\\srv1\\PROJ");
    EXPECT_EQ(call.type, (DWORD)RESOURCETYPE_DISK);
    // With no provider, user or password given, Windows picks the provider and uses the current
    // user's credentials.
    EXPECT_FALSE(call.has_provider || call.has_password || call.has_user);
    EXPECT_EQ(call.flags, 0u);
    EXPECT_EQ(network.registry_connects[0], "\\\\srv1");
    EXPECT_EQ(entries_in_use(), 1);
    EXPECT_STREQ(mounted_drives[0].local_name, "G:");
    EXPECT_STREQ(mounted_drives[0].remote_name, "\\\\srv1\\PROJ");
    // The enumeration of existing connections must be closed again on this path too.
    EXPECT_EQ(network.open_enumerations, 0);
}

TEST_F(FilesystemMount, ShareDirectoryMatching)
{
    // A share covers a path only up to a whole directory name: E:\proj does not cover
    // e:\projects\x\, nor does E:\projects cover "e:\projects old\area1\". A separator ending the
    // share's directory and blanks ending the path make no difference.
    struct Case {
        const char *share_path;
        const char *path;
        const char *local_path;  // "" when no share covers the path
    } cases[] = {
        {"E:\\projects", "e:\\projects\\area1\\", "G:\\area1\\"},
        {"E:\\projects\\", "e:\\projects\\area1\\", "G:\\area1\\"},
        {"E:\\projects", "E:\\projects", "G:\\"},
        {"E:\\projects\\", "E:\\projects", "G:\\"},
        {"E:\\projects", "E:\\projects  ", "G:\\"},
        {"E:\\proj", "e:\\projects\\x\\", ""},
        {"E:\\projects", "e:\\projects old\\area1\\", ""},
        {"E", "e\\area1\\", ""},
    };
    for (const Case &c : cases) {
        // Each case needs a fresh fixture, or the connection made by the first would be reused by
        // the next and G: would no longer be free.
        MountTest::TearDown();
        MountTest::SetUp();
        share("srv1", "PROJ", c.share_path);
        network_accept("\\\\srv1\\PROJ", 0);
        Mounted m = mount("srv1", c.path);
        EXPECT_EQ(m.local_path, c.local_path) << c.share_path << " / " << c.path;
        // The expected result follows from the table: 1 with a local path, 0 with "".
        EXPECT_EQ(m.result, c.local_path[0] != '\0') << c.share_path << " / " << c.path;
    }
}

TEST_F(FilesystemMount, UncModeAnswersWithoutConnecting)
{
    // Set after SetUp, which turns UNC answers off. The name is accepted below, so an empty call
    // list shows that no connection was tried, not that one failed.
    unc_mode_state = 1;
    share("srv1", "PROJ", "E:\\projects");
    network_accept("\\\\srv1\\PROJ", 0);
    Mounted m = mount("srv1", AREA1);
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.local_path, "\\\\srv1\\PROJ\\area1\\");
    EXPECT_TRUE(network.connects.empty());
    EXPECT_EQ(entries_in_use(), 0);
}

TEST_F(FilesystemMount, UnixPathTriesLongerLeadingPartsWhileTheServerAnswers67)
{
    // Only G: free: a refused name must not use up the letters.
    network_only_free("G");
    Mounted m = mount("ux1", "/usr2/proj1/area/");
    EXPECT_EQ(m.result, 0);
    // The path is cut after usr2, then proj1, then area, then taken with its last separator; that
    // longest name is tried twice. All five go to G:, as a refused name leaves the letter free.
    std::vector<std::string> expected = {
        "G: \\\\ux1\\usr2", "G: \\\\ux1\\usr2\\proj1", "G: \\\\ux1\\usr2\\proj1\\area",
        "G: \\\\ux1\\usr2\\proj1\\area\\", "G: \\\\ux1\\usr2\\proj1\\area\\"};
    EXPECT_EQ(connect_names(), expected);
    EXPECT_TRUE(network.registry_connects.empty());
    // The message names the last attempt but gives the path as the caller wrote it.
    EXPECT_EQ(m.message, "67 - " + system_text(67) +
                             " Error Mounting RemoteName=\\\\ux1\\usr2\\proj1\\area\\; "
                             "LocalName=G: RemotePath=/usr2/proj1/area/");
    EXPECT_EQ(m.local_path, "");

    network_install();
    network_accept("\\\\ux1\\usr2\\proj1", 0);
    m = mount("ux1", "/usr2/proj1/area/");
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.local_path, "G:\\area\\");
    EXPECT_EQ(network.connects.size(), 2u);
}

TEST_F(FilesystemMount, BareNameOnAnotherNodeNamesTheConnectedRoot)
{
    // The node's registry does not answer, so the bare name itself is taken as the share. Nothing
    // is left over and the answer is the drive's root.
    node("srv1", false);
    network_accept("\\\\srv1\\PROJ", 0);
    EXPECT_EQ(mount("srv1", "PROJ").local_path, "G:\\");

    // Confirmed by the node's share list: the same answer.
    share("srv2", "PROJ", "E:\\projects");
    network_accept("\\\\srv2\\PROJ", 0);
    // G: is still held by the first mount, so this one gets H:. The network name has the share
    // list's spelling, PROJ, not the caller's proj.
    EXPECT_EQ(mount("srv2", "proj").local_path, "H:\\");
    EXPECT_EQ(network.connects.back().remote_name, "\\\\srv2\\PROJ");
}

TEST_F(FilesystemMount, ExistingConnectionIsReusedAndNotRecorded)
{
    share("srv1", "PROJ", "E:\\projects");
    // Only the third entry fits: the first has no drive letter and the second is another share.
    // Its different case does not matter.
    network.connections = {{"", "\\\\srv1\\PROJ"},  // no drive to reuse
                           {"K:", "\\\\srv1\\OTHER"},
                           {"H:", "\\\\SRV1\\proj"}};  // found in the second fetch
    Mounted m = mount("srv1", AREA1);
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.local_path, "H:\\area1\\");
    EXPECT_TRUE(network.connects.empty());
    EXPECT_EQ(entries_in_use(), 0);
    EXPECT_EQ(network.open_enumerations, 0);

    // A UNIX server's connection as "node:/path".
    network.connections = {{"J:", "ux1:/usr2/proj1"}};
    // The first candidate, usr2, has no connection and is refused on G:. The second, usr2\proj1,
    // matches J:, so no further connect call follows.
    m = mount("ux1", "/usr2/proj1/area/");
    EXPECT_EQ(m.local_path, "J:\\area\\");
    EXPECT_EQ(connect_names(), std::vector<std::string>{"G: \\\\ux1\\usr2"});
}

TEST_F(FilesystemMount, EveryLetterInUseIsAllDrivesBusy)
{
    share("srv1", "PROJ", "E:\\projects");
    // With no letter free there is no connect call, and so no error code or letter in the message.
    network_only_free("");
    Mounted m = mount("srv1", AREA1);
    EXPECT_EQ(m.result, 0);
    EXPECT_EQ(m.message, "Error Mounting RemoteName=\\\\srv1\\PROJ; All Drives Are Busy");
    EXPECT_EQ(m.local_path, "");
    EXPECT_TRUE(network.connects.empty());
}

TEST_F(FilesystemMount, RefusalReportsTheLetterThatWasRefused)
{
    share("srv1", "PROJ", "E:\\projects");
    network_accept("\\\\srv1\\PROJ", 5);
    std::string expected = "5 - " + system_text(5) +
                           " Error Mounting RemoteName=\\\\srv1\\PROJ; LocalName=G: "
                           "RemotePath=e:\\projects\\area1\\";
    // With H: free as well, the refusal still ends the search after G:, unlike an answer of 67.
    // With G: alone the message stays the refusal and does not turn into busy drives.
    for (const char *free_letters : {"GH", "G"}) {
        network_only_free(free_letters);
        // Calls add up over the rounds, so the list is emptied for the check of a single attempt.
        network.connects.clear();
        Mounted m = mount("srv1", AREA1);
        EXPECT_EQ(m.result, 0);
        EXPECT_EQ(m.message, expected) << "free " << free_letters;
        EXPECT_EQ(connect_names(), std::vector<std::string>{"G: \\\\srv1\\PROJ"});
    }
}

TEST_F(FilesystemMount, ExtendedErrorGivesTheProvidersText)
{
    share("srv1", "PROJ", "E:\\projects");
    // For this code the provider's name and text take the place of the number and the system's
    // text.
    network_accept("\\\\srv1\\PROJ", 1208, "quota exceeded", "Acme Network");
    Mounted m = mount("srv1", AREA1);
    EXPECT_EQ(m.result, 0);
    EXPECT_EQ(m.message,
              "Acme Network: quota exceeded Error Mounting RemoteName=\\\\srv1\\PROJ; "
              "LocalName=G: RemotePath=e:\\projects\\area1\\");
}

TEST_F(FilesystemMount, LetterScanTakesRootlessLettersFromAAndMovesOnWhenOneIsTaken)
{
    share("srv1", "PROJ", "E:\\projects");
    network_accept("\\\\srv1\\PROJ", 0);
    // A: and C: are skipped because their drive types show them present. D: is tried but already
    // taken, so the scan moves on to H:.
    network_only_free("ACDH");
    network.drive_types['A'] = DRIVE_REMOVABLE;  // clear in the mask, yet present
    network.drive_types['C'] = DRIVE_REMOTE;
    network.connections.push_back({"D:", "\\\\elsewhere\\x"});  // taken since the mask was read
    Mounted m = mount("srv1", AREA1);
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.local_path, "H:\\area1\\");
    std::vector<std::string> expected = {"D: \\\\srv1\\PROJ", "H: \\\\srv1\\PROJ"};
    EXPECT_EQ(connect_names(), expected);

    // With the drive types cleared, A: counts as free and is taken before B:.
    network_only_free("AB");
    network.drive_types.clear();
    network.connects.clear();
    network_accept("\\\\srv2\\x", 0);
    node("srv2", false);
    EXPECT_EQ(mount("srv2", "/x/").local_path, "A:\\");
}

TEST_F(FilesystemMount, CoveringSharesInRegistryOrder)
{
    // Wine lists a key's values in name order.
    share("srv1", "AROOT", "E:\\");
    share("srv1", "PROJ", "E:\\projects");
    network_accept("\\\\srv1\\AROOT", 0);
    network_accept("\\\\srv1\\PROJ", 0);
    Mounted m = mount("srv1", AREA1);
    EXPECT_EQ(m.local_path, "G:\\projects\\area1\\");
    EXPECT_EQ(network.connects[0].remote_name, "\\\\srv1\\AROOT");

    share("srv2", "APROJ", "E:\\projects");
    share("srv2", "ROOT", "E:\\");
    network_accept("\\\\srv2\\APROJ", 0);
    m = mount("srv2", AREA1);
    EXPECT_EQ(m.local_path, "H:\\area1\\");
}

TEST_F(FilesystemMount, UnreadableShareListFailsOnTheLastAttempt)
{
    node("srv1");  // answers, but has no share list
    Mounted m = mount("srv1", AREA1);
    EXPECT_EQ(m.result, 0);
    EXPECT_EQ(m.message,
              "Error, maximum supported number of share names exceeded, no matching "
              "share name for e:\\projects\\area1\\");
    // This failure hands back the path as given, where the other failed mounts here answer "".
    EXPECT_EQ(m.local_path, AREA1);
    // The candidates start at e:\projects, not at the bare drive.
    std::vector<std::string> expected = {"G: \\\\srv1\\e:\\projects",
                                         "G: \\\\srv1\\e:\\projects\\area1",
                                         "G: \\\\srv1\\e:\\projects\\area1\\"};
    EXPECT_EQ(connect_names(), expected);
}

TEST_F(FilesystemMount, UnreachableRegistryUsesTheCandidates)
{
    node("srv1", false);
    // The second candidate is accepted and uses up the whole path, so the drive's root is the
    // answer.
    network_accept("\\\\srv1\\e:\\projects\\area1", 0);
    Mounted m = mount("srv1", AREA1);
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.local_path, "G:\\");
}

TEST_F(FilesystemMount, InputsBeyondTheLimitsAreRefused)
{
    // One slash, 257 letters and one slash make 259 characters, the longest path taken; the added
    // x makes 260.
    std::string path_259 = "/" + std::string(257, 'p') + "/";
    std::string path_260 = path_259 + "x";
    std::string node_256(256, 'n');
    std::string node_250(250, 'n');

    EXPECT_EQ(mount("", path_259.c_str()).local_path, path_259);

    Mounted m = mount("", path_260.c_str());
    EXPECT_EQ(m.result, 0);
    EXPECT_EQ(m.local_path, "");
    EXPECT_EQ(m.message, "Error Mounting: the path is longer than 259 characters");

    m = mount(node_256.c_str(), "/usr2/");
    EXPECT_EQ(m.result, 0);
    EXPECT_EQ(m.message,
              "Error Mounting RemotePath=/usr2/; the node name is longer than 255 characters");

    m = mount(node_250.c_str(), "/usr2/proj1/");
    EXPECT_EQ(m.result, 0);
    EXPECT_NE(m.message.find("the network name on node"), std::string::npos);
    EXPECT_TRUE(network.connects.empty());
}

TEST_F(FilesystemMount, MessagePointerMayBeNull)
{
    char local_path[MOUNT_TEXT_SIZE];
    // No free letter forces a failure that has a message, so the null pointer is really put to the
    // test.
    network_only_free("");
    EXPECT_EQ(ZYNMOUNT_filesystem_mount("srv1", "/usr2/", local_path, nullptr), 0);
}

}  // namespace
