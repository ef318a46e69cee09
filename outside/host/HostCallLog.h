// Every call a component makes into the stand-in host, in order.
#pragma once

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qnd {

struct HostCall {
    std::string entry;                  // such as "RegisterComponent" or "Notification::Raise"
    std::vector<std::u16string> texts;  // the text arguments, copied
    std::thread::id thread = std::this_thread::get_id();  // the caller's
};

class HostCallLog {
  public:
    void Record(std::string entry, std::vector<std::u16string> texts = {});
    std::vector<HostCall> Calls() const;
    size_t Count(const std::string& entry) const;

  private:
    mutable std::mutex mutex_;
    std::vector<HostCall> calls_;
};

}  // namespace qnd
