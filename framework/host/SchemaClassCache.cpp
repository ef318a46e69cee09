/*
 * Both lookups read their atomic and ask the schema only while it holds the empty answer. Whatever
 * comes back is stored, so a failed lookup is retried at the next call.
 */
#include "framework/host/SchemaClassCache.h"

#include "framework/host/Schema.h"

namespace qnd {

uint32_t SchemaClassCache::TypeId() {
    uint32_t typeId = typeId_.load();
    if (typeId == ValueType::kEmpty) {
        typeId = Schema::GetTypeId(className_);
        typeId_.store(typeId);
    }
    return typeId;
}

SchemaClass SchemaClassCache::Class() {
    SchemaClass cls = class_.load();
    if (cls == nullptr) {
        const uint32_t typeId = TypeId();
        cls = typeId == ValueType::kEmpty ? nullptr : Schema::GetClass(typeId);
        class_.store(cls);
    }
    return cls;
}

}  // namespace qnd
