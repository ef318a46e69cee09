#include "framework/util/ModuleInfo.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <unistd.h>
#include <filesystem>
#include <thread>

#include "framework/util/OsVersion.h"
#include "framework/util/ThreadName.h"
#include "framework/util/Wow64.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

// The library is linked into this test program, so the program is "this module".
TEST(ModuleInfo, ThisModuleIsTheProgramHoldingTheCode) {
    // The link is resolved to the real path, which is the form the module functions are expected
    // to report.
    const std::string program = std::filesystem::canonical("/proc/self/exe").string();
    EXPECT_NE(GetThisModule(), nullptr);
    EXPECT_EQ(GetThisModulePathA(), program);
    EXPECT_EQ(GetThisModulePathW(), Utf8ToWide(program));
    // The + 1 keeps the final slash, which is part of a module folder.
    const std::string folder = program.substr(0, program.rfind('/') + 1);
    EXPECT_EQ(GetThisModuleFolderStrA(), folder);
    EXPECT_EQ(GetThisModuleFolderStrW(), Utf8ToWide(folder));
    EXPECT_EQ(GetModuleOfAddress(reinterpret_cast<const void*>(&GetThisModule)), GetThisModule());
}

TEST(ModuleInfo, LibrariesOfOtherAddressesAreFound) {
    const ModuleHandle libc = GetModuleOfAddress(reinterpret_cast<const void*>(&::getpid));
    ASSERT_NE(libc, nullptr);
    EXPECT_NE(libc, GetThisModule());
    EXPECT_NE(GetModulePathA(libc).find("libc"), std::string::npos);
}

TEST(ModuleInfo, FolderBufferMustHoldTheTextAndItsZero) {
    const std::u16string folder = GetThisModuleFolderStrW();
    ASSERT_FALSE(folder.empty());
    std::u16string buffer(folder.size() + 1, u'?');
    // The capacity counts the terminating zero. A capacity equal to the text length is one too
    // small and must fail instead of cutting the text.
    EXPECT_FALSE(GetThisModuleFolderW(buffer.data(), folder.size()));
    ASSERT_TRUE(GetThisModuleFolderW(buffer.data(), folder.size() + 1));
    EXPECT_EQ(std::u16string(buffer.c_str()), folder);

    const std::string path = GetThisModulePathA();
    std::string narrow(path.size() + 1, '?');
    EXPECT_FALSE(GetThisModuleFileNameA(narrow.data(), path.size()));
    EXPECT_TRUE(GetThisModuleFileNameA(narrow.data(), path.size() + 1));
    EXPECT_EQ(std::string(narrow.c_str()), path);
}

TEST(ModuleInfo, HandlesThatNameNoModuleFail) {
    int onTheStack = 0;
    // The last entry lies 16 bytes past the real handle. A handle must match exactly, unlike the
    // argument of GetModuleOfAddress, which may be an address inside a module.
    const ModuleHandle notModules[] = {nullptr, &onTheStack,
                                       static_cast<const char*>(GetThisModule()) + 16};
    for (ModuleHandle handle : notModules) {
        char16_t buffer[300];
        EXPECT_FALSE(GetModuleFolderW(handle, buffer, 300));
        EXPECT_TRUE(GetModulePathA(handle).empty());
        EXPECT_TRUE(GetModuleFolderStrW(handle).empty());
    }
}

TEST(ModuleInfo, VersionIsTheProjectVersion) {
    // The nines differ from the expected zeros, so a part that is not written would be noticed.
    uint16_t major = 0, minor = 9, build = 9, revision = 9;
    EXPECT_EQ(GetThisModuleVersion(&major, &minor, &build, &revision), 1);
    EXPECT_EQ(major, 8);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(build, 0);
    EXPECT_EQ(revision, 0);

    VersionInfoRecord record;
    // A field for which the module has no value must keep what the caller put there.
    record.CompanyName = u"kept";
    ASSERT_TRUE(ReadThisModuleVersionInfoW(&record));
    EXPECT_EQ(record.FileVersion, u"8.0.0.0");
    // The expected internal name is the program's file name without its extension.
    EXPECT_EQ(record.InternalName,
              Utf8ToWide(std::filesystem::path(GetThisModulePathA()).stem().string()));
    EXPECT_EQ(record.CompanyName, u"kept");
    EXPECT_FALSE(ReadThisModuleVersionInfoW(nullptr));
    VersionInfoRecordA narrow;
    ASSERT_TRUE(ReadThisModuleVersionInfoA(&narrow));
    EXPECT_EQ(narrow.FileVersion, "8.0.0.0");
}

