// Header blocks and header lists as the host and the other component hand them over: a parsed
// block builds into one that parses to the same fields, and a list read from a stream is taken
// whole or not at all.
#include <cstdint>
#include <string>

#include "framework/host/HeaderList.h"
#include "framework/host/MessageStream.h"
#include "fuzz/FuzzSupport.h"

namespace {

using qnd::fuzz::Check;

bool SameFields(const qnd::HeaderList& a, const qnd::HeaderList& b) {
    if (a.Size() != b.Size()) {
        return false;
    }
    for (size_t i = 0; i < a.Size(); ++i) {
        if (a.Fields()[i].name != b.Fields()[i].name ||
            a.Fields()[i].value != b.Fields()[i].value) {
            return false;
        }
    }
    return true;
}

void CheckParse(const std::u16string& text) {
    qnd::HeaderList list;
    list.Parse(text);
    qnd::HeaderList again;
    Check(again.Parse(list.Build()), "a built block parses");
    qnd::HeaderList third;
    third.Parse(again.Build());
    Check(SameFields(again, third), "building and parsing is stable");
    list.GetValues(u"Content-Type");
}

void CheckStream(const uint8_t* data, size_t size) {
    qnd::MessageStream stream;
    stream.WriteRaw(data, static_cast<uint32_t>(size));
    qnd::HeaderList list;
    list.Add(u"Kept", u"as it was");
    const qnd::HeaderList before = list;
    try {
        list.ReadFrom(stream);
    } catch (const qnd::MessageStreamError&) {
        Check(SameFields(list, before), "a damaged stream leaves the list as it was");
        return;
    }
    qnd::MessageStream written;
    list.WriteTo(written);
    qnd::HeaderList reread;
    reread.ReadFrom(written);
    Check(reread.Size() == list.Size(), "a list read writes and reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qnd::fuzz::FuzzInput input(data, size);
    if (input.Byte() % 2 == 0) {
        CheckParse(input.RestWide());
    } else {
        const std::string_view rest = input.Rest();
        CheckStream(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
    }
    return 0;
}
