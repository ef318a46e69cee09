// Every call between a component and the stand-in host, in order, with the host thread it ran on.
#pragma once

#include <string>
#include <vector>

#include "outside/host/RecordedList.h"

namespace qnd {

struct HostCall {
    std::string entry;                  // such as "RegisterComponent" or "Notification::Raise"
    std::vector<std::u16string> texts;  // the text arguments, copied
    std::string thread;                 // the host thread's name, "test" for any other thread
};

class HostCallLog {
  public:
    // A call of the component into the host, on the calling thread.
    void Record(std::string entry, std::vector<std::u16string> texts = {});
    // A call of the host into the component, on the calling thread.
    void RecordIntoComponent(std::string entry);
    // The component's calls into the host.
    std::vector<HostCall> Calls() const;
    size_t Count(const std::string& entry) const;
    std::vector<HostCall> CallsIntoComponent() const;
    // Forgets every call recorded so far, both ways.
    void Clear();

  private:
    RecordedList<HostCall> calls_;
    RecordedList<HostCall> callsIntoComponent_;
};

}  // namespace qnd
