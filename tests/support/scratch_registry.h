// Each test gets an HKEY_LOCAL_MACHINE of its own: a scratch key under
// HKEY_CURRENT_USER that RegOverridePredefKey puts in HKLM's place for the
// whole process, removed again when the test ends. Tests in different
// programs can therefore run side by side.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

class ScratchRegistryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes under the scratch HKLM, creating the key as needed.
    static void set_string(const std::string &key, const std::string &name,
                           const std::string &value);
    static void set_dword(const std::string &key, const std::string &name, DWORD value);
    static void set_binary(const std::string &key, const std::string &name, const void *data,
                           DWORD size);
    static void create_key(const std::string &key);
    static void delete_key(const std::string &key);
    static bool key_exists(const std::string &key);
    // "" when the value is missing.
    static std::string get_string(const std::string &key, const std::string &name);

private:
    std::string scratch_path_;
    HKEY scratch_ = nullptr;
};
