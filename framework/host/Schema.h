// Forwarders of the host's "SchemaInterface": script providers, classes and members, type
// identifiers, evaluation, value conversion and compiled scripts. Missing entries give the
// results below; the value conversion gives null, which its callers check.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "framework/host/HostInterfaces.h"
#include "framework/host/LocalizedName.h"
#include "framework/host/SchemaEvaluationRequest.h"
#include "framework/host/TextObject.h"
#include "framework/host/Value.h"

namespace qnd {

struct SchemaProviderHandle;
using SchemaProvider = SchemaProviderHandle*;
struct SchemaRuntimeHandle;
using SchemaRuntime = SchemaRuntimeHandle*;

// Called by the host for a member with an accessor; it answers through the request and returns
// the status it stored there.
using SchemaMemberAccessor = uint32_t(QND_HOSTCALL*)(SchemaEvaluationRequest* request);

inline constexpr uint32_t kMemberAccessReadWrite = 1;
inline constexpr int32_t kNoFieldOffset = -1;

namespace Schema {

// The interface's entries by number, as the host's table holds them.
enum Entry : size_t {
    kRegisterProvider = 1,
    kGetTypeId = 3,
    kEvaluate = 5,
    kConvertValue = 8,
    kDefineClass = 10,
    kGetClass = 11,
    kAddMember = 24,
    kCreateRuntime = 71,
    kCompile = 75,
    kRun = 76,
    kEntryCount = 77
};

// The status of a failed evaluation or run; also what their forwarders give when missing.
inline constexpr uint32_t kStatusFailure = 2;

// Null when missing.
SchemaProvider RegisterProvider(const char16_t* name);
// ValueType::kEmpty when the class is unknown or the entry missing.
uint32_t GetTypeId(const char16_t* className);
uint32_t Evaluate(const char16_t* expression, SchemaEvaluationRequest* request);
// The converted value, valid until the next conversion on the thread: copy it at once. Null
// when the entry is missing.
const Value* ConvertValue(const Value* value, uint32_t type);
// The name goes by value. Null when missing.
SchemaClass DefineClass(SchemaProvider provider, LocalizedName name, uint32_t baseType,
                        uint32_t reserved);
// Null when the type is unknown or the entry missing.
SchemaClass GetClass(uint32_t typeId);
// Without an accessor the host reaches the member at the field offset of the script object.
uint32_t AddMember(SchemaProvider provider, SchemaClass cls, LocalizedName name, uint32_t access,
                   uint32_t memberType, uint32_t reserved, SchemaMemberAccessor accessor,
                   int32_t fieldOffset, const char16_t* defaultText);
// Null when the runtime could not be created.
SchemaRuntime CreateRuntime();
// False on failure, with the host's message in the error text.
uint8_t Compile(SchemaRuntime runtime, const char16_t* expression, TextObject* error);
uint32_t Run(SchemaRuntime runtime, SchemaEvaluationRequest* request);

}  // namespace Schema
}  // namespace qnd
