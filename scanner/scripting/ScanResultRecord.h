// What a script sees as a "Quendal.Class.ScanResult" object when a scan's result is raised: the
// host's script engine reads and writes these fields at the offsets the class registers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/RecordLayout.h"
#include "framework/host/TextObject.h"
#include "framework/host/Value.h"

namespace qnd {

#pragma pack(push, 1)
struct ScanResultRecord {
    // The block page of an HTTP response, the rejection text of an SMTP message.
    TextObject ResponseContent;
    // A ScanAction; a script may leave any number here.
    int32_t Action = 0;
    // A ScanResultCode.
    int32_t Result = 0;
};
#pragma pack(pop)

QND_PIN_SIZE(ScanResultRecord, 24, sizeof(TextObject) + 8);
QND_PIN_OFFSET(ScanResultRecord, ResponseContent, 0, 0);
QND_PIN_OFFSET(ScanResultRecord, Action, 16, sizeof(TextObject));
QND_PIN_OFFSET(ScanResultRecord, Result, 20, sizeof(TextObject) + 4);

// The record as the script object handed to the event: it names the record, so the record must
// outlive every use of the value.
Value ScanResultValue(ScanResultRecord& record);

}  // namespace qnd
