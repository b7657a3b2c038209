#include "tests/mount/mount_fixture.h"

#include "mount/mount_calls.h"
#include "mount/mount_state.h"
#include "mount/unc_mode.h"
#include "mount/zynmount.h"

namespace {

const char SHARES[] = "SYSTEM\\CurrentControlSet\\Services\\LanmanServer\\Shares";

// Only forgets the entries; no drive is disconnected.
void clear_mounted_drives()
{
    for (MountedDrive &entry : mounted_drives)
        entry = MountedDrive();
}

}  // namespace

void MountTest::SetUp()
{
    ScratchRegistryTest::SetUp();
    network_install();
    clear_mounted_drives();
    unc_mode_state = 0;
}

void MountTest::TearDown()
{
    restore_mount_calls();
    clear_mounted_drives();
    // Undecided rather than off, so that later code in the same process settles the mode itself.
    unc_mode_state = UNC_MODE_UNDECIDED;
    ScratchRegistryTest::TearDown();
}

void MountTest::node(const std::string &name, bool reachable)
{
    std::string key = name;
    // Small letters make SRV1 and srv1 one node. The cast is needed because tolower is undefined
    // for negative char values.
    for (char &c : key)
        c = (char)tolower((unsigned char)c);
    network.nodes[key] = reachable;
    create_key("nodes\\" + key);
}

void MountTest::share(const std::string &node_name, const std::string &share_name,
                      const std::string &directory)
{
    std::string key = SHARES;
    if (!node_name.empty()) {
        // Marks the node reachable, even if an earlier call said otherwise.
        node(node_name);
        std::string lower_name = node_name;
        for (char &c : lower_name)
            c = (char)tolower((unsigned char)c);
        key = "nodes\\" + lower_name + "\\" + key;
    }
    // Each string ends with a zero and one more ends the list, as REG_MULTI_SZ requires. The zeros
    // are added as characters because a literal would be cut at the first one.
    std::string data = std::string("CSCFlags=0") + '\0' + "MaxUses=4294967295" + '\0' +
                       "Path=" + directory + '\0' + "Permissions=0" + '\0' + "Remark=" + '\0' +
                       "Type=0" + '\0' + '\0';
    HKEY handle;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &handle, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(handle, share_name.c_str(), 0, REG_MULTI_SZ, (const BYTE *)data.data(),
                   (DWORD)data.size());
    RegCloseKey(handle);
}

Mounted MountTest::mount(const char *node_name, const char *path)
{
    // The starting values show what the library left unwritten: a test that expects "" proves that
    // it cleared the buffer.
    char local_path[MOUNT_TEXT_SIZE] = "untouched";
    const char *message = nullptr;
    int result = ZYNMOUNT_filesystem_mount(node_name, path, local_path, &message);
    return {result, local_path, message != nullptr ? message : "<none>"};
}

int MountTest::entries_in_use()
{
    int count = 0;
    for (const MountedDrive &entry : mounted_drives)
        count += entry.in_use != 0;
    return count;
}

std::vector<std::string> MountTest::connect_names()
{
    std::vector<std::string> names;
    for (const ConnectCall &call : network.connects)
        names.push_back(call.local_name + " " + call.remote_name);
    return names;
}

std::string system_text(DWORD code)
{
    char *text = nullptr;
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, code,
                       MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&text, 0, nullptr) == 0)
        return "";
    // Copied before the system's buffer is freed. Any line end in the text is kept, as the
    // expected messages contain it unchanged.
    std::string result = text;
    LocalFree(text);
    return result;
}
