#include "framework/host/Schema.h"

namespace qnd::Schema {
namespace {

using RegisterProviderEntry = SchemaProvider(QND_HOSTCALL*)(const char16_t*);
using GetTypeIdEntry = uint32_t(QND_HOSTCALL*)(const char16_t*);
using EvaluateEntry = uint32_t(QND_HOSTCALL*)(const char16_t*, SchemaEvaluationRequest*);
using ConvertValueEntry = const Value*(QND_HOSTCALL*)(const Value*, uint32_t);
using DefineClassEntry = SchemaClass(QND_HOSTCALL*)(SchemaProvider, LocalizedName, uint32_t,
                                                    uint32_t);
using GetClassEntry = SchemaClass(QND_HOSTCALL*)(uint32_t);
using AddMemberEntry = uint32_t(QND_HOSTCALL*)(SchemaProvider, SchemaClass, LocalizedName, uint32_t,
                                               uint32_t, uint32_t, SchemaMemberAccessor, int32_t,
                                               const char16_t*);
using CreateRuntimeEntry = SchemaRuntime(QND_HOSTCALL*)();
using CompileEntry = uint8_t(QND_HOSTCALL*)(SchemaRuntime, const char16_t*, TextObject*);
using RunEntry = uint32_t(QND_HOSTCALL*)(SchemaRuntime, SchemaEvaluationRequest*);

}  // namespace

SchemaProvider RegisterProvider(const char16_t* name) {
    return Table().Forward<RegisterProviderEntry>(kRegisterProvider, SchemaProvider{}, name);
}

uint32_t GetTypeId(const char16_t* className) {
    return Table().Forward<GetTypeIdEntry>(kGetTypeId, ValueType::kEmpty, className);
}

uint32_t Evaluate(const char16_t* expression, SchemaEvaluationRequest* request) {
    return Table().Forward<EvaluateEntry>(kEvaluate, kStatusFailure, expression, request);
}

const Value* ConvertValue(const Value* value, uint32_t type) {
    return Table().Forward<ConvertValueEntry>(kConvertValue, static_cast<const Value*>(nullptr),
                                              value, type);
}

SchemaClass DefineClass(SchemaProvider provider, LocalizedName name, uint32_t baseType,
                        uint32_t reserved) {
    return Table().Forward<DefineClassEntry>(kDefineClass, SchemaClass{}, provider, name, baseType,
                                             reserved);
}

SchemaClass GetClass(uint32_t typeId) {
    return Table().Forward<GetClassEntry>(kGetClass, SchemaClass{}, typeId);
}

uint32_t AddMember(SchemaProvider provider, SchemaClass cls, LocalizedName name, uint32_t access,
                   uint32_t memberType, uint32_t reserved, SchemaMemberAccessor accessor,
                   int32_t fieldOffset, const char16_t* defaultText) {
    return Table().Forward<AddMemberEntry>(kAddMember, 0u, provider, cls, name, access, memberType,
                                           reserved, accessor, fieldOffset, defaultText);
}

SchemaRuntime CreateRuntime() {
    return Table().Forward<CreateRuntimeEntry>(kCreateRuntime, SchemaRuntime{});
}

uint8_t Compile(SchemaRuntime runtime, const char16_t* expression, TextObject* error) {
    return Table().Forward<CompileEntry>(kCompile, uint8_t{0}, runtime, expression, error);
}

uint32_t Run(SchemaRuntime runtime, SchemaEvaluationRequest* request) {
    return Table().Forward<RunEntry>(kRun, kStatusFailure, runtime, request);
}

}  // namespace qnd::Schema