TEST(OsVersion, ClassifiesByTheTable) {
    struct Case {
        uint32_t platform, major, minor, product;
        int32_t code;
    };
    // On platform 1, minor versions 10 and 89 share a code and 90 starts the next. On platform 2,
    // the product changes the code for 6.0 and 6.1: 6.1 gives 13840 with product 1 and 13872 with
    // product 3. Combinations that the table does not know give -1, even 6.1 when the platform is
    // another one.
    const Case cases[] = {
        {0, 9, 9, 9, 0x1101},
        {1, 4, 0, 0, 0x2101},
        {1, 4, 10, 0, 0x2201},
        {1, 4, 89, 0, 0x2201},
        {1, 4, 90, 0, 0x2301},
        {2, 3, 51, 1, 0x3351},
        {2, 4, 0, 1, 0x3400},
        {2, 5, 0, 1, 13568},
        {2, 5, 1, 1, 13584},
        {2, 5, 2, 3, 13584},
        {2, 6, 0, 1, 0x3600},
        {2, 6, 0, 3, 0x3620},
        {2, 6, 1, 1, 13840},
        {2, 6, 1, 3, 13872},
        {2, 6, 2, 2, 0x3630},
        {2, 10, 0, 1, -1},
        {2, 2, 0, 1, -1},
        {3, 6, 1, 1, -1},
        {kPlatformLinux, 6, 1, 1, -1},
    };
    for (const auto& c : cases) {
        // ClassifyOsVersion takes the minor version before the major one, while the record below
        // lists major first. Swapping the two would still compile.
        EXPECT_EQ(ClassifyOsVersion(c.platform, c.minor, c.major, c.product), c.code)
            << c.platform << " " << c.major << "." << c.minor << " " << c.product;
        EXPECT_EQ(ClassifyOsVersionInfo({c.platform, c.major, c.minor, c.product}), c.code);
    }
}

TEST(OsVersion, RunningSystemIsReadButHasNoWindowsCode) {
    OsVersionRecord record;
    ASSERT_TRUE(QueryOsVersion(record));
    // The major version goes into the high byte and the minor one into the low byte, so 6.1 would
    // be 0x0601.
    EXPECT_EQ(GetOsVersionWord(), static_cast<int32_t>((record.majorVersion & 0xFF) << 8 |
                                                       (record.minorVersion & 0xFF)));
    EXPECT_EQ(GetOsVersionCode(), -1);
    EXPECT_EQ(IsRunningUnderWow64(), 0);
    void* old = &record;
    // Disabling receives the address of old and reverting takes its value, so the calls go in this
    // order.
    EXPECT_EQ(DisableWow64Redirection(&old), 1);
    EXPECT_EQ(RevertWow64Redirection(old), 1);
}

TEST(ThreadName, BelongsToTheThreadThatSetIt) {
    std::u16string seenByOther = u"unset";
    std::string systemName;
    std::thread worker([&] {
        EXPECT_TRUE(GetCurrentThreadName().empty());
        SetCurrentThreadName(u"File Downloader Thread");
        EXPECT_EQ(GetCurrentThreadName(), u"File Downloader Thread");
        // Linux limits a thread name to 16 bytes with its zero, so the system keeps the first 15
        // characters, "File Downloader", while GetCurrentThreadName returns the full text.
        char name[16] = {};
        ::pthread_getname_np(::pthread_self(), name, sizeof name);
        systemName = name;
        ClearCurrentThreadName();
        EXPECT_TRUE(GetCurrentThreadName().empty());
    });
    // This thread may run before, during or after the worker's naming. The result must be empty
    // each time, since the name belongs to one thread.
    std::thread other([&] { seenByOther = GetCurrentThreadName(); });
    worker.join();
    other.join();
    // Both strings are written by the threads and may be read only after the joins.
    EXPECT_EQ(systemName, "File Downloader");
    EXPECT_TRUE(seenByOther.empty());
    EXPECT_TRUE(GetCurrentThreadName().empty());
}

}  // namespace
}  // namespace qnd
