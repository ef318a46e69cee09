// The accessors the host calls for the scan object: the "Quendal" member of its session classes
// and the scan object's "Enabled" member. Each answers through the request, status and all, and
// returns the status; nothing escapes to the host.
#pragma once

#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "framework/host/SchemaEvaluationRequest.h"

namespace qnd {

uint32_t QND_HOSTCALL GetHttpScanObjectCallback(SchemaEvaluationRequest* request);
uint32_t QND_HOSTCALL GetSmtpScanObjectCallback(SchemaEvaluationRequest* request);
uint32_t QND_HOSTCALL GetPop3ScanObjectCallback(SchemaEvaluationRequest* request);
uint32_t QND_HOSTCALL SetScanEnabledCallback(SchemaEvaluationRequest* request);

// The script object of the session with the key.
Value ScanObjectValue(uint32_t sessionKey);

}  // namespace qnd
