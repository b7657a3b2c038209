/*
 * Stands in for the Windows network, drive and message box calls, with one global record as its
 * whole state. Tests fill in the answers, the replacement functions read them, note each request
 * and update connections and drive letters as a real connect or disconnect would. Installing
 * resets the record and then points the table of replaceable calls at these functions, so it has
 * to come before a test describes its network. Node and network names are looked up in lower case.
 */
#include "tests/mount/network_double.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "mount/mount_calls.h"

NetworkDouble network;

namespace {

HANDLE const ENUMERATION = (HANDLE)(ULONG_PTR)0x4e4554;
// Position in the list of connections, shared by all enumerations because they have the same
// handle. Opening one sets it back to zero, so two can't run side by side.
size_t enum_cursor;

// The parameter is an unsigned char because tolower is undefined for negative values, which a
// plain char above 127 may have.
std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return (char)tolower(c); });
    return text;
}

// Bit number of a drive in the mask, so "g:" and "G:\" both give 6. Text without a letter and a
// colon gives -1, which callers must test before shifting.
int letter_bit(const std::string &drive)
{
    if (drive.size() < 2 || drive[1] != ':')
        return -1;
    char letter = (char)toupper((unsigned char)drive[0]);
    return (letter >= 'A' && letter <= 'Z') ? letter - 'A' : -1;
}

LONG WINAPI double_reg_connect_registry(LPCSTR machine, HKEY key, PHKEY result)
{
    // Noted before anything is decided, so failed requests show up too. A null machine is noted as
    // an empty string and goes on to the real registry call.
    network.registry_connects.push_back(machine != nullptr ? machine : "");
    if (machine == nullptr)
        return RegConnectRegistryA(nullptr, key, result);
    std::string node = machine;
    // Names may come with or without the leading backslashes: "\\SRV1" and "srv1" both lead to the
    // node "srv1".
    if (node.compare(0, 2, "\\\\") == 0)
        node = node.substr(2);
    auto found = network.nodes.find(lower(node));
    if (found == network.nodes.end() || !found->second)
        return ERROR_BAD_NETPATH;
    // Creates the node's key when it doesn't exist yet, so a reachable node without shares opens
    // as an empty key instead of failing. The caller owns the key returned.
    return RegCreateKeyExA(HKEY_LOCAL_MACHINE, ("nodes\\" + lower(node)).c_str(), 0, nullptr, 0,
                           KEY_ALL_ACCESS, nullptr, result, nullptr);
}

DWORD WINAPI double_open_enum(DWORD scope, DWORD type, DWORD usage, LPNETRESOURCEA container,
                              LPHANDLE enumeration)
{
    // Answers only the one kind of enumeration expected; a caller asking for another scope, type
    // or usage gets an error instead of the list.
    if (scope != RESOURCE_CONNECTED || type != RESOURCETYPE_DISK ||
        usage != RESOURCEUSAGE_CONNECTABLE || container != nullptr)
        return ERROR_INVALID_PARAMETER;
    enum_cursor = 0;
    // Goes up here and down on closing, so anything but zero at the end means that an enumeration
    // was left open.
    network.open_enumerations++;
    *enumeration = ENUMERATION;
    return NO_ERROR;
}

DWORD WINAPI double_enum_resource(HANDLE enumeration, LPDWORD count, LPVOID buffer,
                                  LPDWORD buffer_size)
{
    if (enumeration != ENUMERATION)
        return ERROR_INVALID_HANDLE;
    if (enum_cursor >= network.connections.size())
        return ERROR_NO_MORE_ITEMS;
    // The smallest of the batch size, the number asked for and what is left. With a batch of 2,
    // three connections come as 2, then 1, and the next fetch reports the end.
    size_t take =
        std::min<size_t>({network.enum_batch, *count, network.connections.size() - enum_cursor});
    NETRESOURCEA *entries = (NETRESOURCEA *)buffer;
    // The entries come first in the caller's buffer and their strings follow. The name pointers
    // lead into that same buffer, so they are good only as long as it is.
    char *strings = (char *)buffer + take * sizeof(NETRESOURCEA);
    char *end = (char *)buffer + *buffer_size;
    for (size_t i = 0; i < take; i++) {
        const Connection &c = network.connections[enum_cursor + i];
        NETRESOURCEA entry = {};
        entry.dwScope = RESOURCE_CONNECTED;
        entry.dwType = RESOURCETYPE_DISK;
        for (const std::string *text : {&c.local_name, &c.remote_name}) {
            // Returns before the cursor or the count has changed, so a repeated call with a larger
            // buffer gets the same entries again.
            if (strings + text->size() + 1 > end)
                return ERROR_MORE_DATA;
            memcpy(strings, text->c_str(), text->size() + 1);
            // A connection without a drive has a null local name, not an empty one, and callers
            // have to cope with that.
            if (text == &c.local_name)
                entry.lpLocalName = c.local_name.empty() ? nullptr : strings;
            else
                entry.lpRemoteName = strings;
            strings += text->size() + 1;
        }
        entries[i] = entry;
    }
    enum_cursor += take;
    *count = (DWORD)take;
    return NO_ERROR;
}

