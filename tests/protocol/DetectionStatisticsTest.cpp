/*
 * Pins down the stream form of threat counts and of the per-protocol statistics built from them,
 * and how the reader treats odd input. Samples are compared with hand-built bytes through
 * ExpectStreamForm, whose last argument is a differing record to read into, so leftovers from
 * before the read would show. Repeated keys and a negative count are fed to Read directly, because
 * no written map produces them.
 */
#include <gtest/gtest.h>

#include "protocol/DetectionStatistics.h"
#include "protocol/ThreatCountMap.h"
#include "tests/protocol/RecordFormTesting.h"

namespace qnd {
namespace {

ThreatCountMap Counts(std::map<uint32_t, uint32_t> counts) {
    ThreatCountMap map;
    map.Counts = std::move(counts);
    return map;
}

TEST(ThreatCountMap, FormInAscendingKeyOrder) {
    // Keys sort as unsigned numbers, so 0x80000000 comes last; in signed order it would come
    // first. The form is the number of pairs, then key and count for each pair.
    ExpectStreamForm(Counts({{0x80000000, 1}, {4, 0xFFFFFFFF}, {1, 2}}),
                     WireBytes()
                         .UInt32(3)
                         .UInt32(1)
                         .UInt32(2)
                         .UInt32(4)
                         .UInt32(0xFFFFFFFF)
                         .UInt32(0x80000000)
                         .UInt32(1),
                     Counts({{9, 9}}));
    ExpectStreamForm(ThreatCountMap{}, WireBytes().UInt32(0), Counts({{9, 9}}));
}

TEST(ThreatCountMap, RepeatedKeyKeepsTheFirstCount) {
    // Two pairs share the key 5, with counts 1 and 7. The 1 stays, and the earlier entry for 9 is
    // gone because reading replaces the map.
    MessageStream stream = WireBytes().UInt32(2).UInt32(5).UInt32(1).UInt32(5).UInt32(7).Stream();
    ThreatCountMap map = Counts({{9, 9}});
    map.Read(stream);
    EXPECT_EQ(map, Counts({{5, 1}}));
}

TEST(ThreatCountMap, NegativeCountReadsAsEmpty) {
    // As a signed number this count is -1. It is taken as no entries, not as four billion pairs to
    // read.
    MessageStream stream = WireBytes().UInt32(0xFFFFFFFF).Stream();
    ThreatCountMap map = Counts({{9, 9}});
    map.Read(stream);
    EXPECT_EQ(map, ThreatCountMap{});
}

TEST(DetectionStatistics, CountsDetectionsPerProtocol) {
    DetectionStatistics statistics;
    // Three calls for the same protocol and threat add up in one entry, which gives the 3 in the
    // form below.
    for (int time = 0; time < 3; ++time) {
        statistics.CountDetection(ScanProtocol::Http, static_cast<uint32_t>(ThreatType::Virus));
    }
    statistics.CountDetection(ScanProtocol::Smtp, static_cast<uint32_t>(ThreatType::Trojan));

    DetectionStatistics other;
    other.CountDetection(ScanProtocol::Pop3, 1);
    // Two protocols follow: key 0 with one pair (threat 1, count 3), then key 1 with one pair
    // (threat 2, count 1).
    ExpectStreamForm(statistics,
                     WireBytes()
                         .UInt32(2)
                         .UInt32(0)
                         .UInt32(1)
                         .UInt32(1)
                         .UInt32(3)
                         .UInt32(1)
                         .UInt32(1)
                         .UInt32(2)
                         .UInt32(1),
                     other);
}

TEST(DetectionStatistics, EmptyIsTheSingleCountZero) {
    DetectionStatistics other;
    other.CountDetection(ScanProtocol::Http, 1);
    ExpectStreamForm(DetectionStatistics{}, WireBytes().UInt32(0), other);
}

TEST(DetectionStatistics, ProtocolWithoutCountsTravels) {
    DetectionStatistics statistics;
    // Indexing alone inserts an empty count map for protocol 2, which is written as its key
    // followed by a count of zero.
    statistics.Protocols[2];
    ExpectStreamForm(statistics, WireBytes().UInt32(1).UInt32(2).UInt32(0), DetectionStatistics{});
}

TEST(DetectionStatistics, RepeatedProtocolKeepsTheFirstCounts) {
    // Protocol 1 comes twice, first with the pair 4 and 6, then with no pairs.
    MessageStream stream =
        WireBytes().UInt32(2).UInt32(1).UInt32(1).UInt32(4).UInt32(6).UInt32(1).UInt32(0).Stream();
    DetectionStatistics statistics;
    statistics.Read(stream);
    ASSERT_EQ(statistics.Protocols.size(), 1u);
    EXPECT_EQ(statistics.Protocols.at(1), Counts({{4, 6}}));
    // The dropped repeat must still be read in full, or whatever follows in the stream would be
    // read from the wrong place.
    EXPECT_EQ(stream.ReadPosition(), stream.TotalLength());
}

}  // namespace
}  // namespace qnd
