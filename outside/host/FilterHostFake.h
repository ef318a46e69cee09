// What the four filter-host fakes share: the registrations they were handed (the descriptors are
// kept by pointer, as the host keeps them), connection properties the test sets for reads, a
// copy of every property write, the recording of every call under "<interface>::<entry>", and a
// fault plan that makes chosen calls of an entry fail.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "framework/host/CallingConvention.h"
#include "framework/host/Value.h"
#include "outside/host/FakeInterface.h"

namespace qnd {

class FilterHostFake : public FakeInterface {
  public:
    struct Registration {
        int32_t priority;
        std::u16string name;
        std::u16string description;
        const void* descriptor;
    };
    struct PropertyWrite {
        void* connection;
        uint32_t id;
        std::u16string name;
        std::vector<unsigned char> data;
        uint32_t length;  // as the component gave it
    };

    // The prefix of the recorded calls, such as "HTTPFilterHost".
    explicit FilterHostFake(std::string prefix) : prefix_(std::move(prefix)) {}

    std::vector<Registration> Registrations() const;
    std::vector<PropertyWrite> Writes() const;
    // The writes; preset properties and registrations stay.
    void ClearRecords() override;
    // What a read of the property on that connection finds; a name compares in any letter case.
    void PresetProperty(void* connection, uint32_t id, const std::u16string& name, Value value);
    // Drops every property preset on the connection, as when it has gone.
    void ForgetProperties(void* connection);

    // What the entries do. A read answers 0 and fills the value, or 1 when the property is unset.
    int32_t Register(int32_t priority, const char16_t* name, const char16_t* description,
                     const void* descriptor);
    int32_t ReadProperty(void* connection, uint32_t id, const char16_t* name, Value* value) const;
    // The length counts units of unitBytes bytes.
    int32_t WriteProperty(void* connection, uint32_t id, const char16_t* name, const void* data,
                          uint32_t length, size_t unitBytes);
    void Record(const std::string& entry, std::vector<std::u16string> texts = {}) const;

    // The call-th call (from 1) of the entry, named as recorded ("SendData"), fails, on whatever
    // connection or item it is made; calls made before the plan count too.
    void FailCall(const std::string& entry, size_t call);
    // The calls of the entry so far.
    size_t CallsOf(const std::string& entry) const;
    // Records the call and counts it; true when the plan fails it.
    bool RecordCall(const std::string& entry, std::vector<std::u16string> texts = {}) const;

  private:
    using PropertyKey = std::tuple<void*, uint32_t, std::u16string>;
    static PropertyKey KeyOf(void* connection, uint32_t id, const char16_t* name);

    std::string prefix_;
    mutable std::mutex mutex_;
    std::vector<Registration> registrations_;
    std::vector<PropertyWrite> writes_;
    std::map<PropertyKey, Value> properties_;
    std::multimap<std::string, size_t> plannedFaults_;
    mutable std::map<std::string, size_t> callCounts_;
};

// The entries every filter-host fake plays the same way, served by the fake of that kind in use.
// Each takes the types its interface passes, so that the call through the host's table is exact.
template <class Fake>
struct FilterHostEntries {
    template <class Descriptor>
    static int32_t QND_HOSTCALL Register(int32_t priority, const char16_t* name,
                                         const char16_t* description, Descriptor* descriptor) {
        return Fake::Current().Register(priority, name, description, descriptor);
    }

    static int32_t QND_HOSTCALL GetProperty(void* connection, uint32_t id, const char16_t* name,
                                            Value* value) {
        return Fake::Current().ReadProperty(connection, id, name, value);
    }

    // The length counts units: characters, or bytes. Data is the type the interface passes.
    template <class Unit, class Data = const Unit*>
    static int32_t QND_HOSTCALL SetProperty(void* connection, uint32_t id, const char16_t* name,
                                            Data data, uint32_t length) {
        return Fake::Current().WriteProperty(connection, id, name, data, length, sizeof(Unit));
    }

    // An entry that is only recorded and answers with its fixed result.
    template <const char* Entry, class Result, Result answer, class... Args>
    static Result QND_HOSTCALL Recorded(Args...) {
        Fake::Current().Record(Entry);
        return answer;
    }
};

}  // namespace qnd
