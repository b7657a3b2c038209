/*
 * Creates a key under HKEY_CURRENT_USER and maps HKEY_LOCAL_MACHINE onto it, so that the helpers
 * can use ordinary HKLM paths. They reach the scratch key only through that mapping, and so belong
 * between SetUp and TearDown.
 */
#include "tests/support/scratch_registry.h"

#include <cstdio>

namespace {

const char SCRATCH_ROOT[] = "Software\\trellis-tests";

HKEY open_for_write(const std::string &key)
{
    HKEY handle = nullptr;
    LONG status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &handle, nullptr);
    EXPECT_EQ(status, ERROR_SUCCESS) << "creating " << key;
    return handle;
}

}  // namespace

void ScratchRegistryTest::SetUp()
{
    static int counter = 0;
    char name[128];
    // Process id and counter keep the names apart: the second test of process 4120 gets
    // Software\trellis-tests\4120-2.
    snprintf(name, sizeof name, "%s\\%lu-%d", SCRATCH_ROOT, GetCurrentProcessId(), ++counter);
    scratch_path_ = name;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, name, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &scratch_, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_LOCAL_MACHINE, scratch_), ERROR_SUCCESS);
}

void ScratchRegistryTest::TearDown()
{
    // The mapping is lifted before its key is closed and deleted, so HKLM never stands on a key
    // that is gone. This also runs after a failed SetUp, when scratch_ may still be null.
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    if (scratch_ != nullptr)
        RegCloseKey(scratch_);
    RegDeleteTreeA(HKEY_CURRENT_USER, scratch_path_.c_str());
}

void ScratchRegistryTest::set_string(const std::string &key, const std::string &name,
                                     const std::string &value)
{
    HKEY handle = open_for_write(key);
    // The size of a REG_SZ value includes the terminating null: "abc" is stored as 4 bytes.
    RegSetValueExA(handle, name.c_str(), 0, REG_SZ, (const BYTE *)value.c_str(),
                   (DWORD)value.size() + 1);
    RegCloseKey(handle);
}

void ScratchRegistryTest::set_dword(const std::string &key, const std::string &name, DWORD value)
{
    HKEY handle = open_for_write(key);
    RegSetValueExA(handle, name.c_str(), 0, REG_DWORD, (const BYTE *)&value, sizeof value);
    RegCloseKey(handle);
}

void ScratchRegistryTest::set_binary(const std::string &key, const std::string &name,
                                     const void *data, DWORD size)
{
    HKEY handle = open_for_write(key);
    RegSetValueExA(handle, name.c_str(), 0, REG_BINARY, (const BYTE *)data, size);
    RegCloseKey(handle);
}

void ScratchRegistryTest::create_key(const std::string &key)
{
    RegCloseKey(open_for_write(key));
}

void ScratchRegistryTest::delete_key(const std::string &key)
{
    // The tree goes first because RegDeleteKeyA refuses a key that still has subkeys. Results are
    // ignored, so deleting a missing key passes quietly.
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str());
}

bool ScratchRegistryTest::key_exists(const std::string &key)
{
    HKEY handle;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &handle) !=
        ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

std::string ScratchRegistryTest::get_string(const std::string &key, const std::string &name)
{
    char buffer[2048];
    DWORD size = sizeof buffer - 1;
    // A value of another type, or one too long for the buffer, gives "" just as a missing one
    // does.
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, buffer,
                     &size) != ERROR_SUCCESS)
        return "";
    return buffer;
}
