/*
 * Checks the plugin object as it stands before any engine is loaded: default configuration and
 * settings, the paths derived from its module folder, the HTML page listing, the scan slots and
 * log forwarding. Most tests build their own FreshPlugin and read it directly. The logging test
 * also creates a FakeHost and binds a fake logging table before it logs.
 */
#include <gtest/gtest.h>

#include <string>

#include "outside/host/LoggingFake.h"
#include "platform/TextConversion.h"
#include "tests/scanner/FreshPlugin.h"
#include "tests/support/ScratchFolder.h"

namespace qnd::test {
namespace {

TEST(ScanPluginCore, FreshObjectHasTheDefaults) {
    FreshPlugin plugin;
    const EngineConfiguration& configuration = plugin.Configuration();
    EXPECT_EQ(configuration.ScanEngines, 1u);
    EXPECT_EQ(configuration.ScanThreads, 10u);
    EXPECT_FALSE(configuration.RestrictScanQueueLength);
    EXPECT_EQ(configuration.ScanQueueLength, 128u);
    EXPECT_EQ(configuration.HttpBufferHighWaterKB, 20u);
    EXPECT_EQ(configuration.HttpBufferHighWaterBytes(), 20u * 1024);
    EXPECT_EQ(plugin.Update().StatusText, u"Ready");
    EXPECT_FALSE(plugin.Update().Running);
    EXPECT_TRUE(plugin.Settings().Mail.ScanSMTPProtocol);
    EXPECT_TRUE(plugin.Settings().Mail.ScanSMTPQueue);
    EXPECT_TRUE(plugin.Settings().Mail.ScanPOP3Protocol);
    EXPECT_EQ(plugin.Settings().ResultActions.Entries.size(), 6u);
    EXPECT_EQ(plugin.Databases().SignatureCount, 0u);
    EXPECT_FALSE(plugin.IsEngineLoaded());
}

TEST(ScanPluginCore, FoldersLieBelowTheModuleFolder) {
    FreshPlugin plugin;
    const std::u16string& folder = plugin.ModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.ends_with(u"/") || folder.ends_with(u"\\"));
    const EngineConfiguration& configuration = plugin.Configuration();
    EXPECT_EQ(configuration.BasePath, folder + u"Bin");
    EXPECT_EQ(configuration.UpdatePath, folder + u"Bin");
    EXPECT_EQ(configuration.DBPath, folder + u"Bases");
    EXPECT_EQ(configuration.TempDBPath, folder + u"Bases\\Temp");
    EXPECT_EQ(plugin.Settings().Http.BlockPages.Folder, folder);
    EXPECT_FALSE(plugin.HasBin64Folder());
}

TEST(ScanPluginCore, HighWaterMarkInBytesDoesNotWrap) {
    EngineConfiguration configuration;
    configuration.HttpBufferHighWaterKB = 0xFFFFFFFF;
    // The ull suffix makes the expected product 64 bits wide: 4294967295 * 1024 is 4398046510080.
    // A product kept in 32 bits would come out as 4294966272 and fail here.
    EXPECT_EQ(configuration.HttpBufferHighWaterBytes(), 0xFFFFFFFFull * 1024);
}

TEST(ScanPluginCore, BlockPageScanListsOnlyRealHtmlFiles) {
    ScratchFolder scratch;
    scratch.Write("Page.html", "<p>blocked</p>");
    scratch.Write("Other.htm", "<p>not listed</p>");
    // The file below it makes Folder.html a directory, so its name passes an extension check
    // although it is no page.
    scratch.Write("Folder.html/inner.txt", "");
    BlockPageList list;
    // This name has no file in the folder. It must still be in the list afterwards, because the
    // scan adds to the pages and does not replace them.
    list.Pages.Insert(u"Kept.html");
    const std::u16string folder = Utf8ToWide(scratch.Path().string() + "/");
    ScanPlugin::ScanBlockPageFolder(folder, list);
    EXPECT_EQ(list.Folder, folder);
    EXPECT_EQ(list.Pages.Entries(), (PersistedStringSet::EntrySet{u"Kept.html", u"Page.html"}));
}

TEST(ScanPluginCore, BlockPageScanOfAMissingFolderListsNothing) {
    BlockPageList list;
    ScanPlugin::ScanBlockPageFolder(u"/no/such/folder/", list);
    EXPECT_EQ(list.Folder, u"/no/such/folder/");
    EXPECT_TRUE(list.Pages.Entries().empty());
}

TEST(ScanPluginCore, NoScanIsActiveWhileTheEngineIsNotReady) {
    FreshPlugin plugin;
    EXPECT_FALSE(plugin.IsHttpScanActive());
    EXPECT_FALSE(plugin.IsSmtpScanActive());
    EXPECT_FALSE(plugin.IsQueueScanActive());
    EXPECT_FALSE(plugin.IsPop3ScanActive());
}

TEST(ScanPluginCore, UnrestrictedScanSlotsNeverBlock) {
    FreshPlugin plugin;
    for (int scan = 0; scan < 1000; ++scan) {
        // No slot is given back inside the loop. The count is far above the default 10 threads and
        // queue length of 128, so a wait that counted slots would hang here.
        plugin.WaitScanSlot();
    }
    plugin.ReleaseScanSlot();
}

TEST(ScanPluginCore, LogLinesGoThroughTheLogSourceWithTheirLevel) {
    FakeHost host;
    LoggingFake logging;
    BindFake(logging, Logging::Bind);
    FreshPlugin plugin;
    plugin.Log(kLogWarning, u"%d scans of %s", 3, u"HTTP");
    // Asserted and not merely expected, since the next statement reads element 0.
    ASSERT_EQ(logging.Lines().size(), 1u);
    const LoggingFake::Line line = logging.Lines()[0];
    EXPECT_EQ(line.entry, "WriteContext");
    EXPECT_EQ(line.source, 0u);
    EXPECT_EQ(line.level, kLogWarning);
    EXPECT_EQ(line.flag, 0u);
    EXPECT_EQ(line.message, u"3 scans of HTTP");
    EXPECT_EQ(line.category, u"");
}

}  // namespace
}  // namespace qnd::test
