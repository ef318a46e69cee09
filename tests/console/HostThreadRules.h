// Checks every call between the console component and the stand-in host against the host
// threads its rule allows.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "outside/host/HostCallLog.h"

namespace qnd::test {

// By entry, the names of the host threads the call may run on.
using ThreadRules = std::map<std::string, std::set<std::string>>;

// A call whose entry has no rule fails too, so that no call goes unchecked.
inline void ExpectCallsOnTheirThreads(const std::vector<HostCall>& calls,
                                      const ThreadRules& rules) {
    for (const HostCall& call : calls) {
        const auto rule = rules.find(call.entry);
        if (rule == rules.end()) {
            ADD_FAILURE() << "no thread rule for " << call.entry;
            continue;
        }
        EXPECT_TRUE(rule->second.contains(call.thread)) << call.entry << " ran on " << call.thread;
    }
}

const std::set<std::string> kAnyHostThread{"window", "data", "stop"};

// The console host calls the descriptor callbacks on any of its threads, the link's callbacks on
// the link's data thread, the view callbacks on its window thread, and stops on a thread of its
// own.
inline const ThreadRules kCallsIntoTheConsole{
    {"Ready", kAnyHostThread},
    {"Notification", kAnyHostThread},
    {"Start", kAnyHostThread},
    {"CommunicationsRequest", kAnyHostThread},
    {"Stop", {"stop"}},
    {"ConnectionState", {"data"}},
    {"ConnectionClosed", {"data"}},
    {"DataReceived", {"data"}},
    {"CreatePanelWindow", {"window"}},
    {"PanelNotification", {"window"}},
    {"TaskChosen", {"window"}},
};

// The console calls back on the thread it was called on: the control-panel entry and the state
// request on the data thread, the panel's tasks, requests and message boxes on the window thread.
inline const ThreadRules kCallsFromTheConsole{
    {"RegisterComponent", kAnyHostThread},
    {"PublishInterface", kAnyHostThread},
    {"HostCommunications::Connect", kAnyHostThread},
    {"HostCommunications::Send", {"data", "window"}},
    {"GUI::FindItem", {"data", "window"}},
    {"GUI::AddItem", {"data", "window"}},
    {"GUI::RemoveItem", {"window"}},
    {"GUI::MessageBox", {"window"}},
};

}  // namespace qnd::test
