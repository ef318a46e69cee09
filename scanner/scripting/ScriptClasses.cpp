/*
 * Publishes two classes to the host's scripting schema under one provider and adds the scan object
 * as a member of the host's HTTP, SMTP and POP3 session classes. Members of the scan object and
 * the sessions are served by accessor callbacks, while those of the scan result are described by
 * their byte offset in ScanResultRecord, so that record's layout is part of what is registered.
 * The provider comes first because its handle goes into each definition that follows.
 */
#include "scanner/scripting/ScriptClasses.h"

#include <cstddef>
#include <cstdint>

#include "framework/host/Schema.h"
#include "scanner/scripting/ScanObjectAccessors.h"
#include "scanner/scripting/ScanResultRecord.h"
#include "scanner/scripting/ScriptClassCache.h"
#include "scanner/scripting/ScriptNames.h"

namespace qnd {
namespace {

constexpr char16_t kProviderName[] = u"Quendal AV for Halvorn";

// String resource numbers in this module. ScriptEvents.cpp draws on the same resources and takes 7
// to 18, 21, 22 and 33 to 36, so a new text needs a number that is free in both lists.
enum ClassString : uint32_t {
    kScanObjectClassDisplay = 1,
    kScanObjectClassDescription = 2,
    kEnabledDisplay = 3,
    kEnabledDescription = 4,
    kScanObjectMemberDisplay = 5,
    kScanObjectMemberDescription = 6,
    kScanResultClassDisplay = 19,
    kScanResultClassDescription = 20,
    kActionDisplay = 27,
    kActionDescription = 28,
    kResponseContentDisplay = 29,
    kResponseContentDescription = 30,
    kResultDisplay = 31,
    kResultDescription = 32,
};

class ClassDefinitions {
  public:
    explicit ClassDefinitions(SchemaProvider provider) : provider_(provider) {}

    SchemaClass Define(const char16_t* name, uint32_t display, uint32_t description) const {
        return Schema::DefineClass(provider_, ScriptName(name, display, description),
                                   ValueType::kEmpty, 0);
    }
    void AddAccessor(SchemaClass cls, LocalizedName name, uint32_t type,
                     SchemaMemberAccessor accessor) const {
        // An accessor member has no storage to point at, so kNoFieldOffset fills the offset's
        // place. AddField is the reverse: a null accessor and a real offset.
        Schema::AddMember(provider_, cls, name, kMemberAccessReadWrite, type, 0, accessor,
                          kNoFieldOffset, u"");
    }
    void AddField(SchemaClass cls, LocalizedName name, uint32_t type, size_t offset) const {
        Schema::AddMember(provider_, cls, name, kMemberAccessReadWrite, type, 0, nullptr,
                          static_cast<int32_t>(offset), u"");
    }

  private:
    SchemaProvider provider_;
};

struct SessionClass {
    SchemaClass (*cls)();
    SchemaMemberAccessor accessor;
};

void AddScanObjectToSessions(const ClassDefinitions& definitions) {
    const SessionClass sessions[] = {
        {GetHTTPSessionClass, GetHttpScanObjectCallback},
        {GetSMTPSessionClass, GetSmtpScanObjectCallback},
        {GetPOP3ProxySessionClass, GetPop3ScanObjectCallback},
    };
    const LocalizedName member =
        ScriptName(u"Quendal", kScanObjectMemberDisplay, kScanObjectMemberDescription);
    for (const SessionClass& session : sessions) {
        const SchemaClass cls = session.cls();
        // The test is made per session: with a null POP3 class, the HTTP and SMTP classes still
        // get their member.
        if (cls != nullptr) {
            definitions.AddAccessor(cls, member, GetScanObjectTypeId(), session.accessor);
        }
    }
}

}  // namespace

void RegisterScriptClasses() {
    const ClassDefinitions definitions(Schema::RegisterProvider(kProviderName));

    const SchemaClass scanObject = definitions.Define(kScanObjectClassName, kScanObjectClassDisplay,
                                                      kScanObjectClassDescription);
    definitions.AddAccessor(scanObject,
                            ScriptName(u"Enabled", kEnabledDisplay, kEnabledDescription),
                            ValueType::kBool, SetScanEnabledCallback);

    AddScanObjectToSessions(definitions);

    const SchemaClass scanResult = definitions.Define(kScanResultClassName, kScanResultClassDisplay,
                                                      kScanResultClassDescription);
    // Type and offset are all the host is given to find the field, so a field whose type changes
    // in ScanResultRecord needs its ValueType changed here too.
    definitions.AddField(scanResult, ScriptName(u"Action", kActionDisplay, kActionDescription),
                         ValueType::kRefInt32, offsetof(ScanResultRecord, Action));
    definitions.AddField(
        scanResult,
        ScriptName(u"ResponseContent", kResponseContentDisplay, kResponseContentDescription),
        ValueType::kRefText, offsetof(ScanResultRecord, ResponseContent));
    definitions.AddField(scanResult, ScriptName(u"Result", kResultDisplay, kResultDescription),
                         ValueType::kRefInt32, offsetof(ScanResultRecord, Result));
}

}  // namespace qnd
