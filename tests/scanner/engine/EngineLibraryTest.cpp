/*
 * Exercises the process-wide engine binding through its static calls: loading by folder, counting
 * users, per-slot binding, and the gate that shuts out new calls. Two helpers compare the whole
 * binding with its empty and its fully bound state between steps. That state is shared by the
 * tests in the process, so a test has to balance its successful loads with unloads, or the next
 * one starts with a bound library and a wrong count. Load and Unload answer 1 or 0, while calls
 * into the engine answer an export result.
 */
#include "scanner/engine/EngineLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "interfaces/engine/EngineInterface.h"
#include "outside/engine/StandInEngine.h"
#include "tests/support/StandInFixture.h"
#include "tests/support/WaitUntil.h"

namespace qnd {
namespace {

// Checks the empty state twice, by the slot table and by real calls, so a slot that is marked
// empty but still holds a pointer would show. A refused call must also leave its output alone,
// which is why scanId has to stay 0.
void ExpectAllSlotsEmpty() {
    for (size_t slot = 0; slot < EngineLibrary::kSlotCount; ++slot) {
        EXPECT_FALSE(EngineLibrary::IsSlotBound(slot)) << EngineLibrary::SlotName(slot);
    }
    uint32_t high = 0, low = 0, scanId = 0;
    int32_t result = 0;
    EngineBasesInfo info{};
    EXPECT_EQ(EngineLibrary::Initialize(u"/", 5, 1, 1, nullptr), kExportNotImplemented);
    EXPECT_EQ(EngineLibrary::Initialized(), kExportNotImplemented);
    EXPECT_EQ(EngineLibrary::Shutdown(), kExportNotImplemented);
    EXPECT_EQ(EngineLibrary::GetVersion(&high, &low), kExportNotImplemented);
    EXPECT_EQ(EngineLibrary::GetBasesInfo(&info), kExportNotImplemented);
    EXPECT_EQ(EngineLibrary::ScanFile(u"/x", 0x63, nullptr, &scanId, nullptr),
              kExportNotImplemented);
    EXPECT_EQ(EngineLibrary::ScanMemory("x", 1, 0x63, nullptr, &scanId, nullptr),
              kExportNotImplemented);
    EXPECT_EQ(EngineLibrary::CancelScan(1), kExportNotImplemented);
    EXPECT_EQ(scanId, 0u);
    EXPECT_EQ(result, 0);
}

// GetVersion stands for a real call through a bound slot, because it succeeds straight after a
// load, without Initialize.
void ExpectAllSlotsBound() {
    for (size_t slot = 0; slot < EngineLibrary::kSlotCount; ++slot) {
        EXPECT_TRUE(EngineLibrary::IsSlotBound(slot)) << EngineLibrary::SlotName(slot);
    }
    uint32_t high = 0, low = 0;
    EXPECT_EQ(EngineLibrary::GetVersion(&high, &low), kExportSucceeded);
}

const std::string kEngineFile = kEngineFolder + "/qnde8.so";

TEST(EngineLibrary, SlotsFollowTheExportNumbersWithoutNineTenAndSixtySeven) {
    // The pairs sit on both sides of each jump in the numbering: slot 7 is 08 and slot 8 is 11,
    // slot 63 is 66 and slot 64 is 68, slot 67 is 71 and slot 68 is 200. An offset that is wrong
    // in one stretch therefore fails here.
    const std::vector<std::pair<size_t, std::string>> expected = {
        {0, "qndef01"},  {7, "qndef08"},  {8, "qndef11"},   {49, "qndef52"}, {63, "qndef66"},
        {64, "qndef68"}, {67, "qndef71"}, {68, "qndef200"}, {75, "qndef207"}};
    for (const auto& [slot, name] : expected) {
        EXPECT_EQ(EngineLibrary::SlotName(slot), name);
    }
    // The set drops duplicates, so a size equal to kSlotCount proves that no two slots share a
    // name.
    std::set<std::string> names;
    for (size_t slot = 0; slot < EngineLibrary::kSlotCount; ++slot) {
        names.emplace(EngineLibrary::SlotName(slot));
    }
    EXPECT_EQ(names.size(), EngineLibrary::kSlotCount);
    for (const char* missing : {"qndef09", "qndef10", "qndef67"}) {
        EXPECT_FALSE(names.contains(missing)) << missing;
    }
}

TEST(EngineLibrary, EverySlotAnswersNotImplementedBeforeALoad) {
    ExpectAllSlotsEmpty();
}

TEST(EngineLibrary, LoadsTheStandInByFullPathWithOrWithoutATrailingSeparator) {
    for (const std::u16string& folder :
         {Wide(kEngineFolder), Wide(kEngineFolder + "/"), Wide(kEngineFolder) + u"\\"}) {
        ASSERT_EQ(EngineLibrary::Load(folder.c_str()), 1u);
        ExpectAllSlotsBound();
        EXPECT_TRUE(IsLoaded(kEngineFile));
        ASSERT_EQ(EngineLibrary::Unload(), 1u);
        ExpectAllSlotsEmpty();
    }
}

TEST(EngineLibrary, CountsItsUsersAndFreesTheLibraryWithTheLast) {
    const std::u16string folder = Wide(kEngineFolder);
    ASSERT_EQ(EngineLibrary::Load(folder.c_str()), 1u);
    // This folder does not exist, yet the load succeeds: while a library is bound, a further load
    // just raises the count.
    ASSERT_EQ(EngineLibrary::Load(u"/ignored/while/loaded"), 1u);
    EXPECT_EQ(EngineLibrary::LoadCount(), 2u);
    // Takes the count from 2 to 1, so the slots must still be bound afterwards.
    EXPECT_EQ(EngineLibrary::Unload(), 1u);
    ExpectAllSlotsBound();
    EXPECT_EQ(EngineLibrary::Unload(), 1u);
    EXPECT_EQ(EngineLibrary::LoadCount(), 0u);
    ExpectAllSlotsEmpty();
    EXPECT_FALSE(IsLoaded(kEngineFile));
    // An unload without a matching load is refused, so the count cannot fall below zero.
    EXPECT_EQ(EngineLibrary::Unload(), 0u);
}

TEST(EngineLibrary, AnEngineLackingOneExportIsNotBoundAtAll) {
    const std::u16string folder = Wide(kIncompleteEngineFolder);
    EXPECT_EQ(EngineLibrary::Load(folder.c_str()), 0u);
    EXPECT_EQ(EngineLibrary::LoadCount(), 0u);
    ExpectAllSlotsEmpty();
    // No user was counted for the refused load, so no later Unload could free the library; Load
    // has to let go of it itself.
    EXPECT_FALSE(IsLoaded(kIncompleteEngineFolder + "/qnde8.so"));
}

TEST(EngineLibrary, RefusesFoldersItCannotLoadFromByFullPath) {
    struct Case {
        std::u16string folder;
        // 0 means that errno must be set, without fixing to which code.
        int error;
    };
    const std::vector<Case> cases = {
        {u"", EINVAL},
        {u"Bin", EINVAL},
        {u"relative/Bin", EINVAL},
        {Wide(kEngineFolder) + u"/no-such-folder", 0},
    };
    for (const Case& c : cases) {
        // A successful call need not clear errno, so a value left by the previous case could
        // satisfy the checks below.
        errno = 0;
        EXPECT_EQ(EngineLibrary::Load(c.folder.c_str()), 0u) << WideToUtf8(c.folder);
        if (c.error != 0) {
            EXPECT_EQ(errno, c.error) << WideToUtf8(c.folder);
        } else {
            EXPECT_NE(errno, 0) << WideToUtf8(c.folder);
        }
        EXPECT_EQ(EngineLibrary::LoadCount(), 0u);
        ExpectAllSlotsEmpty();
    }
}

// A folder of exactly the given length (without a trailing separator) holding the stand-in.
std::string FolderOfLength(const std::string& base, size_t length) {
    std::string folder = base;
    while (folder.size() < length) {
        // Takes one place for the slash and keeps a name to 100 characters, well under the usual
        // limit of 255. From a base of 20 to a length of 250 it adds 1+100, 1+100 and 1+27
        // characters.
        const size_t part = std::min<size_t>(100, length - folder.size() - 1);
        folder += '/';
        folder.append(std::max<size_t>(part, 1), 'd');
    }
    // With a single character missing, the loop still adds "/d" and ends one too long. Cutting
    // back then leaves a trailing slash, which becomes a letter so that the length counts no
    // separator. The base must be shorter than the wanted length.
    folder.resize(length);
    if (folder.back() == '/') {
        folder.back() = 'e';
    }
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(kEngineFolder + "/qnde8.so", folder + "/qnde8.so");
    return folder;
}

TEST(EngineLibrary, TheWholePathMustFitTwoHundredAndSixtyCharacters) {
    ScratchFolder temporary;
    const std::string fits = FolderOfLength(temporary / "a", 250);  // + "/qnde8.so" = 259
    const std::string tooLong = FolderOfLength(temporary / "b", 251);
    ASSERT_EQ(EngineLibrary::Load(Wide(fits).c_str()), 1u);
    EXPECT_EQ(EngineLibrary::Unload(), 1u);
    errno = 0;
    // 251 + 9 = 260 is refused where 259 was accepted, which leaves one of the 260 places for the
    // terminating zero.
    EXPECT_EQ(EngineLibrary::Load(Wide(tooLong).c_str()), 0u);
    EXPECT_EQ(errno, ENAMETOOLONG);
    // With its separator the same folder is 252 characters and still does not fit.
    EXPECT_EQ(EngineLibrary::Load(Wide(tooLong + "/").c_str()), 0u);
    const std::string fitsWithSeparator = fits + "/";
    // This folder string has 251 characters, as many as the refused one, but its separator is not
    // doubled: 251 + 8 = 259. The limit is on the whole path.
    ASSERT_EQ(EngineLibrary::Load(Wide(fitsWithSeparator).c_str()), 1u);
    EXPECT_EQ(EngineLibrary::Unload(), 1u);
}

TEST(EngineLibrary, WithoutAFolderLoadsFromTheExecutablesFolder) {
    // /proc/self/exe is a symbolic link, so it is resolved to get the real folder, where a
    // qnde8.so must lie beside the test binary.
    const std::filesystem::path executable = std::filesystem::canonical("/proc/self/exe");
    ASSERT_EQ(EngineLibrary::Load(nullptr), 1u);
    EXPECT_TRUE(IsLoaded((executable.parent_path() / "qnde8.so").string()));
    EXPECT_FALSE(IsLoaded(kEngineFile));
    EXPECT_EQ(EngineLibrary::Unload(), 1u);
}

TEST(EngineLibrary, TheAnsiFormConvertsTheFolderFromTheAnsiCodePage) {
    ScratchFolder temporary;
    const std::string folder = temporary / "caf\xC3\xA9";  // "café" in UTF-8
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(kEngineFolder + "/qnde8.so", folder + "/qnde8.so");
    // The single byte E9 does not match the two bytes C3 A9 on disk, so the load can succeed only
    // if the name is converted.
    const std::string ansiFolder = temporary / "caf\xE9";
    ASSERT_EQ(EngineLibrary::LoadA(ansiFolder.c_str()), 1u);
    ExpectAllSlotsBound();
    EXPECT_EQ(EngineLibrary::Unload(), 1u);
    EXPECT_EQ(EngineLibrary::LoadA(""), 0u);
}

uint32_t QND_HOSTCALL IgnoreEvent(uint32_t, EngineEventParameter, EngineEventParameter,
                                  EngineEventParameter, EngineEventParameter, EngineEventParameter,
                                  EngineEventParameter, void*) {
    return 0;
}

TEST(EngineLibrary, AClosedGateRefusesNewCallsAndTheLibraryStaysWhileACallIsInside) {
    ScratchFolder bases;
    WriteWholeFile(bases.Path() / "StandInBases.txt", StandInBasesText(1));
    ScratchFolder files;
    const std::filesystem::path slow = files.Path() / "slow.eml";
    WriteWholeFile(slow, "QND-STANDIN-DELAY:60000;");
    ASSERT_EQ(EngineLibrary::Load(Wide(kEngineFolder).c_str()), 1u);
    ASSERT_EQ(EngineLibrary::Initialize(Wide(bases.Path().string()).c_str(), 5, 1, 1, IgnoreEvent),
              kExportSucceeded);
    std::promise<void> entered;
    std::future<ExportResult> scan = std::async(std::launch::async, [&] {
        int32_t result = -1;
        const std::u16string path = Wide(slow.string());
        entered.set_value();
        return EngineLibrary::ScanFile(path.c_str(), 0x63, nullptr, nullptr, &result);
    });
    ASSERT_EQ(entered.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // The scan is inside once the engine has counted it.
    const auto scansInFlight = QND_ENGINE_CONTROL(StandInEngine_ScansInFlight);
    // The promise shows just that the thread has started; the gate must not close before the scan
    // is in the engine, or the scan itself would be refused.
    test::WaitUntil([&] { return scansInFlight() != 0; }, test::kWaitLimit,
                    test::WaitClock::duration::zero());
    ASSERT_EQ(scansInFlight(), 1u);
    EngineLibrary::CloseCalls();
    uint32_t high = 0, low = 0;
    EXPECT_EQ(EngineLibrary::GetVersion(&high, &low), kExportNotImplemented);
    // The refused GetVersion is not counted; the 1 is the scan.
    EXPECT_EQ(EngineLibrary::CallsInFlight(), 1u);
    // Unmapping the library now would pull the code away from under the scanning thread, so the
    // unload is refused and the library stays.
    EXPECT_EQ(EngineLibrary::Unload(), 0u);
    EXPECT_TRUE(IsLoaded(kEngineFile));
    // The shutdown passes the closed gate and ends the scan inside.
    EXPECT_EQ(EngineLibrary::Shutdown(), kExportSucceeded);
    EXPECT_EQ(scan.get(), kExportSucceeded);
    // Once the calls have drained, the same Unload that was refused above goes through.
    EXPECT_TRUE(EngineLibrary::WaitForCalls(std::chrono::seconds(20)));
    EXPECT_EQ(EngineLibrary::Unload(), 1u);
    EXPECT_FALSE(IsLoaded(kEngineFile));
}

}  // namespace
}  // namespace qnd
