// What the settings sheet's tests offer in the host's place: help, the data-list chooser, the
// message box, remote files and the host's extension pages, each answering from a script the
// test sets and keeping the calls it got; and the console link, whose sends are kept.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/ConsoleInterfaceDispatch.h"
#include "console/ConsoleStateModel.h"
#include "framework/host/ConsoleConnections.h"
#include "framework/host/HostCommunications.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "platform/ui/DialogMessageBox.h"
#include "protocol/ConsoleMessageCode.h"

namespace qnd::test {

// The entries below are plain function pointers with no argument for a fixture, so they reach
// their script through the one instance that Get returns. It outlives a single test, which is why
// SetUp assigns a fresh one.
struct ScriptedHost {
    std::vector<std::pair<std::u16string, std::u16string>> helpTopics;
    // Each chooser call: the buffer size it was given; answers are taken in order.
    std::vector<uint32_t> chooserSizes;
    // The name is copied only when result is nonzero and the name fits; sizeBack goes back to the
    // caller in either case. A buffer that is too small can thus be scripted as one answer with a
    // larger sizeBack and a second one for the retry.
    struct ChooserAnswer {
        uint32_t result;
        std::u16string name;
        uint32_t sizeBack;
    };
    std::vector<ChooserAnswer> chooserAnswers;
    uint32_t messageBoxAnswer = 6;
    std::vector<std::u16string> messageBoxTexts;
    std::map<std::u16string, std::string> files;
    std::vector<std::u16string> openedPaths;
    // Successful opens raise it and closes lower it, so zero at the end of a test means the two
    // balance; a failed open leaves it alone.
    int openFiles = 0;
    uint8_t permissionsAnswer = 0;
    uint32_t loggingAnswer = 0;
    std::vector<std::u16string> attachedObjects;