DWORD WINAPI double_close_enum(HANDLE enumeration)
{
    if (enumeration != ENUMERATION)
        return ERROR_INVALID_HANDLE;
    network.open_enumerations--;
    return NO_ERROR;
}

DWORD WINAPI double_add_connection2(LPNETRESOURCEA resource, LPCSTR password, LPCSTR user,
                                    DWORD flags)
{
    // Null pointers are told apart from text here: names become empty strings, while for provider,
    // password and user only their presence is kept. The call is noted even if it is refused
    // below.
    ConnectCall call = {resource->lpLocalName ? resource->lpLocalName : "",
                        resource->lpRemoteName ? resource->lpRemoteName : "",
                        resource->dwType,
                        resource->lpProvider != nullptr,
                        password != nullptr,
                        user != nullptr,
                        flags};
    network.connects.push_back(call);
    for (const Connection &c : network.connections) {
        // A drive letter can hold one connection. Connections without a drive are passed over,
        // since any number of them may exist.
        if (!c.local_name.empty() && lower(c.local_name) == lower(call.local_name)) {
            SetLastError(ERROR_ALREADY_ASSIGNED);
            return ERROR_ALREADY_ASSIGNED;
        }
    }
    auto found = network.answers.find(lower(call.remote_name));
    // A network name that no test has registered fails as unknown, so a wrongly built name can't
    // connect by accident.
    NetworkAnswer answer =
        found != network.answers.end() ? found->second : NetworkAnswer{ERROR_BAD_NET_NAME, "", ""};
    // Success changes what later calls see. Connecting G: sets bit 6, turning a mask of 0x3f into
    // 0x7f, and marks the drive as remote, so the next search for a free letter passes it by.
    if (answer.status == NO_ERROR) {
        network.connections.push_back({call.local_name, call.remote_name});
        int bit = letter_bit(call.local_name);
        if (bit >= 0) {
            network.drive_mask |= 1u << bit;
            network.drive_types[(char)('A' + bit)] = DRIVE_REMOTE;
        }
    }
    // Kept for the call that fetches the provider's text, which normally follows this status.
    if (answer.status == ERROR_EXTENDED_ERROR)
        network.last_extended = answer;
    SetLastError(answer.status);
    return answer.status;
}

DWORD WINAPI double_cancel_connection2(LPCSTR name, DWORD flags, BOOL force)
{
    network.cancels.push_back({name, flags, force});
    DWORD status = NO_ERROR;
    // Answers are taken from the front, one per call, and an empty queue means success: {2401, 0}
    // fails once and then succeeds. The name is looked up as spelt, so "g:" doesn't find answers
    // stored for "G:".
    auto found = network.cancel_answers.find(name);
    if (found != network.cancel_answers.end() && !found->second.empty()) {
        status = found->second.front();
        found->second.pop_front();
    }
    // Only a successful call removes the connection and frees the letter; after a failure both
    // stay as they were.
    if (status == NO_ERROR) {
        auto &list = network.connections;
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [&](const Connection &c) { return lower(c.local_name) == lower(name); }),
            list.end());
        int bit = letter_bit(name);
        if (bit >= 0) {
            network.drive_mask &= ~(1u << bit);
            network.drive_types.erase((char)('A' + bit));
        }
    }
    SetLastError(status);
    return status;
}

