// Checks a record's stream form against bytes built by hand: the writer gives them, the reader
// takes them back whole, and every truncation raises the stream error and changes nothing.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/WireBytes.h"

namespace qnd {

template <typename Record>
void ExpectStreamForm(const Record& record, const WireBytes& form, const Record& other) {
    ASSERT_FALSE(record == other) << "the untouched record must differ from the sample";

    MessageStream written;
    record.Write(written);
    EXPECT_EQ(ValuesOf(written), form.Values());

    MessageStream sent = form.Stream();
    Record read = other;
    read.Read(sent);
    EXPECT_TRUE(read == record);
    EXPECT_EQ(sent.ReadPosition(), sent.TotalLength());

    for (size_t count = 0; count < form.Values().size(); ++count) {
        MessageStream truncated = form.Stream(count);
        Record target = other;
        EXPECT_THROW(target.Read(truncated), MessageStreamError) << count << " bytes";
        EXPECT_TRUE(target == other) << count << " bytes";
    }
}

}  // namespace qnd
