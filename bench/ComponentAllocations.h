// Counts what code of one loaded library allocates with operator new and has not freed yet: the
// benchmark program replaces the global allocation functions, and a block counts when the call
// to them comes from inside that library's code.
#pragma once

#include <cstdint>
#include <string>

namespace qnd::bench {

// Counts the library's blocks while it lives. Counting stops when it goes: every counted block
// changes one shared count, which the benchmarks that follow would otherwise pay for.
class ComponentAllocations {
  public:
    explicit ComponentAllocations(const std::string& libraryName);
    ~ComponentAllocations();
    ComponentAllocations(const ComponentAllocations&) = delete;
    ComponentAllocations& operator=(const ComponentAllocations&) = delete;

    // False when no loaded library's path ends with the name.
    bool Counting() const { return counting_; }
    int64_t LiveBytes() const;

  private:
    bool counting_;
};

}  // namespace qnd::bench
