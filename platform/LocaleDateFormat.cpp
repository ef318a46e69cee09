/*
 * Formats calendar fields through ICU. The flags choose a skeleton, which names the wanted fields,
 * and the locale's pattern generator turns it into a pattern with the locale's order and
 * separators. The fields then pass through a GMT calendar to a formatter that uses the same
 * calendar, so the hour comes out as it went in.
 */
#include "platform/LocaleDateFormat.h"

#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>

#include <limits>
#include <memory>

namespace qnd {

namespace {

// Drops the day-period fields (a, b, B) outside quoted text, and the blanks they leave.
icu::UnicodeString WithoutTimeMarker(const icu::UnicodeString& pattern) {
    icu::UnicodeString result;
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        const char16_t c = pattern[i];
        // A quote flips the state and is itself copied; a doubled quote flips it twice. "h:mm a"
        // becomes "h:mm " here and "h:mm" after the trimming below.
        quoted = c == u'\'' ? !quoted : quoted;
        if (quoted || (c != u'a' && c != u'b' && c != u'B')) {
            result += c;
        }
    }
    while (result.length() > 0 && u_isUWhiteSpace(result.char32At(result.length() - 1))) {
        result.truncate(result.length() - 1);
    }
    while (result.length() > 0 && u_isUWhiteSpace(result.char32At(0))) {
        result.remove(0, 1);
    }
    return result;
}

std::u16string Format(const LocaleDateTime& value, const icu::UnicodeString& skeleton,
                      bool withoutMarker) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale& locale = icu::Locale::getDefault();
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) {
        return {};
    }
    icu::UnicodeString pattern = generator->getBestPattern(skeleton, status);
    if (withoutMarker) {
        pattern = WithoutTimeMarker(pattern);
    }
    // The Gregorian calendar throughout, as the fields are, without the Julian dates before 1582.
    icu::GregorianCalendar calendar(icu::TimeZone::getGMT()->clone(), locale, status);
    calendar.setGregorianChange(-std::numeric_limits<double>::max(), status);
    // ICU calls do nothing once status holds a failure, so one check covers the steps since the
    // last one.
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status)) {
        return {};
    }
    // Clearing first keeps the current time, which a new calendar starts with, out of the result.
    calendar.clear();
    // ICU counts months from zero, so January, 1 here, is passed as 0.
    calendar.set(value.year, value.month - 1, value.day, value.hour, value.minute, value.second);
    calendar.set(UCAL_MILLISECOND, value.milliseconds);
    format.setCalendar(calendar);
    const UDate date = calendar.getTime(status);
    if (U_FAILURE(status)) {
        return {};
    }
    icu::UnicodeString text;
    format.format(date, text);
    return std::u16string(text.getBuffer(), text.length());
}

}  // namespace

std::u16string FormatLocaleDate(const LocaleDateTime& value, uint32_t flags) {
    return Format(value, (flags & kDateLongDate) ? u"yMMMMEEEEd" : u"yMd", false);
}

std::u16string FormatLocaleTime(const LocaleDateTime& value, uint32_t flags) {
    // "j" stands for the locale's preferred hour form, "H" for 0 to 23. Flags 0x8 and 0x2 together
    // give "Hm".
    icu::UnicodeString skeleton = (flags & kTimeForce24HourFormat) ? u"H" : u"j";
    if (!(flags & kTimeNoMinutesOrSeconds)) {
        skeleton += u"m";
        if (!(flags & kTimeNoSeconds)) {
            skeleton += u"s";
        }
    }
    return Format(value, skeleton, (flags & kTimeNoTimeMarker) != 0);
}

}  // namespace qnd
