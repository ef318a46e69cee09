// One host interface played by the stand-in: it fills the entry table the host offers under its
// name. Each interface's fake lives in a file of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace qnd {

class FakeInterface {
  public:
    virtual ~FakeInterface() = default;
    virtual const char16_t* Name() const = 0;
    virtual size_t EntryCount() const = 0;
    // Writes the entries it plays; those left 0 are offered as missing.
    virtual void FillEntries(std::vector<uintptr_t>& entries) = 0;
    // Forgets what it recorded of the calls made into it, keeping what its answers depend on, so
    // that a long run holds only what its last input left.
    virtual void ClearRecords() {}

    template <class Function>
    static uintptr_t EntryOf(Function function) {
        return reinterpret_cast<uintptr_t>(function);
    }

    // Helpers of the entry functions.
    // Adds the call to the active host's log, when there is a host.
    static void RecordHostCall(std::string entry, std::vector<std::u16string> texts = {});
    // Copies of a text argument: null as the empty text, or as no text at all.
    static std::u16string Copied(const char16_t* text);
    static std::u16string Copied(const char* utf8);
    static std::optional<std::u16string> CopiedOrNone(const char16_t* text);
};

// Stops the process: an entry was called while its fake was not alive.
[[noreturn]] void NoActiveFake(const char* fakeName);

// A fake whose plain entry functions reach the one instance of it that is alive.
template <class Fake>
class ActiveFake : public FakeInterface {
  public:
    // A newer instance stands in for an older one until it goes.
    ActiveFake() : previous_(active_) { active_ = this; }
    ~ActiveFake() override {
        if (active_ == this) {
            active_ = previous_;
        }
    }
    ActiveFake(const ActiveFake&) = delete;
    ActiveFake& operator=(const ActiveFake&) = delete;

    // Null when no instance is alive.
    static Fake* ActiveOrNull() { return static_cast<Fake*>(active_); }
    // An entry called after its fake is gone is a fault of the test.
    static Fake& Active() {
        if (active_ == nullptr) {
            NoActiveFake(typeid(Fake).name());
        }
        return static_cast<Fake&>(*active_);
    }

  private:
    // Kept as the base: the fake is not yet whole while this part is built.
    static inline ActiveFake* active_ = nullptr;
    ActiveFake* previous_;
};

}  // namespace qnd
