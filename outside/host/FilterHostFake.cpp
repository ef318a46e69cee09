/*
 * Holds what the filter-host fakes have in common and serves their entries from it. Register,
 * ReadProperty and WriteProperty each go through RecordCall first, which logs the call with the
 * active host, counts it and tells whether the plan fails it; only then do they touch the stored
 * data. One mutex guards the registrations, writes, properties, plan and counts, since tests and
 * component threads may use them at once.
 */
#include "outside/host/FilterHostFake.h"

#include "outside/host/FakeHost.h"
#include "platform/WideChar.h"

namespace qnd {
namespace {

std::u16string TextOf(const char16_t* text) {
    return text == nullptr ? u"" : text;
}

}  // namespace

std::vector<FilterHostFake::Registration> FilterHostFake::Registrations() const {
    const std::lock_guard lock(mutex_);
    return registrations_;
}

std::vector<FilterHostFake::PropertyWrite> FilterHostFake::Writes() const {
    const std::lock_guard lock(mutex_);
    return writes_;
}

void FilterHostFake::ClearRecords() {
    const std::lock_guard lock(mutex_);
    // Clearing alone keeps the vector's capacity, so the shrink asks for the memory back. The call
    // counts stay too, so the numbers given to FailCall run on across a clear.
    writes_.clear();
    writes_.shrink_to_fit();
}

void FilterHostFake::PresetProperty(void* connection, uint32_t id, const std::u16string& name,
                                    Value value) {
    const std::lock_guard lock(mutex_);
    properties_[KeyOf(connection, id, name.c_str())] = std::move(value);
}

void FilterHostFake::ForgetProperties(void* connection) {
    const std::lock_guard lock(mutex_);
    std::erase_if(properties_, [connection](const auto& property) {
        return std::get<0>(property.first) == connection;
    });
}

int32_t FilterHostFake::Register(int32_t priority, const char16_t* name,
                                 const char16_t* description, const void* descriptor) {
    // RecordCall takes mutex_ itself, and the mutex is not recursive, so it has to return before
    // the lock below is taken. A call that the plan fails is logged but registers nothing.
    if (RecordCall("Register", {TextOf(name), TextOf(description)})) {
        return 1;
    }
    const std::lock_guard lock(mutex_);
    registrations_.push_back({priority, TextOf(name), TextOf(description), descriptor});
    return 0;
}

int32_t FilterHostFake::ReadProperty(void* connection, uint32_t id, const char16_t* name,
                                     Value* value) const {
    if (RecordCall("GetProperty", {TextOf(name)})) {
        return 1;
    }
    const std::lock_guard lock(mutex_);
    const auto found = properties_.find(KeyOf(connection, id, name));
    // An unset property leaves the caller's value as it was.
    if (found == properties_.end()) {
        return 1;
    }
    *value = found->second;
    return 0;
}

int32_t FilterHostFake::WriteProperty(void* connection, uint32_t id, const char16_t* name,
                                      const void* data, uint32_t length, size_t unitBytes) {
    if (RecordCall("SetProperty", {TextOf(name)})) {
        return 1;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    // With 2-byte units a length of 3 copies 6 bytes. Null data is kept as no bytes, while the
    // record still shows the length that was passed.
    const size_t size = data == nullptr ? 0 : length * unitBytes;
    const std::lock_guard lock(mutex_);
    // Writes are only listed and never reach properties_, so a later read still finds just what
    // was preset.
    writes_.push_back({connection, id, TextOf(name), {bytes, bytes + size}, length});
    return 0;
}

void FilterHostFake::Record(const std::string& entry, std::vector<std::u16string> texts) const {
    FakeHost::Active()->Log().Record(prefix_ + "::" + entry, std::move(texts));
}

void FilterHostFake::FailCall(const std::string& entry, size_t call) {
    const std::lock_guard lock(mutex_);
    // A multimap lets one entry have several planned calls.
    plannedFaults_.emplace(entry, call);
}

size_t FilterHostFake::CallsOf(const std::string& entry) const {
    const std::lock_guard lock(mutex_);
    // A find rather than an index, so that asking about an entry never called does not add it to
    // the map.
    const auto found = callCounts_.find(entry);
    return found == callCounts_.end() ? 0 : found->second;
}

bool FilterHostFake::RecordCall(const std::string& entry, std::vector<std::u16string> texts) const {
    Record(entry, std::move(texts));
    const std::lock_guard lock(mutex_);
    // Counts go by the bare entry name, without the prefix. With calls 1 and 3 of "SendData"
    // planned, the count reaches 1 and fails, 2 passes, and 3 fails; as it only rises, each
    // planned number is met once.
    const size_t call = ++callCounts_[entry];
    const auto [first, last] = plannedFaults_.equal_range(entry);
    for (auto planned = first; planned != last; ++planned) {
        if (planned->second == call) {
            return true;
        }
    }
    return false;
}

FilterHostFake::PropertyKey FilterHostFake::KeyOf(void* connection, uint32_t id,
                                                  const char16_t* name) {
    // Presets and reads both build their key here, so "Host" and "HOST" meet in one key; a null
    // name is the same as an empty one.
    std::u16string folded = TextOf(name);
    for (char16_t& c : folded) {
        c = ToLowerAscii(c);
    }
    return {connection, id, folded};
}

}  // namespace qnd
