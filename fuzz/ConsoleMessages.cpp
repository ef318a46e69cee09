// Console messages as the engine receives them from the host's console link, from a console
// with every right and from a view-only one: whatever they hold, nothing is written outside
// the component's folder and no settings-store handle stays open.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/host/MessageStream.h"
#include "fuzz/FuzzSupport.h"
#include "outside/host/ConsolePeer.h"
#include "outside/host/FakeHost.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/LoggingFake.h"
#include "outside/host/PermissionsFake.h"
#include "outside/host/SettingsStoreFake.h"
#include "outside/host/TemporaryFolder.h"
#include "outside/host/UdbFake.h"
#include "platform/TextConversion.h"
#include "protocol/ConsoleMessageCode.h"

namespace {

namespace fs = std::filesystem;
using qnd::fuzz::Check;

// Every file below the folder with its content, but for the component's own folder and where
// the protection key is configured to live.
std::map<std::string, std::string> FilesOutside(const fs::path& folder,
                                                std::initializer_list<fs::path> allowed) {
    std::map<std::string, std::string> files;
    for (auto entry = fs::recursive_directory_iterator(folder);
         entry != fs::recursive_directory_iterator(); ++entry) {
        if (std::find(allowed.begin(), allowed.end(), entry->path()) != allowed.end()) {
            entry.disable_recursion_pending();
        } else if (entry->is_regular_file() || entry->is_symlink()) {
            std::ifstream in(entry->path(), std::ios::binary);
            files[entry->path().string()] = {std::istreambuf_iterator<char>(in), {}};
        }
    }
    return files;
}

// The component loaded from a scratch folder as the host loads it, with two consoles linked;
// the host stops when it is destroyed, before the fakes go.
struct LinkedComponent {
    LinkedComponent() {
        ::setenv("QND_PROTECTION_KEY_FILE", (root / "keys/protection.key").c_str(), 1);
        fs::create_directories(module());
        std::ofstream(root / "outside.html") << "<p>outside</p>";
        std::ofstream(module() / "BlockPage.html") << "<p>default</p>";
        std::ofstream(module() / "Virus.html") << "<p>virus</p>";
        fs::copy_file(QND_ENGINE_LIBRARY, module() / "QndEng.so");
        Check(host.Load((module() / "QndEng.so").string()) == 0, "the component loads");
        for (qnd::FakeInterface* fake : Fakes()) {
            host.Offer(*fake);
        }
        admin = Connect(50, {0, 1, 2});
        viewer = Connect(60, {0});
    }
    ~LinkedComponent() { host.Stop(); }

    // So that a long run keeps its memory flat; no peer waits for what it was sent.
    void ClearRecords() {
        host.Log().Clear();
        for (qnd::FakeInterface* fake : Fakes()) {
            fake->ClearRecords();
        }
    }
    std::vector<qnd::FakeInterface*> Fakes() {
        return {&logging, &store, &communications, &permissions, &udb};
    }

    fs::path module() const { return root / "module"; }
    std::map<std::string, std::string> Outside() const {
        return FilesOutside(root, {module(), root / "keys"});
    }
    std::set<fs::path> Pages() const {
        std::set<fs::path> pages;
        for (const auto& entry : fs::directory_iterator(module())) {
            if (entry.path().extension() == ".html") {
                pages.insert(entry.path());
            }
        }
        return pages;
    }
    // Pages that a message saved go again through the component, so that the folder and the
    // page list hold only what one input left.
    void DeletePagesSavedSince(const std::set<fs::path>& before) {
        for (const fs::path& page : Pages()) {
            if (before.contains(page)) {
                continue;
            }
            qnd::MessageStream message;
            message.SetMessageCode(qnd::kMessageDeleteBlockPage);
            message.WriteWideString(qnd::Utf8ToWide(page.filename().string()));
            admin->Send(message);
            Check(!fs::exists(page), "a saved page can be deleted again");
        }
    }

    std::unique_ptr<qnd::ConsolePeer> Connect(qnd::ConnectionId connection,
                                              std::initializer_list<uint32_t> rights) {
        const qnd::UserHandle user = udb.AddUser(u"console user", u"S-1-5-21-7");
        for (uint32_t right : rights) {
            permissions.Grant(user, right);
        }
        auto peer = std::make_unique<qnd::ConsolePeer>(host, communications, connection);
        Check(peer->Connect(user), "the console connects");
        return peer;
    }

    // First, so that it goes last.
    qnd::TemporaryFolder folder{"qnd-fuzz-"};
    const fs::path root = folder.Path();
    qnd::FakeHost host;
    qnd::LoggingFake logging;
    qnd::SettingsStoreFake store;
    qnd::HostCommunicationsFake communications;
    qnd::PermissionsFake permissions;
    qnd::UdbFake udb;
    std::unique_ptr<qnd::ConsolePeer> admin;
    std::unique_ptr<qnd::ConsolePeer> viewer;
};

constexpr uint16_t kCodes[] = {
    qnd::kMessageStateRequest, qnd::kMessageUpdateNow,     qnd::kMessageStatisticsRequest,
    qnd::kMessageSettings,     qnd::kMessageSaveBlockPage, qnd::kMessageDeleteBlockPage,
    qnd::kMessageDatabaseInfo,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Destroyed at exit before the libraries the host loaded, so that every thread has ended.
    static LinkedComponent component;
    static const auto outside = component.Outside();

    qnd::fuzz::FuzzInput input(data, size);
    const uint8_t choice = input.Byte();
    qnd::ConsolePeer& peer = choice & 0x80 ? *component.viewer : *component.admin;
    qnd::MessageStream message;
    message.SetMessageCode(kCodes[(choice & 0x7F) % std::size(kCodes)]);
    const std::string_view values = input.Rest();
    message.WriteRaw(values.data(), static_cast<uint32_t>(values.size()));
    const std::set<fs::path> pages = component.Pages();
    peer.Send(message);

    Check(component.store.OpenHandles() == 0, "no settings-store handle stays open");
    Check(component.Outside() == outside, "nothing is written outside the component's folder");
    component.DeletePagesSavedSince(pages);
    component.ClearRecords();
    return 0;
}