// Hands out the texts of the last extended error and sets the error number to 0, whatever status
// was stored. Texts too long for the buffers are cut.
DWORD WINAPI double_get_last_error(LPDWORD error, LPSTR error_text, DWORD error_size,
                                   LPSTR provider, DWORD provider_size)
{
    *error = 0;
    snprintf(error_text, error_size, "%s", network.last_extended.provider_text.c_str());
    snprintf(provider, provider_size, "%s", network.last_extended.provider.c_str());
    return NO_ERROR;
}

BOOL WINAPI double_get_computer_name(LPSTR name, LPDWORD size)
{
    // The size passed in counts the terminator, and the size handed back doesn't: "WKS1" needs 5
    // and reports 4.
    if (!network.machine_readable || network.machine.size() + 1 > *size)
        return FALSE;
    memcpy(name, network.machine.c_str(), network.machine.size() + 1);
    *size = (DWORD)network.machine.size();
    return TRUE;
}

DWORD WINAPI double_get_logical_drives()
{
    return network.drive_mask;
}

UINT WINAPI double_get_drive_type(LPCSTR root)
{
    int bit = letter_bit(root);
    if (bit < 0)
        return DRIVE_UNKNOWN;
    // An explicit type comes before the mask. Without one, a letter in use counts as a fixed disk
    // and a free one as having no root.
    auto found = network.drive_types.find((char)('A' + bit));
    if (found != network.drive_types.end())
        return found->second;
    return (network.drive_mask >> bit) & 1 ? DRIVE_FIXED : DRIVE_NO_ROOT_DIR;
}

void WINAPI double_sleep(DWORD milliseconds)
{
    network.sleeps.push_back(milliseconds);
}

int WINAPI double_message_box(HWND owner, LPCSTR text, LPCSTR caption, UINT flags)
{
    // A missing caption becomes "(null)", so a test can tell it from an empty one. The answer
    // comes at once, without anyone having to press a button.
    network.boxes.push_back({owner, caption ? caption : "(null)", text ? text : "", flags});
    return IDOK;
}

// Only notes the number. Really closing the low descriptors would take away the test program's own
// output.
int double_close_descriptor(int descriptor)
{
    network.closed_descriptors.push_back(descriptor);
    return 0;
}

}  // namespace

void network_install()
{
    // Value initialisation clears the whole record, so nothing from an earlier test remains; the
    // lines after it set just the values that differ from zero or empty.
    network = NetworkDouble();
    network.machine_readable = true;
    network.machine = "WKS1";
    network.enum_batch = 2;
    network.drive_mask = 0x3f;
    network.open_enumerations = 0;
    mount_calls.reg_connect_registry = double_reg_connect_registry;
    mount_calls.wnet_open_enum = double_open_enum;
    mount_calls.wnet_enum_resource = double_enum_resource;
    mount_calls.wnet_close_enum = double_close_enum;
    mount_calls.wnet_add_connection2 = double_add_connection2;
    mount_calls.wnet_cancel_connection2 = double_cancel_connection2;
    mount_calls.wnet_get_last_error = double_get_last_error;
    mount_calls.get_computer_name = double_get_computer_name;
    mount_calls.get_logical_drives = double_get_logical_drives;
    mount_calls.get_drive_type = double_get_drive_type;
    mount_calls.sleep = double_sleep;
    mount_calls.message_box = double_message_box;
    mount_calls.close_descriptor = double_close_descriptor;
}

// Changes the mask only. A type recorded for the letter stays and still decides what the drive
// type call answers.
void network_drive_in_use(char letter, bool in_use)
{
    DWORD bit = 1u << (toupper((unsigned char)letter) - 'A');
    network.drive_mask = in_use ? network.drive_mask | bit : network.drive_mask & ~bit;
}

void network_only_free(const std::string &letters)
{
    // Sets 26 bits, A: to Z:, and then clears the listed ones; "K" clears bit 10.
    network.drive_mask = (1u << 26) - 1;
    for (char letter : letters)
        network_drive_in_use(letter, false);
}

void network_accept(const std::string &remote_name, DWORD status, const std::string &provider_text,
                    const std::string &provider)
{
    // Stored in lower case to match the lookup when connecting. A second call for the same name
    // replaces the first answer.
    network.answers[lower(remote_name)] = {status, provider_text, provider};
}
