// The record handed to the host's evaluate and run entries, and by the host to member accessors:
// the arguments (named ones become script variables), the requested result type, and what the
// host or the accessor writes back: status, result and error text.
#pragma once

#include <cstdint>

#include "framework/host/RecordLayout.h"
#include "framework/host/TextObject.h"
#include "framework/host/Value.h"
#include "framework/host/ValueList.h"

namespace qnd {

// Access types of a member accessor's request.
inline constexpr uint32_t kMemberRead = 0;
inline constexpr uint32_t kMemberWrite = 1;
// What a member accessor writes into the status.
inline constexpr uint32_t kAccessorSuccess = 1;
inline constexpr uint32_t kAccessorFailure = 2;

#pragma pack(push, 1)
struct SchemaEvaluationRequest {
    SchemaEvaluationRequest() = default;
    SchemaEvaluationRequest(const ValueList& values, uint32_t type)
        : arguments(values), resultType(type) {}

    ValueList arguments;
    uint32_t access = 0;  // 0 in an evaluation the component asks for
    uint32_t resultType = ValueType::kEmpty;
    uint32_t status = 0;
    Value result;
    TextObject error;
};
#pragma pack(pop)

QND_PIN_SIZE(SchemaEvaluationRequest, 80,
             12 + sizeof(ValueList) + sizeof(Value) + sizeof(TextObject));
QND_PIN_OFFSET(SchemaEvaluationRequest, access, 0x10, sizeof(ValueList));
QND_PIN_OFFSET(SchemaEvaluationRequest, resultType, 0x14, sizeof(ValueList) + 4);
QND_PIN_OFFSET(SchemaEvaluationRequest, status, 0x18, sizeof(ValueList) + 8);
QND_PIN_OFFSET(SchemaEvaluationRequest, result, 0x1C, sizeof(ValueList) + 12);
QND_PIN_OFFSET(SchemaEvaluationRequest, error, 0x40, sizeof(ValueList) + 12 + sizeof(Value));

}  // namespace qnd
