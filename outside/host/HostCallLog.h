// Every call a component makes into the stand-in host, in order.
#pragma once

#include <string>
#include <vector>

#include "outside/host/RecordedList.h"

namespace qnd {

struct HostCall {
    std::string entry;                  // such as "RegisterComponent" or "Notification::Raise"
    std::vector<std::u16string> texts;  // the text arguments, copied
};

class HostCallLog {
  public:
    void Record(std::string entry, std::vector<std::u16string> texts = {});
    std::vector<HostCall> Calls() const;
    size_t Count(const std::string& entry) const;

  private:
    RecordedList<HostCall> calls_;
};

}  // namespace qnd
