#include "framework/host/UserClass.h"

#include <atomic>

#include "framework/host/Schema.h"

namespace qnd {

uint32_t GetUserClassTypeId() {
    static std::atomic<uint32_t> kept{ValueType::kEmpty};
    uint32_t typeId = kept.load();
    if (typeId == ValueType::kEmpty) {
        typeId = Schema::GetTypeId(kUserClassName);
        kept.store(typeId);
    }
    return typeId;
}

SchemaClass GetUserClass() {
    static std::atomic<SchemaClass> kept{nullptr};
    SchemaClass cls = kept.load();
    if (cls == nullptr) {
        const uint32_t typeId = GetUserClassTypeId();
        cls = typeId == ValueType::kEmpty ? nullptr : Schema::GetClass(typeId);
        kept.store(cls);
    }
    return cls;
}

}  // namespace qnd