    static ScriptedHost& Get() {
        static ScriptedHost host;
        return host;
    }
};

namespace host_entries {

inline uint32_t ShowTopic(const char16_t* set, const char16_t* topic) {
    ScriptedHost::Get().helpTopics.emplace_back(set, topic);
    return 1;
}

// Takes the front answer of the script. With no answer left it returns 0 and leaves the name and
// size as they were, though the call is still recorded.
inline uint32_t ChooseList(const char16_t*, char16_t* name, uint32_t* size) {
    ScriptedHost& host = ScriptedHost::Get();
    host.chooserSizes.push_back(*size);
    if (host.chooserAnswers.empty()) {
        return 0;
    }
    // Held by value, because the erase that follows would leave a reference to the front element
    // dangling.
    const ScriptedHost::ChooserAnswer answer = host.chooserAnswers.front();
    host.chooserAnswers.erase(host.chooserAnswers.begin());
    // The size counts characters with the terminator, so a five-letter name needs a size of at
    // least 6; with 5 the buffer stays untouched.
    if (answer.result != 0 && answer.name.size() < *size) {
        std::char_traits<char16_t>::copy(name, answer.name.c_str(), answer.name.size() + 1);
    }
    *size = answer.sizeBack;
    return answer.result;
}

inline uint32_t MessageBox(const char16_t*, const char16_t*, const char16_t* message,
                           const char16_t*, const char16_t*, uint32_t, uint32_t) {
    ScriptedHost::Get().messageBoxTexts.emplace_back(message);
    return ScriptedHost::Get().messageBoxAnswer;
}

// Handles are 100 plus the index of the opened path.
inline uintptr_t Open(const char16_t* path, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t*,
                      uint32_t*) {
    ScriptedHost& host = ScriptedHost::Get();
    // Recorded before the lookup, so a path that is not in files uses up an index too: after one
    // failed open, the next handle is 100 + 2 - 1 = 101.
    host.openedPaths.emplace_back(path);
    if (!host.files.contains(path)) {
        return static_cast<uintptr_t>(-1);
    }
    ++host.openFiles;
    return 100 + host.openedPaths.size() - 1;
}

// Goes back from the handle to the path and from there to the bytes: handle 101 is openedPaths[1].
// A handle that was not given out throws from at, as does one below 100, which wraps to a huge
// index.
inline const std::string& FileOf(uintptr_t handle) {
    ScriptedHost& host = ScriptedHost::Get();
    return host.files.at(host.openedPaths.at(handle - 100));
}

inline uint32_t Close(uintptr_t, uint32_t*, uint32_t*) {
    --ScriptedHost::Get().openFiles;
    return 1;
}

inline uint32_t GetSize(uintptr_t handle, uint32_t*, uint32_t*, uint32_t*) {
    return static_cast<uint32_t>(FileOf(handle).size());
}

// No position is kept, so each call copies from the first byte: a count of 4 on a ten-byte file
// yields bytes 0 to 3, and a count of 20 yields all ten.
inline uint32_t Read(uintptr_t handle, void* buffer, uint32_t count, uint32_t* read, uint32_t*,
                     uint32_t*) {
    const std::string& bytes = FileOf(handle);
    *read = std::min<uint32_t>(count, static_cast<uint32_t>(bytes.size()));
    std::copy_n(bytes.data(), *read, static_cast<char*>(buffer));
    return 1;
}

inline uint8_t AttachPermissions(const void*, const char16_t* object) {
    ScriptedHost::Get().attachedObjects.emplace_back(object);
    return ScriptedHost::Get().permissionsAnswer;
}

inline uint32_t AttachLogging(const char16_t* object, uint32_t, const void*) {
    ScriptedHost::Get().attachedObjects.emplace_back(object);
    return ScriptedHost::Get().loggingAnswer;
}

}  // namespace host_entries

// Builds a table of count slots in which the listed ones are filled and the others stay zero. Each
// index must be below count, as the write is not range-checked.
inline void OfferInterface(const char16_t* name, size_t count,
                           std::vector<std::pair<size_t, uintptr_t>> set) {
    std::vector<uintptr_t> entries(count);
    for (const auto& [index, entry] : set) {
        entries[index] = entry;
    }
    BindOfferedConsoleInterface(OfferedInterfaceRecord(name, entries).Data());
}

template <class Function>
uintptr_t Entry(Function function) {
    return reinterpret_cast<uintptr_t>(function);
}

class SettingsSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ScriptedHost::Get() = ScriptedHost();
        HostCommunications::Bind(OfferedInterfaceRecord::For(communications).Data());
        AddConsoleConnection(9);
        OfferInterface(u"HelpInterface", 3, {{2, Entry(host_entries::ShowTopic)}});
        OfferInterface(u"GUIInterface", 40, {{26, Entry(host_entries::MessageBox)}});
        OfferInterface(u"RemoteFileInterface", 20,
                       {{13, Entry(host_entries::Open)},
                        {14, Entry(host_entries::Close)},
                        {15, Entry(host_entries::GetSize)},
                        {17, Entry(host_entries::Read)}});
    }
    void TearDown() override { TakeShownMessageBoxes(); }

    // Left out of SetUp, so a test that needs the chooser has to call this before it runs the
    // sheet.
    void OfferDataLists() {
        OfferInterface(u"DataUIInterface", 2, {{1, Entry(host_entries::ChooseList)}});
    }
    void GiveModel(const PluginSettings& settings) {
        const WriteLockGuard lock(model.Lock());
        model.State().Settings = settings;
    }

    // The settings of every message 5 sent, in order.
    std::vector<PluginSettings> SentSettings() const {
        std::vector<PluginSettings> sent;
        for (const auto& send : communications.Sends()) {
            MessageStream stream(send.bytes.data(), static_cast<uint32_t>(send.bytes.size()));
            if (stream.GetMessageCode() == kMessageSettings) {
                PluginSettings settings;
                settings.Read(stream);
                // Read must use up the message exactly; bytes left over would mean that reader and
                // sender disagree on the layout.
                EXPECT_EQ(stream.ReadPosition(), stream.TotalLength());
                sent.push_back(settings);
            }
        }
        return sent;
    }

    HostCommunicationsFake communications;
    ConsoleStateModel model;
};

}  // namespace qnd::test
