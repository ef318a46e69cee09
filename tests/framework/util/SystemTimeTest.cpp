/*
 * Checks calendar arithmetic, parsing, conversion and formatting of SystemTime, along with the
 * calendar and time zone helpers beneath it. Values are built field by field and may be invalid on
 * purpose: Normalize carries excess upwards, while conversions and formatters refuse such values
 * or leave parts empty. The time zone and the ICU default locale belong to the whole process, so
 * scoped helpers set them and restore them afterwards.
 */
#include "framework/util/SystemTime.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "framework/util/Calendar.h"
#include "framework/util/TimeZone.h"
#include "platform/LocaleDateFormat.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

// Leaves the weekday, the third field, at 0 whatever the date is. Tests that compare whole values
// must therefore normalize the expected one or copy the weekday over.
SystemTime At(uint16_t year, uint16_t month, uint16_t day, uint16_t hour = 0, uint16_t minute = 0,
              uint16_t second = 0, uint16_t milliseconds = 0) {
    SystemTime t{year, month, 0, day, hour, minute, second, milliseconds};
    return t;
}

std::u16string Iso(SystemTime t) {
    return t.FormatIso();
}

// Pins the process's zone for one test and puts the old one back.
class ZoneScope {
  public:
    explicit ZoneScope(const char* zone) {
        // Copied before setenv, which may invalidate the pointer. The flag tells an unset variable
        // from an empty one.
        if (const char* old = std::getenv("TZ")) {
            old_ = old;
            hadOld_ = true;
        }
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ; the destructor needs the same call after
        // restoring it.
        tzset();
    }
    ~ZoneScope() {
        hadOld_ ? setenv("TZ", old_.c_str(), 1) : unsetenv("TZ");
        tzset();
    }

  private:
    std::string old_;
    bool hadOld_ = false;
};

TEST(Calendar, Tables) {
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_EQ(DaysInMonth(2, 2024), 29u);
    EXPECT_EQ(DaysInMonth(2, 2100), 28u);
    EXPECT_EQ(DaysInYear(2024), 366u);
    EXPECT_EQ(DayOfYear(2024, 2, 29), 60u);
    EXPECT_EQ(DayOfYear(2024, 3, 1), 61u);
    EXPECT_EQ(DayOfYear(2023, 3, 1), 60u);
    EXPECT_EQ(DayOfYear(2023, 12, 31), 365u);
    // Day numbers on both sides of 1 January 1970 must survive the round trip; 19723 is 1 January
    // 2024.
    for (int64_t days : {int64_t{-800000}, int64_t{0}, int64_t{19723}, int64_t{23000000}}) {
        const CivilDate date = CivilFromDays(days);
        EXPECT_EQ(DaysSinceEpoch(date.year, date.month, date.day), days);
    }
}

TEST(Calendar, MonthOutsideTheYearGivesNoDays) {
    // 0 days serves as the answer for a month that doesn't exist, including the largest a 16-bit
    // field can hold.
    for (uint32_t month : {0u, 13u, 65535u}) {
        EXPECT_FALSE(IsMonth(month));
        EXPECT_EQ(DaysInMonth(month, 2024), 0u);
        EXPECT_EQ(DayOfYear(2024, month, 5), 0u);
    }
}

TEST(SystemTime, NormalizeCarriesUpwards) {
    struct Case {
        SystemTime value;
        std::u16string iso;
        uint16_t dayOfWeek;
    };
    // Month 0 is December of the year before. 48 hours, 120 minutes and 3600 seconds add up to two
    // days and three hours. Day 400 of January 2023 leaves 35 after that year's 365 days, which is
    // 4 February 2024. Weekdays count from Sunday as 0.
    const Case cases[] = {
        {At(2023, 12, 31, 23, 59, 59, 1000), u"2024-01-01 00:00:00", 1},
        {At(2024, 0, 15), u"2023-12-15 00:00:00", 5},
        {At(2023, 14, 1), u"2024-02-01 00:00:00", 4},
        {At(2023, 2, 29), u"2023-03-01 00:00:00", 3},
        {At(2024, 2, 29), u"2024-02-29 00:00:00", 4},
        {At(2024, 12, 32), u"2025-01-01 00:00:00", 3},
        {At(2024, 1, 1, 48, 120, 3600), u"2024-01-03 03:00:00", 3},
        {At(2023, 1, 400), u"2024-02-04 00:00:00", 0},
    };
    for (const auto& c : cases) {
        SystemTime t = c.value;
        EXPECT_EQ(t.Normalize(), c.dayOfWeek) << WideToUtf8(c.iso);
        EXPECT_EQ(t.FormatIso(), c.iso);
        EXPECT_EQ(t.dayOfWeek, c.dayOfWeek);
        EXPECT_LT(t.milliseconds, 1000);
    }
    // Carrying only goes upwards: day 0 is left as it is and doesn't become the last day of
    // February.
    SystemTime zeroDay = At(2024, 3, 0);
    zeroDay.Normalize();
    EXPECT_EQ(zeroDay.day, 0);
    EXPECT_EQ(zeroDay.month, 3);
}

