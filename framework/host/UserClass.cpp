/*
 * Answers both questions about the user class from one shared cache, built at compile time.
 */
#include "framework/host/UserClass.h"

#include "framework/host/SchemaClassCache.h"

namespace qnd {
namespace {

constinit SchemaClassCache cachedUserClass(kUserClassName);

}  // namespace

uint32_t GetUserClassTypeId() {
    return cachedUserClass.TypeId();
}

SchemaClass GetUserClass() {
    return cachedUserClass.Class();
}

}  // namespace qnd
