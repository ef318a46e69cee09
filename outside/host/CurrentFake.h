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
        return static_cast<Fake&>(*current_);
    }

  protected:
    // Kept as the base: the fake is not yet built while this runs, so it is not cast here.
    CurrentFake() { current_ = this; }
    ~CurrentFake() {
        if (current_ == this) {
            current_ = nullptr;
        }
    }

  private:
    static inline CurrentFake* current_ = nullptr;
};

}  // namespace qnd
