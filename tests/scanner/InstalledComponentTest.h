// The component copied into a folder of its own with the stand-in engine and updater in its Bin
// folder, loaded through the stand-in host with the fakes that the engine start and the updates
// use, and one console connected to it. Every message the component sends is recorded by the
// communications fake.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "framework/host/MessageStream.h"
#include "outside/engine/StandInEngine.h"
#include "outside/host/DataConsumerFake.h"
#include "outside/host/InstalledFolder.h"
#include "outside/host/LoggingFake.h"
#include "outside/host/NotificationFake.h"
#include "outside/host/SchedulerFake.h"
#include "outside/host/SettingsStoreFake.h"
#include "outside/updater/StandInUpdater.h"
#include "platform/TextConversion.h"
#include "tests/scanner/ConsoleLinkTest.h"
#include "tests/scanner/EngineHostTest.h"
#include "tests/support/WaitUntil.h"

namespace qnd::test {

namespace fs = std::filesystem;

inline constexpr ConnectionId kConsole = 7;

// Whether the library at the path is loaded in this process.
inline bool IsLoaded(const std::filesystem::path& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr) {
        dlclose(library);  // drops only the reference taken here
    }
    return library != nullptr;
}

class InstalledComponentTest : public ConsoleLinkTest {
  protected:
    struct Layout {
        bool updater = true;
        bool bases = false;
    };

    void SetUp() override { WriteStandInBases(SourceFolder(), 4321); }

    void TearDown() override {
        if (started_) {
            host.Stop();
        }
        for (void* library : standIns_) {
            dlclose(library);
        }
    }

    // Lays the folder out, loads the component and connects the console; the stand-ins are
    // opened here too so that a test can script them before the start uses them.
    void Install(const Layout& layout) {
        folder_.Install(
            {kEngineLibrary, QND_STANDIN_ENGINE,
             layout.updater ? std::optional<fs::path>(QND_STANDIN_UPDATER) : std::nullopt});
        if (layout.bases) {
            folder_.WriteBases(1234);
        }
        OpenStandIn(EnginePath());
        if (layout.updater) {
            OpenStandIn(UpdaterPath());
            Updater<decltype(&StandInUpdater_SetSourceFolder)>("StandInUpdater_SetSourceFolder")(
                SourceFolder().c_str());
        }
        ASSERT_EQ(host.Load(ComponentPath()), 0u);
        host.Offer(store);
        host.Offer(logging);
        host.Offer(scheduler);
        host.Offer(statistics);
        host.Offer(notification);
        OfferLinkInterfaces();
        AddConsole(kConsole, {0, 1, 2});
        ASSERT_EQ(request(kConsole, kConsoleId), 1);
    }

    void Start() {
        started_ = true;
        host.Start();
    }

    // Installed with valid bases, the interfaces offered, started, and the counters numbered.
    void StartWith(std::initializer_list<FakeInterface*> interfaces) {
        Install({.updater = true, .bases = true});
        for (FakeInterface* offered : interfaces) {
            host.Offer(*offered);
        }
        Start();
        statistics.AssignCounterIds(100);
    }

    // Lets go of the stand-ins this test opened, so that only the component holds them.
    void CloseStandIns() {
        for (void* library : standIns_) {
            dlclose(library);
        }
        standIns_.clear();
    }

    template <typename Function>
    Function Engine(const char* name) {
        return Export<Function>(standIns_.at(0), name);
    }
    template <typename Function>
    Function Updater(const char* name) {
        return Export<Function>(standIns_.at(1), name);
    }

    // The messages sent to the console so far, in order.
    std::vector<MessageStream> Messages() const {
        std::vector<MessageStream> messages;
        for (const HostCommunicationsFake::SendCall& send : communications.Sends()) {
            if (send.connection == kConsole) {
                messages.emplace_back(send.bytes.data(), static_cast<uint32_t>(send.bytes.size()));
            }
        }
        return messages;
    }
    std::vector<uint16_t> MessageCodes() const {
        std::vector<uint16_t> codes;
        for (const MessageStream& message : Messages()) {
            codes.push_back(message.GetMessageCode());
        }
        return codes;
    }
    size_t CountOf(uint16_t code) const { return std::ranges::count(MessageCodes(), code); }
    // Waits until that many messages with the code have been sent.
    bool WaitForMessages(uint16_t code, size_t count = 1) const {
        return WaitUntil([&] { return CountOf(code) >= count; });
    }
    // The last message with the code, read past its header.
    MessageStream Last(uint16_t code) const {
        MessageStream found;
        for (const MessageStream& message : Messages()) {
            if (message.GetMessageCode() == code) {
                found = message;
            }
        }
        return found;
    }

    // The stand-in engine's last scan call, and the scans it is running.
    StandInEngineScanCall LastScan() {
        StandInEngineScanCall call{};
        Engine<decltype(&StandInEngine_GetLastScan)>("StandInEngine_GetLastScan")(&call);
        return call;
    }
    uint32_t ScansInFlight() {
        return Engine<decltype(&StandInEngine_ScansInFlight)>("StandInEngine_ScansInFlight")();
    }

    bool Logged(uint32_t level, const std::u16string& message) const {
        for (const LoggingFake::Line& line : logging.Lines()) {
            if (line.level == level && line.message == message) {
                return true;
            }
        }
        return false;
    }

    size_t HostCalls(const std::string& entry) { return host.Log().Count(entry); }

    fs::path ComponentPath() const { return folder_.Component(); }
    fs::path EnginePath() const { return folder_.Engine(); }
    fs::path UpdaterPath() const { return folder_.Updater(); }
    fs::path BasesFolder() const { return folder_.BasesFolder(); }
    fs::path SourceFolder() const { return folder_.Root() / "Source"; }
    std::u16string Native(const fs::path& path) const { return path.u16string(); }
    // A message file in the "Mail" folder beside the component; its path.
    std::u16string MessageFile(const std::string& name, const std::string& content) const {
        const fs::path file = folder_.Root() / "Mail" / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return Native(file);
    }

    SettingsStoreFake store;
    LoggingFake logging;
    SchedulerFake scheduler;
    DataConsumerFake statistics;
    NotificationFake notification;

  private:
    void OpenStandIn(const fs::path& path) {
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        standIns_.push_back(library);
    }

    template <typename Function>
    static Function Export(void* library, const char* name) {
        auto function = reinterpret_cast<Function>(dlsym(library, name));
        EXPECT_NE(function, nullptr) << name;
        return function;
    }

    InstalledFolder folder_{"qnd-installed-"};
    std::vector<void*> standIns_;
    bool started_ = false;
};

}  // namespace qnd::test
