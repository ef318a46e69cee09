/*
 * Checks how the console's control panel entry comes into being and what its callbacks answer.
 * Most tests bind a fake tree, set the rights in the model and have the entry created, then read
 * the recorded items byte by byte at the offsets the host would use. Others call the callbacks in
 * the view record directly, or deliver an engine status message to the model. The tree and the
 * panel are shared by the whole module, so a test binds its tree before anything can add to it,
 * and the panel is released after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "console/ConsoleEntry.h"
#include "console/ConsolePanel.h"
#include "console/ConsoleStateModel.h"
#include "console/ControlPanelEntry.h"
#include "console/PanelNotificationRecords.h"
#include "console/StatusPanelWnd.h"
#include "framework/host/ConsoleConnections.h"
#include "framework/host/HostCommunications.h"
#include "outside/host/HostCommunicationsFake.h"
#include "platform/ui/WindowVisibility.h"
#include "tests/console/ConsoleTreeFake.h"
#include "tests/console/EngineMessages.h"

namespace qnd::test {
namespace {

// The module's panel, which its slot keeps alive; null while there is none.
StatusPanelWnd* FindStatusPanel() {
    // This guard ends when the function returns, so the pointer given back outlives it. The tests
    // use that pointer only before TearDown releases the panel.
    const PanelCall call;
    return StatusPanelOf(call);
}

using O = ItemOffsets;

class ControlPanelEntryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        HostCommunications::Bind(OfferedInterfaceRecord::For(communications).Data());
        // The same connection id is used when the status message is delivered to the model below.
        AddConsoleConnection(9);
    }
    void TearDown() override { ReleasePanel(); }

    // Sets only the first of the three rights and leaves the others at 1, so 0 withholds the panel
    // right alone. The write lock is released before the entry is created.
    void GrantPanel(uint32_t right) {
        {
            const WriteLockGuard lock(model.Lock());
            model.State().Rights = {right, 1, 1};
        }
        CreateControlPanelEntry(model);
    }

    static void ExpectItem(const AddedItem& item, uint32_t kind, const std::u16string& caption,
                           const std::u16string& description, bool module, uint32_t icon,
                           uint32_t extra, const void* view, const void* owner,
                           const std::u16string& identifier) {
        // These bytes were saved before the fake wrote its handle, so the handle field at offset 4
        // must still be zero here.
        const unsigned char* r = item.record.data();
        EXPECT_EQ(At<uint32_t>(r, 0), O::kSize);
        EXPECT_EQ(At<uintptr_t>(r, 4), 0u);
        EXPECT_EQ(At<uint32_t>(r, 4 + P), 0u);
        EXPECT_EQ(At<uint32_t>(r, O::kKind), kind);
        EXPECT_EQ(At<uint32_t>(r, O::kKind + 4), 0u);
        EXPECT_EQ(item.caption, caption);
        EXPECT_EQ(item.description, description);
        EXPECT_EQ(At<const void*>(r, O::kModule), module ? &ConsoleModule() : nullptr);
        EXPECT_EQ(At<uint32_t>(r, O::kIcon), icon);
        EXPECT_EQ(At<uint32_t>(r, O::kExtra), extra);
        EXPECT_EQ(At<const void*>(r, O::kView), view);
        EXPECT_EQ(At<const void*>(r, O::kOwner), owner);
        EXPECT_EQ(item.identifier, identifier);
        // The last four bytes of the record: with P at 8 they start at 80 and end at its size, 84.
        EXPECT_EQ(At<uint32_t>(r, O::kIdentifier + P), 0u);
    }

    HostCommunicationsFake communications;
    ConsoleStateModel model;
};

// Both calls use the same model and tree, so the refused first attempt must not block the second.
// The three items are the help folder, the help page and the entry.
TEST_F(ControlPanelEntryTest, WithoutThePanelRightNothingIsMadeUntilItIsGranted) {
    BindConsoleTree({u"{ControlPanel}", u"{ControlPanelHelp}", u"HELP"});
    GrantPanel(0);
    EXPECT_EQ(FindStatusPanel(), nullptr);
    EXPECT_TRUE(ConsoleTree::Current().added.empty());
    GrantPanel(1);
    EXPECT_NE(FindStatusPanel(), nullptr);
    EXPECT_EQ(ConsoleTree::Current().added.size(), 3u);
}

TEST_F(ControlPanelEntryTest, EntryAndHelpPageCarryTheirRecordValues) {
    BindConsoleTree({u"{ControlPanel}", u"{ControlPanelHelp}", u"HELP"});
    GrantPanel(1);
    GrantPanel(1);  // a second full state changes nothing
    const ConsoleTree& tree = ConsoleTree::Current();
    ASSERT_EQ(tree.added.size(), 3u);
    // The help page and the panel entry must both point at this one record, while the folder has
    // no view.
    const void* view = &PanelViewRecord();
    const AddedItem& folder = tree.added[0];
    EXPECT_EQ(folder.parent, tree.nodes.at(u"{ControlPanelHelp}"));
    EXPECT_EQ(folder.key, u"QuendalAV");
    ExpectItem(folder, 1, u"", u"", false, 0, 0, nullptr, nullptr, u"");
    const AddedItem& page = tree.added[1];
    // Holds only if the console read back the handle written into the folder's record and passed
    // it on as the parent. With these three nodes the folder gets 0x1004 and the page 0x1005.
    EXPECT_EQ(page.parent, folder.handle);
    EXPECT_EQ(page.key, u"Main");
    ExpectItem(page, 64, u"", u"", false, 0, 128, view, nullptr, u"");
    const AddedItem& entry = tree.added[2];
    EXPECT_EQ(entry.parent, tree.nodes.at(u"{ControlPanel}"));
    EXPECT_EQ(entry.key, u"QuendalAV");
    // The owner is the panel itself, the value that the window and help callbacks later compare
    // requests against.
    ExpectItem(entry, 4, u"Quendal AntiVirus", u"Configure Quendal AntiVirus for Halvorn", true,
               9000, 0, view, FindStatusPanel(), u"{QndGUI}");
}

TEST_F(ControlPanelEntryTest, ViewRecordHoldsTheCallbacksAtTheirOffsets) {
    const void* record = &PanelViewRecord();
    EXPECT_EQ(At<uint32_t>(record, 0), 0x404 + 5 * P + 12);
    // The braces make the first value a size_t like the others; a plain int among them would leave
    // the list without a single type. With P at 8 the callbacks are at 0x404, 0x410, 0x41C, 0x424
    // and 0x42C.
    for (const size_t callback :
         {size_t{0x404}, 0x408 + P, 0x40C + 2 * P, 0x40C + 3 * P, 0x40C + 4 * P}) {
        EXPECT_NE(At<uintptr_t>(record, callback), 0u) << callback;
    }
    // Four-byte fields lie between the first three callbacks, at 0x40C and 0x418 when P is 8, and
    // must be zero.
    EXPECT_EQ(At<uint32_t>(record, 0x404 + P), 0u);
    EXPECT_EQ(At<uint32_t>(record, 0x408 + 2 * P), 0u);
    // An empty tree is enough, because the panel is made even when there is nowhere to add its
    // entry.
    BindConsoleTree({});
    GrantPanel(1);
    const void* task = &FindStatusPanel()->TaskRecord();
    // The task record has the same size and layout as the view record but fills only the second of
    // the three callbacks checked here.
    EXPECT_EQ(At<uint32_t>(task, 0), At<uint32_t>(record, 0));
    EXPECT_EQ(At<uintptr_t>(task, 0x404), 0u);
    EXPECT_NE(At<uintptr_t>(task, 0x408 + P), 0u);
    EXPECT_EQ(At<uintptr_t>(task, 0x40C + 2 * P), 0u);
}

// The help folder and help page are skipped together, and the single item left is the entry.
TEST_F(ControlPanelEntryTest, WithoutTheHelpNodeTheEntryIsStillAdded) {
    BindConsoleTree({u"{ControlPanel}"});
    GrantPanel(1);
    ASSERT_EQ(ConsoleTree::Current().added.size(), 1u);
    EXPECT_EQ(ConsoleTree::Current().added[0].identifier, u"{QndGUI}");
}

// The help node is present, yet no help item is added either: without the control panel node the
// tree stays empty.
TEST_F(ControlPanelEntryTest, WithoutTheControlPanelThePanelExistsAlone) {
    BindConsoleTree({u"{ControlPanelHelp}"});
    GrantPanel(1);
    EXPECT_NE(FindStatusPanel(), nullptr);
    EXPECT_TRUE(ConsoleTree::Current().added.empty());
}

// Needs neither a tree nor a panel. Another page name or a null path gives null rather than an
// empty page.
TEST_F(ControlPanelEntryTest, ContentCallbackGivesTheHelpPageForItsPathInAnyCase) {
    const ConsoleViewRecord& view = PanelViewRecord();
    char16_t* page = view.content(u"help\\navigationtree\\controlpanel\\quendalav\\main");
    ASSERT_NE(page, nullptr);
    EXPECT_NE(std::u16string(page).find(u"Quendal AntiVirus"), std::u16string::npos);
    // The text belongs to the caller until it is handed back through the record's own callback, so
    // it is read before this.
    view.freeContent(page);
    EXPECT_EQ(view.content(u"HELP\\NAVIGATIONTREE\\ControlPanel\\QuendalAV\\Other"), nullptr);
    EXPECT_EQ(view.content(nullptr), nullptr);
}

TEST_F(ControlPanelEntryTest, WindowAndHelpCallbacksServeOnlyThePanel) {
    BindConsoleTree({u"{ControlPanel}"});
    GrantPanel(1);
    StatusPanelWnd* panel = FindStatusPanel();
    const ConsoleViewRecord& view = PanelViewRecord();
    ConsoleViewRequest request{};
    request.owner = nullptr;
    request.rectangle[2] = 640;
    request.rectangle[3] = 480;
    // A request without the panel as owner is refused before any window is made, which the next
    // check confirms.
    EXPECT_EQ(view.createWindow(&request), nullptr);
    EXPECT_FALSE(panel->IsCreated());
    request.owner = panel;
    void* const window = view.createWindow(&request);
    EXPECT_NE(window, nullptr);
    EXPECT_EQ(window, reinterpret_cast<void*>(PanelWindow()));
    EXPECT_EQ(panel->ClientSize().width, 640);

    PanelNotificationRecord shown{};
    shown.kind = kPanelShown;
    EXPECT_EQ(view.notification(&shown), 0u);
    shown.owner = panel;
    // The answer is 0 with or without the owner, so these two checks do not tell the cases apart.
    EXPECT_EQ(view.notification(&shown), 0u);

    PanelHelpRecord help{0, nullptr};
    EXPECT_EQ(view.help(&help), 0u);
    help.owner = panel;
    EXPECT_EQ(view.help(&help), 1u);
    // Exactly one topic is recorded, so the refused call before it showed nothing.
    EXPECT_EQ(ConsoleTree::Current().helpTopics,
              (std::vector<std::u16string>{u"PELLMARK_QND/qnd_panel.htm"}));
}

TEST_F(ControlPanelEntryTest, EngineStatusCreatesThePanelOrRefreshesAVisibleOne) {
    BindConsoleTree({u"{ControlPanel}", u"TASKLIST"});
    {
        const WriteLockGuard lock(model.Lock());
        model.State().Rights = {1, 0, 1};
    }
    MessageStream status = Message(103);
    for (int flag = 0; flag < 3; ++flag) {
        status.WriteByte(1);
    }
    const auto deliver = [&] {
        // Each delivery gets its own stream over the same bytes, so what the handler reads from
        // one does not affect the next.
        MessageStream copy(status.Data(), status.TotalLength());
        model.HandleEngineMessage(9, copy);
    };
    deliver();
    StatusPanelWnd* panel = FindStatusPanel();
    ASSERT_NE(panel, nullptr);
    // One item only, since this tree has no help node.
    EXPECT_EQ(ConsoleTree::Current().added.size(), 1u);

    // Created but hidden: nothing; shown: it hears it is shown and adds its tasks.
    const int32_t rectangle[4] = {0, 0, 300, 200};
    ASSERT_TRUE(panel->Create(0, rectangle));
    deliver();
    EXPECT_EQ(ConsoleTree::Current().added.size(), 1u);
    ShowWindow(PanelWindow(), true);
    deliver();
    // The entry plus two tasks, the update task last.
    EXPECT_EQ(ConsoleTree::Current().added.size(), 3u);
    EXPECT_EQ(ConsoleTree::Current().added.back().identifier, u"{QuendalAVUpdate}");
    // The later deliveries kept the first panel instead of replacing it.
    EXPECT_EQ(FindStatusPanel(), panel);
}

}  // namespace
}  // namespace qnd::test