TEST(SystemTime, CalendarArithmetic) {
    // The month moves first and the day then carries over: 31 February is 3 March in 2023, but 2
    // March in the leap year 2024.
    EXPECT_EQ(Iso(At(2023, 1, 31).AddMonths(1)), u"2023-03-03 00:00:00");
    EXPECT_EQ(Iso(At(2024, 1, 31).AddMonths(1)), u"2024-03-02 00:00:00");
    EXPECT_EQ(Iso(At(2024, 1, 15).AddMonths(-14)), u"2022-11-15 00:00:00");
    EXPECT_EQ(Iso(At(2024, 3, 15).AddMonths(-3)), u"2023-12-15 00:00:00");
    EXPECT_EQ(Iso(At(2024, 3, 15).AddMonths(-12)), u"2023-03-15 00:00:00");
    // 90061 seconds are one day, one hour, one minute and one second.
    EXPECT_EQ(Iso(At(2024, 1, 1).AddSeconds(90061)), u"2024-01-02 01:01:01");
    const SystemTime start = At(2024, 12, 31, 23, 0, 0);
    EXPECT_EQ(Iso(start.Plus(At(0, 0, 0, 2, 30))), u"2025-01-01 01:30:00");
    EXPECT_EQ(Iso(start.PlusSeconds(3600)), u"2025-01-01 00:00:00");
    // Plus and PlusSeconds return new values, unlike the Add methods' names may suggest for their
    // own object; the start must be unchanged.
    EXPECT_EQ(Iso(start), u"2024-12-31 23:00:00");
}

TEST(SystemTime, Parse) {
    SystemTime t = At(2000, 1, 1, 1, 2, 3, 4);
    t.Parse(u"2024-03-05 07:08:09");
    // A full text sets the weekday too and clears the milliseconds, which were 4.
    EXPECT_EQ(t, (SystemTime{2024, 3, 2, 5, 7, 8, 9, 0}));
    // A time without seconds isn't recognized, so the value stays as it was.
    t.Parse(u"10:11");
    EXPECT_EQ(t, (SystemTime{2024, 3, 2, 5, 7, 8, 9, 0}));
    // A date alone keeps the time, and a time alone keeps the date. Second 60 below carries
    // through to midnight of the next day.
    t.ParseA("2024-3-6");
    EXPECT_EQ(Iso(t), u"2024-03-06 07:08:09");
    t.Parse(u"23:59:60Z");
    EXPECT_EQ(Iso(t), u"2024-03-07 00:00:00");
    // Text without a date or time must not even normalize the value, so month 0 and day 99 remain.
    SystemTime untouched = At(2024, 0, 99);
    untouched.Parse(u"nothing");
    EXPECT_EQ(untouched, At(2024, 0, 99));
}

TEST(SystemTime, ExactDifferences) {
    EXPECT_EQ(At(2024, 1, 2).DiffSeconds(At(2024, 1, 1, 12)), 43200);
    EXPECT_EQ(At(2024, 1, 1, 12).DiffSeconds(At(2024, 1, 2)), -43200);
    // A difference of 1.999 seconds gives 1: the fraction is cut, not rounded.
    EXPECT_EQ(At(2024, 1, 1, 0, 0, 1, 999).DiffSeconds(At(2024, 1, 1)), 1);
    EXPECT_EQ(At(2024, 1, 1, 0, 0, 0, 1).DiffMilliseconds(At(2023, 12, 31, 23, 59, 59, 999)), 2);
    EXPECT_EQ(At(2024, 1, 1).DiffMilliseconds(At(2023, 1, 1)), int64_t{365} * 86400000);
    EXPECT_EQ(At(1800, 1, 1, 6).DiffSeconds(At(1800, 1, 1)), 21600);
    EXPECT_EQ(At(2100, 1, 1).DiffSeconds(At(1970, 1, 1)), int64_t{4102444800});
}

