/*
 * Moves the database facts to and from a stream; both directions must keep the same order, the
 * count before the date.
 */
#include "protocol/DatabaseInfo.h"

#include "protocol/SystemTimeForm.h"

namespace qnd {

void DatabaseInfo::Write(MessageStream& stream) const {
    stream.WriteUInt32(SignatureCount);
    WriteSystemTime(stream, BasesDate);
}

DatabaseInfo DatabaseInfo::Read(MessageStream& stream) {
    DatabaseInfo database;
    database.SignatureCount = stream.ReadUInt32();
    database.BasesDate = ReadSystemTime(stream);
    return database;
}

}  // namespace qnd
