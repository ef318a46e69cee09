// The error raised when a system call fails where no result can report it.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace qnd {

class SystemError : public std::runtime_error {
  public:
    explicit SystemError(uint32_t code) : std::runtime_error("system error"), code_(code) {}
    uint32_t Code() const { return code_; }

  private:
    uint32_t code_;
};

}  // namespace qnd