TEST(SystemTime, UnixMillisecondsOfValidValuesOnly) {
    struct Case {
        SystemTime time;
        bool valid;
        int64_t milliseconds;
    };
    const Case cases[] = {
        {At(1970, 1, 1), true, 0},
        {At(2023, 11, 14, 22, 13, 20, 123), true, 1700000000123},
        {At(1969, 12, 31, 23, 59, 58, 500), true, -1500},
        {At(2024, 2, 29), true, 1709164800000},
        {At(2023, 2, 29), false, 0},
        {At(2024, 13, 1), false, 0},
        {At(2024, 1, 1, 24), false, 0},
        {At(2024, 1, 1, 0, 0, 0, 1000), false, 0},
    };
    for (const auto& c : cases) {
        int64_t milliseconds = 0;
        EXPECT_EQ(c.time.ToUnixMilliseconds(milliseconds), c.valid) << c.milliseconds;
        EXPECT_EQ(milliseconds, c.milliseconds);
        if (c.valid) {
            SystemTime back = SystemTime::FromUnixMilliseconds(milliseconds);
            // The conversion back computes the weekday, while At left it 0; without this the
            // comparison would fail.
            back.dayOfWeek = c.time.dayOfWeek;
            EXPECT_EQ(back, c.time);
        }
    }
}

// The 16-bit year holds 0 to 65535; a time outside is an invalid value, not a wrapped year.
TEST(SystemTime, UnixMillisecondsAtAndPastBothEndsOfTheRange) {
    constexpr int64_t kDay = 86400000;
    const int64_t earliest = DaysSinceEpoch(0, 1, 1) * kDay;
    // The last millisecond before year 65536, the first that no longer fits in 16 bits.
    const int64_t latest = DaysSinceEpoch(65536, 1, 1) * kDay - 1;
    struct Case {
        int64_t milliseconds;
        std::u16string iso;  // empty for an invalid value
    };
    const Case cases[] = {
        {earliest, u"0-01-01 00:00:00"},
        {latest, u"65535-12-31 23:59:59"},
        {earliest - 1, u""},
        {latest + 1, u""},
        {std::numeric_limits<int64_t>::min(), u""},
        {std::numeric_limits<int64_t>::max(), u""},
        {std::numeric_limits<int64_t>::min() + kDay - 1, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.milliseconds);
        const SystemTime time = SystemTime::FromUnixMilliseconds(c.milliseconds);
        EXPECT_EQ(time.IsValid(), !c.iso.empty());
        if (c.iso.empty()) {
            // An unrepresentable time comes back with all fields zero, the extremes of int64_t
            // included.
            EXPECT_EQ(time, SystemTime{});
            continue;
        }
        EXPECT_EQ(Iso(time), c.iso);
        int64_t back = 0;
        EXPECT_TRUE(time.ToUnixMilliseconds(back));
        EXPECT_EQ(back, c.milliseconds);
    }
}

TEST(SystemTime, IsSameWeek) {
    // Weeks run from Sunday to Saturday, and 24 December 2023 is a Sunday. The week from 31
    // December to 6 January shows that a change of year must not split it, in either order.
    EXPECT_TRUE(At(2023, 12, 24).IsSameWeek(At(2023, 12, 30)));
    EXPECT_FALSE(At(2023, 12, 30).IsSameWeek(At(2023, 12, 31)));
    EXPECT_TRUE(At(2023, 12, 31).IsSameWeek(At(2024, 1, 6)));
    EXPECT_TRUE(At(2024, 1, 6).IsSameWeek(At(2023, 12, 31)));
    EXPECT_FALSE(At(2024, 1, 7).IsSameWeek(At(2024, 1, 6)));
    EXPECT_FALSE(At(2022, 12, 31).IsSameWeek(At(2024, 1, 1)));
    // A date from the console link may hold any month.
    EXPECT_FALSE(At(2024, 13, 1).IsSameWeek(At(2024, 12, 31)));
    EXPECT_FALSE(At(2024, 1, 1).IsSameWeek(At(2024, 0, 1)));
    EXPECT_EQ(At(2024, 13, 1).DayOfYear(), 0u);
}

