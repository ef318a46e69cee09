// A class of the host's scripting looked up by name: its type identifier and class handle are
// asked of the schema until it knows them, then kept for the life of the module. Two threads may
// fill it at once; both store the same answer.
#pragma once

#include <atomic>
#include <cstdint>

#include "framework/host/Value.h"

namespace qnd {

class SchemaClassCache {
  public:
    explicit constexpr SchemaClassCache(const char16_t* className) : className_(className) {}
    SchemaClassCache(const SchemaClassCache&) = delete;
    SchemaClassCache& operator=(const SchemaClassCache&) = delete;

    // ValueType::kEmpty until the schema knows the class.
    uint32_t TypeId();
    // Null until the schema hands the class out.
    SchemaClass Class();

  private:
    const char16_t* className_;
    std::atomic<uint32_t> typeId_{ValueType::kEmpty};
    std::atomic<SchemaClass> class_{nullptr};
};

}  // namespace qnd
