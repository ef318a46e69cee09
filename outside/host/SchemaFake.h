// The host's "SchemaInterface": type identifiers for the host's own classes ("Halvorn.Class.*")
// and for the classes a component defines, a registry of providers, classes and members, value
// conversion, and an evaluator that knows one form of expression:
// `Data.GetList("NAME").Contains(Variable)` over the host's data lists, optionally joined with
// empty quoted literals by "+". A test plays a script with the member access below. Every call is
// recorded with the host's log under "Schema::<entry>".
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/host/Schema.h"
#include "outside/host/CurrentFake.h"
#include "outside/host/FakeInterface.h"
#include "platform/WideChar.h"

namespace qnd {

class SchemaFake : public FakeInterface, public CurrentFake<SchemaFake> {
  public:
    struct ClassRecord {
        std::u16string name;
        uint32_t typeId = 0;
        SchemaProvider provider = nullptr;  // null for the host's own classes
        uint32_t baseType = 0;
    };
    struct MemberRecord {
        SchemaProvider provider;
        SchemaClass cls;
        std::u16string name;
        uint32_t access;
        uint32_t memberType;
        SchemaMemberAccessor accessor;
        int32_t fieldOffset;
        std::u16string defaultText;
    };

    // What a script's access to a member gives: the accessor's status, result and error text, or
    // for a field member the field read (numbers as doubles, texts as strings).
    struct MemberAccess {
        uint32_t status = kAccessorFailure;
        Value result;
        std::u16string error;
    };

    SchemaFake();
    SchemaFake(const SchemaFake&) = delete;
    SchemaFake& operator=(const SchemaFake&) = delete;

    const char16_t* Name() const override { return u"SchemaInterface"; }
    size_t EntryCount() const override { return Schema::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    // The test's side.
    void SetDataList(const std::u16string& name, std::vector<std::u16string> items);
    // Every later evaluation and run fails with the message.
    void FailEvaluations(const std::u16string& message);
    void FailRuntimeCreation() { failRuntimeCreation_ = true; }
    std::vector<std::u16string> Providers() const;
    std::vector<MemberRecord> Members() const;
    // The class of that name, or null.
    const ClassRecord* FindClass(const std::u16string& name) const;
    static const ClassRecord& RecordOf(SchemaClass cls);

    // A script reading or writing the member of the object, as the host's scripting does: through
    // the member's accessor, or at its field offset inside the object the value's payload points
    // to. The object's tag names its class; an unknown class or member fails.
    MemberAccess AccessMember(const Value& object, const std::u16string& member, uint32_t access,
                              const Value* newValue = nullptr) const;
    MemberAccess ReadMember(const Value& object, const std::u16string& member) const {
        return AccessMember(object, member, kMemberRead);
    }
    MemberAccess WriteMember(const Value& object, const std::u16string& member,
                             const Value& newValue) const {
        return AccessMember(object, member, kMemberWrite, &newValue);
    }

    // What the entries do.
    SchemaProvider RegisterProvider(const std::u16string& name);
    uint32_t TypeIdOf(const std::u16string& className) const;
    SchemaClass ClassOf(uint32_t typeId) const;
    SchemaClass DefineClass(SchemaProvider provider, const std::u16string& name, uint32_t baseType);
    void AddMember(MemberRecord member);
    uint32_t Evaluate(const std::u16string& expression, SchemaEvaluationRequest& request) const;
    SchemaRuntime CreateRuntime();
    bool Compile(SchemaRuntime runtime, const std::u16string& expression, TextObject& error);
    uint32_t Run(SchemaRuntime runtime, SchemaEvaluationRequest& request) const;
    // The value converted as the host's scripting converts it.
    static Value Convert(const Value& value, uint32_t type);

  private:
    SchemaClass AddClass(ClassRecord record);
    std::optional<MemberRecord> FindMember(uint32_t typeId, const std::u16string& name) const;

    mutable std::mutex mutex_;
    std::deque<ClassRecord> classes_;  // a class handle is the address of its record
    std::vector<std::u16string> providers_;
    std::vector<MemberRecord> members_;
    std::map<std::u16string, std::vector<std::u16string>, NoCaseLess> dataLists_;
    std::map<uintptr_t, std::u16string> runtimes_;
    uint32_t nextTypeId_ = 0x1000;
    bool failRuntimeCreation_ = false;
    bool failEvaluations_ = false;
    std::u16string failureMessage_;
};

}  // namespace qnd
