// The script events of the component: declared on the host's web-proxy and SMTP-server objects
// at start, and AVScanResult raised when an HTTP or SMTP scan's result is not clean.
#pragma once

#include <string_view>

#include "framework/host/FilterDescriptors.h"
#include "scanner/scripting/ScanResultRecord.h"

namespace qnd {

// Declares QueryScan and AVScanResult; a host object class without an event source gets none.
void DeclareScriptEvents();

// Raise AVScanResult with the connection's user, session, request and response (HTTP) or user,
// session, envelope and message (SMTP), then the record as the ScanResult object. The record then
// holds what a script set. False, and nothing raised, when a property cannot be read.
bool RaiseHTTPScanResultEvent(std::u16string_view sessionText, FilterConnection connection,
                              ScanResultRecord& record);
bool RaiseSMTPScanResultEvent(std::u16string_view sessionText, FilterConnection connection,
                              ScanResultRecord& record);

}  // namespace qnd
