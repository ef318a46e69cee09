/*
 * Pins the tagged byte form in which the mail, scan and proxy settings travel, and the decisions
 * that ScanOptions derives from its values. The form tests mostly give ExpectStreamForm a record,
 * its expected bytes and a second record that differs; the helper writes the first, then reads the
 * bytes over the second and tries the truncations. The remaining tests call Read or the deciding
 * methods directly, for input that a writer would not produce or for values at a boundary.
 */
#include <gtest/gtest.h>

#include "protocol/MailSettings.h"
#include "protocol/ProxySettings.h"
#include "protocol/ScanOptions.h"
#include "tests/protocol/RecordFormTesting.h"

namespace qnd {
namespace {

// The changed record is only what the bytes are read over. If it equalled the defaults, a reader
// that did nothing would pass, so the helper asserts that they differ.
TEST(MailSettings, DefaultsScanEveryMailPath) {
    MailSettings changed;
    changed.ScanSMTPQueue = false;
    ExpectStreamForm(MailSettings{}, WireBytes().Byte(1).Byte(1).Byte(1), changed);
}

// The queue switch, left on, must come out as the middle byte between the two protocol switches.
TEST(MailSettings, EachSwitchHasItsOwnPlace) {
    MailSettings settings;
    settings.ScanSMTPProtocol = false;
    settings.ScanPOP3Protocol = false;
    ExpectStreamForm(settings, WireBytes().Byte(0).Byte(1).Byte(0), MailSettings{});
}

// The bytes are spelled out with their tags instead of going through WireBytes: 0x02 stands before
// a one-byte value and 0x04 before a four-byte value with its high byte first, so 250 ends in
// 0xFA.
TEST(ScanOptions, DefaultForm) {
    MessageStream stream;
    ScanOptions{}.Write(stream);
    EXPECT_EQ(ValuesOf(stream), (std::vector<uint8_t>{0x02, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00,
                                                      0x02, 0x01, 0x04, 0x00, 0x00, 0x00, 0xFA}));
}

TEST(ScanOptions, FormOfChangedOptions) {
    ScanOptions options;
    options.UseHeuristicScanning = true;
    options.HeuristicLevel = 2;
    options.SkipBigFiles = false;
    // A negative size travels as its 32-bit pattern, 0xFFFFFFFF, and must read back as -1.
    options.BigFileSizeMB = -1;
    ExpectStreamForm(options, WireBytes().Byte(1).UInt32(2).Byte(0).UInt32(0xFFFFFFFF),
                     ScanOptions{});
    // The same pair the other way round, so that reading also has to turn true into false and -1
    // into 250.
    ExpectStreamForm(ScanOptions{}, WireBytes().Byte(0).UInt32(0).Byte(1).UInt32(250), options);
}

// 0x80 and 2 both have their lowest bit clear, so a reader that looked at that bit alone would
// fail here.
TEST(ScanOptions, ReadTakesAnyNonZeroByteAsTrue) {
    MessageStream stream = WireBytes().Byte(0x80).UInt32(1).Byte(2).UInt32(5).Stream();
    ScanOptions options;
    options.Read(stream);
    EXPECT_TRUE(options.UseHeuristicScanning);
    EXPECT_TRUE(options.SkipBigFiles);
}

// One rule for every path: at the size or over it is big; a size below the least counts as it.
TEST(ScanOptions, BigFileAtOrOverTheSizeInMegabytes) {
    constexpr uint64_t kMegabyte = 1048576;
    struct Case {
        bool skip;
        int32_t sizeMB;
        uint64_t bytes;
        bool big;
    };
    // The rows come in pairs on both sides of the limit. Sizes 0 and -1 act as 1 MB: 1048575 bytes
    // are not big, 1048576 are. With skipping off, even 1000 MB against a limit of 1 is not big.
    const Case cases[] = {
        {true, 1, kMegabyte - 1, false},         {true, 1, kMegabyte, true},
        {true, 250, 250 * kMegabyte - 1, false}, {true, 250, 250 * kMegabyte, true},
        {true, 0, kMegabyte - 1, false},         {true, 0, kMegabyte, true},
        {true, -1, kMegabyte - 1, false},        {true, -1, kMegabyte, true},
        {false, 1, 1000 * kMegabyte, false},
    };
    for (const Case& c : cases) {
        ScanOptions options;
        options.SkipBigFiles = c.skip;
        options.BigFileSizeMB = c.sizeMB;
        EXPECT_EQ(options.IsBigFile(c.bytes), c.big) << c.sizeMB << " MB, " << c.bytes << " bytes";
    }
}

TEST(ScanOptions, EngineScanFlags) {
    struct Case {
        bool heuristics;
        int32_t level;
        uint32_t flags;
    };
    // Levels 0, 1 and 2 give 0x2000 shifted left by the level. Levels outside that range, here 3
    // and -1, fall back to the flag of level 0, and without heuristics the level has no effect.
    const Case cases[] = {
        {true, 0, 0x2000},  {true, 1, 0x4000}, {true, 2, 0x8000}, {true, 3, 0x2000},
        {true, -1, 0x2000}, {false, 0, 0},     {false, 1, 0},     {false, 2, 0},
    };
    for (const Case& c : cases) {
        ScanOptions options;
        options.UseHeuristicScanning = c.heuristics;
        options.HeuristicLevel = c.level;
        EXPECT_EQ(options.EngineScanFlags(), c.flags) << c.heuristics << " " << c.level;
    }
}

TEST(ProxySettings, DefaultForm) {
    ProxySettings changed;
    changed.Password = u"x";
    // Empty texts keep their place in the form, so the three closing flags follow two empty texts
    // here.
    ExpectStreamForm(ProxySettings{},
                     WireBytes()
                         .Byte(0)
                         .Byte(1)
                         .Text(u"localhost")
                         .UInt32(80)
                         .Text(u"")
                         .Text(u"")
                         .Byte(0)
                         .Byte(0)
                         .Byte(0),
                     changed);
}

TEST(ProxySettings, EveryFieldTravelsThePasswordIncluded) {
    ProxySettings proxy;
    proxy.UseProxy = true;
    proxy.AutomaticallyDetectProxyServerAddress = false;
    proxy.Address = u"proxy.example";
    proxy.ProxyPort = 3128;
    // The accented letter fits in one byte but the euro sign in the password does not, so a writer
    // that kept only low bytes would be caught.
    proxy.LoginName = u"\u00e9ric";
    proxy.Password = u"s3cr\u20act";
    proxy.BypassProxyServerForLocalAddresses = true;
    proxy.ProxyRequiresAuthorization = true;
    proxy.NtlmAuthorization = true;
    ExpectStreamForm(proxy,
                     WireBytes()
                         .Byte(1)
                         .Byte(0)
                         .Text(u"proxy.example")
                         .UInt32(3128)
                         .Text(u"\u00e9ric")
                         .Text(u"s3cr\u20act")
                         .Byte(1)
                         .Byte(1)
                         .Byte(1),
                     ProxySettings{});
}

// An empty text in the stream must clear the old one, not leave it standing.
TEST(ProxySettings, ReadReplacesEveryText) {
    ProxySettings proxy;
    proxy.LoginName = u"old login";
    proxy.Password = u"old password";
    MessageStream stream;
    ProxySettings{}.Write(stream);
    proxy.Read(stream);
    EXPECT_EQ(proxy, ProxySettings{});
}

// The two flags read well, then a number stands where the address text belongs. UseProxy is off by
// default and the stream says 1, so the last check shows that fields read before the error are not
// kept either.
TEST(ProxySettings, ReadStopsAtAWrongTag) {
    MessageStream stream = WireBytes().Byte(1).Byte(1).UInt32(7).Stream();
    ProxySettings proxy;
    EXPECT_THROW(proxy.Read(stream), MessageStreamError);
    EXPECT_EQ(proxy, ProxySettings{});
}

}  // namespace
}  // namespace qnd
