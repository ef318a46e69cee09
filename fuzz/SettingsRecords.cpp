// Every settings record as the other component sends it: a read either fails with the record
// unchanged or gives a record that writes and reads back equal, to the same bytes.
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/host/MessageStream.h"
#include "fuzz/FuzzSupport.h"
#include "protocol/BlockPageList.h"
#include "protocol/DatabaseInfo.h"
#include "protocol/HttpSettings.h"
#include "protocol/MailSettings.h"
#include "protocol/PluginSettings.h"
#include "protocol/ProtocolThreatCounts.h"
#include "protocol/ProxySettings.h"
#include "protocol/ResultActionTable.h"
#include "protocol/ResultPageMappings.h"
#include "protocol/ScanOptions.h"
#include "protocol/ThreatCountMap.h"

namespace {

using qnd::MessageStream;
using qnd::fuzz::Check;

std::vector<uint8_t> BytesOf(const MessageStream& stream) {
    return {stream.Data(), stream.Data() + stream.TotalLength()};
}

// Records come with either a static Read that returns the record or a member Read that fills one.
// The requires test picks the form at compile time, so the caller need not know which it has.
template <typename Record>
Record ReadOne(MessageStream& stream) {
    if constexpr (requires { Record::Read(stream); }) {
        return Record::Read(stream);
    } else {
        Record record;
        record.Read(stream);
        return record;
    }
}

template <typename Record>
void CheckRecord(MessageStream& stream) {
    Record record;
    if constexpr (requires { record.Read(stream); }) {
        const Record before = record;
        try {
            // Only MessageStreamError counts as a refusal; any other exception leaves the function
            // and ends the run as a finding.
            record.Read(stream);
        } catch (const qnd::MessageStreamError&) {
            Check(record == before, "a refused read leaves the record unchanged");
            return;
        }
    } else {
        try {
            record = Record::Read(stream);
        } catch (const qnd::MessageStreamError&) {
            return;
        }
    }
    // The input itself is not compared with what is written, only the first writing with the
    // second. Comparing bytes as well as records also catches a difference that the record's
    // operator== does not look at.
    MessageStream written;
    record.Write(written);
    const Record reread = ReadOne<Record>(written);
    Check(reread == record, "a record read writes and reads back equal");
    MessageStream rewritten;
    reread.Write(rewritten);
    Check(BytesOf(rewritten) == BytesOf(written), "writing a record is stable");
}

// The position is the selector that the seeds of SeedWriter.cpp carry, for example 0 for the
// plug-in settings and 10 for the database. An entry put in the middle would send the later seeds
// to the wrong record.
const std::vector<std::function<void(MessageStream&)>> kRecords = {
    CheckRecord<qnd::PluginSettings>,       CheckRecord<qnd::HttpSettings>,
    CheckRecord<qnd::MailSettings>,         CheckRecord<qnd::ResultActionTable>,
    CheckRecord<qnd::ScanOptions>,          CheckRecord<qnd::ProxySettings>,
    CheckRecord<qnd::ResultPageMappings>,   CheckRecord<qnd::ThreatCountMap>,
    CheckRecord<qnd::ProtocolThreatCounts>, CheckRecord<qnd::BlockPageList>,
    CheckRecord<qnd::DatabaseInfo>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qnd::fuzz::FuzzInput input(data, size);
    // The remainder gives every byte a record: with 11 entries, 13 picks entry 2, the mail
    // settings. The selector must be taken before Rest, or it would become part of the payload.
    const auto& check = kRecords[input.Byte() % kRecords.size()];
    const std::string_view payload = input.Rest();
    MessageStream stream;
    stream.WriteRaw(payload.data(), static_cast<uint32_t>(payload.size()));
    check(stream);
    return 0;
}
