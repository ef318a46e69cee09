// The fake of one kind constructed last: host entries are plain functions, so they find the
// state they serve through it.
#pragma once

#include <stdexcept>

namespace qnd {

template <class Fake>
class CurrentFake {
  public:
    static Fake& Current() {
        if (current_ == nullptr) {
            throw std::logic_error("no such fake in use");
        }
        return *current_;
    }

  protected:
    CurrentFake() { current_ = static_cast<Fake*>(this); }
    ~CurrentFake() {
        if (current_ == static_cast<Fake*>(this)) {
            current_ = nullptr;
        }
    }

  private:
    static inline Fake* current_ = nullptr;
};

}  // namespace qnd
