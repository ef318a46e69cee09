/*
 * Describes this module to the host's update system in one zeroed record: two identifiers, name,
 * description, path, image and file version. The values come from constants and from the loaded
 * module itself, gathered under the module state guard and handed over in a single call at the
 * end.
 */
#include "scanner/update/UpdateRegistration.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/host/ModuleState.h"
#include "framework/host/Update.h"
#include "framework/util/ModuleInfo.h"
#include "protocol/ComponentIdentity.h"
#include "scanner/PluginEntry.h"

namespace qnd {
namespace {

// The binary forms of {3883a44f-8b0c-494e-98c1-fde6902556c6} and of the update system's
// {60565f01-61dd-48cf-9c87-8be80e706a75}: 32-bit and 16-bit parts little-endian, then 8 bytes.
constexpr uint8_t kComponentGuid[16] = {0x4f, 0xa4, 0x83, 0x38, 0x0c, 0x8b, 0x4e, 0x49,
                                        0x98, 0xc1, 0xfd, 0xe6, 0x90, 0x25, 0x56, 0xc6};
constexpr uint8_t kUpdateSystemGuid[16] = {0x01, 0x5f, 0x56, 0x60, 0xdd, 0x61, 0xcf, 0x48,
                                           0x9c, 0x87, 0x8b, 0xe8, 0x0e, 0x70, 0x6a, 0x75};
constexpr uint32_t kComponentImageResource = 101;
constexpr uint16_t kUpdateRecordVersion = 20;
constexpr size_t kModulePathUnits = 260;

}  // namespace

void RegisterUpdatableComponent() {
    const ModuleStateGuard moduleState(EngineModule());

    char16_t modulePath[kModulePathUnits] = {};
    const ModuleHandle module = GetThisModule();
    const std::u16string path = GetModulePathW(module);
    // Leaves room for the terminator: a path of 259 units fits, while one of 260 or more is not
    // cut short but left out, and the record then carries an empty path.
    if (path.size() < kModulePathUnits) {
        std::copy(path.begin(), path.end(), modulePath);
    }

    UpdatableComponentRecord record;
    // Fields not set below go to the host as zero, padding included.
    std::memset(&record, 0, sizeof record);
    record.size = sizeof record;
    std::memcpy(record.componentGuid, kComponentGuid, sizeof kComponentGuid);
    std::memcpy(record.updateGuid, kUpdateSystemGuid, sizeof kUpdateSystemGuid);
    record.one = 1;
    record.productName = kProductName;
    record.description = u"Provides antivirus scanning for Halvorn HTTP and SMTP traffic.";
    record.modulePath = modulePath;
    record.resourceModule = const_cast<void*>(module);
    record.imageResource = kComponentImageResource;
    uint16_t version[4] = {};
    // Fills four 16-bit parts, which are copied as one block of 8 bytes in the order in which they
    // were read.
    GetThisModuleVersion(&version[0], &version[1], &version[2], &version[3]);
    std::memcpy(record.fileVersion, version, sizeof version);
    record.twenty = kUpdateRecordVersion;
    Update::RegisterComponent(&record);
}

}  // namespace qnd
