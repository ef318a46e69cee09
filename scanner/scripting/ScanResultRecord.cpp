/*
 * Wraps a scan result record as a script value by reference, so a script's changes land in the
 * caller's record.
 */
#include "scanner/scripting/ScanResultRecord.h"

#include "scanner/scripting/ScriptClassCache.h"

namespace qnd {

Value ScanResultValue(ScanResultRecord& record) {
    Value value = Value::Reference(GetScanResultTypeId(), &record);
    value.SetClassSlot(GetScanResultClass());
    value.SetName(u"ScanResult");
    return value;
}

}  // namespace qnd