TEST(SystemTime, OleDatesRoundTrip) {
    struct Case {
        SystemTime value;
        double date;
    };
    // The whole part counts days from 30 December 1899, and the fraction is the time of day even
    // when the number is negative. 06:00 on 29 December is therefore -1.25 and not -0.75.
    const Case cases[] = {
        {At(1899, 12, 30), 0.0},         {At(1899, 12, 30, 6), 0.25},
        {At(1899, 12, 29, 6), -1.25},    {At(1900, 1, 1), 2.0},
        {At(2024, 2, 29, 18), 45351.75}, {At(100, 1, 1), -657434.0},
        {At(9999, 12, 31), 2958465.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.value.ToOleDate(), c.date);
        SystemTime back;
        ASSERT_TRUE(back.FromOleDate(c.date));
        SystemTime expected = c.value;
        // Fills in the weekday, which FromOleDate sets as well.
        expected.Normalize();
        EXPECT_EQ(back, expected);
    }
    // A double can't hold every millisecond exactly, so the way back has to round to the nearest
    // one.
    for (const SystemTime& t : {At(2024, 7, 14, 13, 45, 12, 345), At(1850, 3, 1, 23, 59, 59, 999),
                                At(2400, 2, 29, 0, 0, 0, 1)}) {
        SystemTime back;
        ASSERT_TRUE(back.FromOleDate(t.ToOleDate()));
        SystemTime expected = t;
        expected.Normalize();
        EXPECT_EQ(back, expected);
    }
    SystemTime unchanged = At(2024, 1, 1);
    EXPECT_FALSE(unchanged.FromOleDate(1e12));
    EXPECT_FALSE(unchanged.FromOleDate(std::nan("")));
    EXPECT_EQ(unchanged, At(2024, 1, 1));
}

TEST(SystemTime, FixedTextForms) {
    SystemTime t = At(1994, 11, 6, 8, 49, 37);
    // Sets the weekday that both texts begin with; At alone would leave it 0, which happens to be
    // right for this Sunday.
    t.Normalize();
    EXPECT_EQ(t.FormatHttpDate(), u"Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(t.FormatIso(), u"1994-11-06 08:49:37");
    {
        // The mail form ends in the local zone's offset, so the zone must be pinned for a fixed
        // text.
        ZoneScope zone("UTC0");
        EXPECT_EQ(t.FormatMailDate(), u"Sun, 06 Nov 1994 08:49:37 +0000");
    }
    SystemTime broken = At(2024, 13, 1);
    // Neither month 13 nor weekday 9 has a name; both come out empty and must not index past the
    // name tables.
    broken.dayOfWeek = 9;
    EXPECT_EQ(broken.FormatHttpDate(), u", 01  2024 00:00:00 GMT");
}

TEST(SystemTime, TravelsAsSixteenLittleEndianBytes) {
    const SystemTime t{2024, 3, 2, 5, 7, 8, 9, 999};
    // Eight 16-bit fields, low byte first: 2024 is 0x07E8, stored as E8 07. The weekday comes
    // before the day.
    const std::array<uint8_t, 16> bytes = {0xE8, 0x07, 3, 0, 2, 0, 5,    0,
                                           7,    0,    8, 0, 9, 0, 0xE7, 0x03};
    EXPECT_EQ(t.ToBytes(), bytes);
    EXPECT_EQ(SystemTime::FromBytes(bytes), t);
}

TEST(TimeZone, OffsetsAndLocalTime) {
    {
        // A POSIX zone text counts hours west of UTC as positive, as the bias does, while the
        // printed offset has the opposite sign.
        ZoneScope zone("EST5");
        EXPECT_EQ(FormatLocalZoneOffset(), u"-0500");
        EXPECT_EQ(GetTimeZoneBiasMinutes(), 300);
        SystemTime t = At(2040, 6, 1, 12, 0, 0, 250);
        ASSERT_TRUE(t.ToLocal());
        EXPECT_EQ(Iso(t), u"2040-06-01 07:00:00");
        EXPECT_EQ(t.milliseconds, 250);
        // ToTimeT takes the fields as local time, so 07:00 here is 12:00 UTC. The year 2040 needs
        // more than a signed 32-bit count.
        EXPECT_EQ(At(2040, 6, 1, 7).ToTimeT(), int64_t{2222164800});
    }
    {
        ZoneScope zone("IST-5:30");
        EXPECT_EQ(FormatLocalZoneOffset(), u"+0530");
        // 1 January 2024 00:00 UTC as a FILETIME.
        const uint64_t fileTime = (uint64_t{1704067200} + 11644473600) * 10000000;
        // The tolerance of 1e-9 days is below a tenth of a millisecond.
        EXPECT_NEAR(FileTimeToLocalOleDate(fileTime), At(2024, 1, 1, 5, 30).ToOleDate(), 1e-9);
        // The clock is read twice, so the two results may differ; one minute, 1/1440 of a day, is
        // allowed.
        EXPECT_NEAR(GetLocalNowAsOleDate(), SystemTime::NowLocal().ToOleDate(), 1.0 / 1440);
    }
    {
        ZoneScope zone("UTC0");
        EXPECT_EQ(FormatLocalZoneOffset(), u"+0000");
        SystemTime invalid = At(2024, 2, 30);
        EXPECT_FALSE(invalid.ToLocal());
    }
}

// Sets US English as ICU's default locale for a test and restores the previous one, since the
// default is shared by the process.
class LocaleFormatTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // ICU calls do nothing if the status passed in already holds an error, so it has to start
        // as U_ZERO_ERROR.
        UErrorCode status = U_ZERO_ERROR;
        saved_ = icu::Locale::getDefault();
        icu::Locale::setDefault(icu::Locale("en_US"), status);
    }
    void TearDown() override {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved_, status);
    }
    icu::Locale saved_;
};

