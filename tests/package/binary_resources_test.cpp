// What Explorer, the file properties and Event Viewer show of the shipped
// binaries: the application icon first, every icon's images its own, the
// maker in the version resources, the events' texts as written, and the
// headers' flags that administrators' tools look for. The binaries are read
// as data files, never run.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/event_log.h"
#include "common/resource_ids.h"

namespace {

#pragma pack(push, 2)
// Laid out as the resource is stored, 14 bytes per entry. Without the packing of 2 the compiler
// would pad it to 16, and every entry after the first would be read from the wrong place.
struct IconGroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bits;
    DWORD bytes;
    // Number of the icon resource that holds this image. The same number in two groups means that
    // they share it.
    WORD image_id;
};
// Six bytes, with the entries following directly after them.
struct IconGroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

BOOL CALLBACK collect_name(HMODULE, LPCSTR, LPSTR name, LONG_PTR context)
{
    // A resource may be named by a number or by text. Only numbers fit into the list, so named
    // ones are left out.
    if (IS_INTRESOURCE(name))
        ((std::vector<WORD> *)context)->push_back((WORD)(ULONG_PTR)name);
    // TRUE keeps the enumeration going; FALSE would end it at the first icon.
    return TRUE;
}

std::vector<WORD> image_ids(HMODULE module, WORD group)
{
    std::vector<WORD> ids;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(group), (LPCSTR)RT_GROUP_ICON);
    // Nothing has to be unlocked or freed here: the data belongs to the module and stays readable
    // until that is released. A missing group leads to an empty list, which the caller reports.
    const BYTE *data = found ? (const BYTE *)LockResource(LoadResource(module, found)) : nullptr;
    if (data == nullptr)
        return ids;
    const IconGroupHeader *header = (const IconGroupHeader *)data;
    const IconGroupEntry *entries = (const IconGroupEntry *)(data + sizeof *header);
    for (WORD i = 0; i < header->count; i++)
        ids.push_back(entries[i].image_id);
    return ids;
}

std::string version_value(const char *file, const char *name)
{
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(file, &ignored);
    std::vector<BYTE> block(size);
    // Failures come back as readable text in brackets, so a failed comparison tells a missing
    // resource from a missing value.
    if (size == 0 || !GetFileVersionInfoA(file, 0, size, block.data()))
        return "(no version resource)";
    // Looks in one language block only; a value stored under another language isn't found.
    std::string path = std::string("\\StringFileInfo\\040904b0\\") + name;
    char *value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), path.c_str(), (void **)&value, &length) || length == 0)
        return "(no value)";
    // The pointer leads into the local block, so the text has to be copied into the returned
    // string before the block goes.
    return value;
}

TEST(ShippedBinaries, ApplicationIconComesFirstAndNoIconSharesAnImage)
{
    HMODULE module = LoadLibraryExA(TRELLIS_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << TRELLIS_EXE;
    std::vector<WORD> groups;
    // Collected in the order of enumeration, which the check of the first icon relies on.
    EnumResourceNamesA(module, (LPCSTR)RT_GROUP_ICON, collect_name, (LONG_PTR)&groups);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front(), IDI_TRELLIS) << "the icon Explorer shows";
    // Compared as sets, so the order doesn't matter here, but one icon too many or too few fails.
    EXPECT_EQ(std::set<WORD>(groups.begin(), groups.end()),
              (std::set<WORD>{IDI_TRELLIS, IDI_TICK, IDI_PLEASE_WAIT}));

    std::set<WORD> images;
    for (WORD group : groups) {
        SCOPED_TRACE(group);
        std::vector<WORD> ids = image_ids(module, group);
        EXPECT_FALSE(ids.empty());
        for (WORD id : ids) {
            // Inserting reports false when the number is there already, whether from another icon
            // or from the same one.
            EXPECT_TRUE(images.insert(id).second) << "image " << id << " of two icons";
            EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(id), (LPCSTR)RT_ICON), nullptr);
        }
    }
    FreeLibrary(module);
}

TEST(ShippedBinaries, VersionResourcesNameTheMaker)
{
    for (const char *file : {TRELLIS_EXE, ZYNMOUNT_DLL}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(version_value(file, "CompanyName"), "Quorvantis");
        EXPECT_NE(version_value(file, "LegalCopyright").find("Quorvantis"), std::string::npos);
        EXPECT_EQ(version_value(file, "ProductVersion"), TRELLIS_VERSION);
    }
}

// Event Viewer formats an event's one string through trellis.exe's message
// table: every id shows the run's lines as they are, with nothing added.
TEST(ShippedBinaries, EveryEventShowsItsLinesAsWritten)
{
    HMODULE module = LoadLibraryExA(TRELLIS_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // Tabs, a line break and a percent sign are the characters that formatting might change. The
    // text goes in as an argument, and arguments aren't searched for inserts, so "100%" has to
    // come out whole.
    const wchar_t lines[] = L"product\tqueue\tresult\tdetail\r\nZY_Clash\tZYreport\tcreated 100%";
    for (RunEventKind kind : {EVENT_RUN_DONE, EVENT_RUN_NOT_DONE, EVENT_RUN_FAILED, EVENT_PASS_DONE,
                              EVENT_PASS_NOT_DONE}) {
        SCOPED_TRACE(kind);
        // With the argument array flag the function expects an array of pointer-sized values
        // instead of a real va_list, which is why the call below casts it.
        DWORD_PTR arguments[] = {(DWORD_PTR)lines};
        wchar_t text[256] = L"";
        DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY,
                                      module, kind, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                      text, 256, (va_list *)arguments);
        // The length leaves out the terminator. Equality shows that the message table adds
        // nothing, not even a line break at the end.
        EXPECT_EQ(length, wcslen(lines));
        EXPECT_STREQ(text, lines);
    }
    FreeLibrary(module);
}

// The flags of the PE optional header of a 32-bit image file.
::testing::AssertionResult dll_characteristics(const char *file, WORD *flags)
{
    std::ifstream stream(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    IMAGE_DOS_HEADER dos;
    IMAGE_NT_HEADERS32 nt;
    if (bytes.size() < sizeof dos)
        return ::testing::AssertionFailure() << file << " cannot be read";
    memcpy(&dos, bytes.data(), sizeof dos);
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || (size_t)dos.e_lfanew + sizeof nt > bytes.size())
        return ::testing::AssertionFailure() << file << " has no PE header";
    memcpy(&nt, bytes.data() + dos.e_lfanew, sizeof nt);
    if (nt.Signature != IMAGE_NT_SIGNATURE ||
        nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        return ::testing::AssertionFailure() << file << " is no 32-bit PE image";
    *flags = nt.OptionalHeader.DllCharacteristics;
    return ::testing::AssertionSuccess();
}

// Both placed anywhere and never executing data; the program also aware of
// Terminal Services, so that a session host runs it without the
// compatibility shims for programs that are not.
TEST(ShippedBinaries, HeadersCarryTheFlagsAdministratorsLookFor)
{
    const WORD protections =
        IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE | IMAGE_DLLCHARACTERISTICS_NX_COMPAT;
    WORD flags = 0;
    ASSERT_TRUE(dll_characteristics(TRELLIS_EXE, &flags));
    EXPECT_EQ(flags & protections, protections) << std::hex << flags;
    EXPECT_TRUE(flags & IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE) << std::hex << flags;
    ASSERT_TRUE(dll_characteristics(ZYNMOUNT_DLL, &flags));
    EXPECT_EQ(flags & protections, protections) << std::hex << flags;
}

}  // namespace