// Other characters are cut to one byte, so this only suits texts that are otherwise ASCII.
std::string Narrow(const std::u16string& text) {
    // ICU may put narrow no-break spaces before the day period; compare with plain blanks.
    std::string out;
    for (char16_t c : text) {
        out += (c == u'\u202F' || c == u'\u00A0') ? ' ' : static_cast<char>(c);
    }
    return out;
}

TEST_F(LocaleFormatTest, FollowsTheProcessLocale) {
    const SystemTime t = At(1994, 11, 6, 20, 49, 37);
    EXPECT_EQ(Narrow(t.FormatDateW(kDateShortDate)), "11/6/1994");
    EXPECT_EQ(Narrow(t.FormatDateW(kDateLongDate)), "Sunday, November 6, 1994");
    EXPECT_EQ(Narrow(t.FormatDateTimeW(kDateShortDate, 0)), "11/6/1994 8:49:37 PM");
    EXPECT_EQ(Narrow(t.FormatDateTimeW(kDateShortDate, kTimeNoSeconds)), "11/6/1994 8:49 PM");
    EXPECT_EQ(Narrow(t.FormatDateTimeW(kDateShortDate, kTimeForce24HourFormat)),
              "11/6/1994 20:49:37");
    EXPECT_EQ(Narrow(t.FormatDateTimeW(kDateShortDate, kTimeNoTimeMarker)), "11/6/1994 8:49:37");
    EXPECT_EQ(t.FormatDateA(kDateShortDate), "11/6/1994");
    UErrorCode status = U_ZERO_ERROR;
    // The new default must take effect on the next call, so a formatter may not hold on to the
    // earlier locale.
    icu::Locale::setDefault(icu::Locale("de_DE"), status);
    EXPECT_EQ(Narrow(t.FormatDateTimeW(kDateShortDate, 0)), "6.11.1994 20:49:37");
}

TEST_F(LocaleFormatTest, InvalidValueGivesEmptyText) {
    EXPECT_EQ(At(2024, 2, 30).FormatDateW(kDateShortDate), u"");
    EXPECT_EQ(At(2024, 1, 1, 24).FormatDateTimeW(kDateShortDate, 0), u"");
    // ICU's Gregorian calendar switches to Julian dates before October 1582 by default, which
    // would shift this day; the same date must come out.
    EXPECT_EQ(Narrow(At(1500, 3, 1).FormatDateW(kDateShortDate)), "3/1/1500");
}

}  // namespace
}  // namespace qnd
