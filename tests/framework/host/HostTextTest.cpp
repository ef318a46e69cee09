/*
 * Checks that text written into a fixed host field is cut or zero-filled to fit, that a field
 * without a terminator still reads back, and that nested module guards unwind in order.
 */
#include "framework/host/HostText.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/host/ModuleState.h"

namespace qnd {
namespace {

TEST(HostText, LongTextIsCutAtUnit255WithATerminator) {
    // One unit longer than the field, so that an overrun would change the pattern in the last
    // unit.
    char16_t field[kHostTextUnits + 1];
    std::memset(field, 0xAB, sizeof field);
    const std::u16string text(300, u'x');
    WriteHostText(field, text.c_str());
    EXPECT_EQ(std::u16string(field), std::u16string(255, u'x'));
    EXPECT_EQ(field[255], u'\0');
    EXPECT_EQ(field[256], char16_t{0xABAB});  // nothing written past the field
}

TEST(HostText, ShortTextZeroFillsTheRest) {
    char16_t field[kHostTextUnits];
    std::memset(field, 0xAB, sizeof field);
    WriteHostText(field, u"abc");
    EXPECT_EQ(ReadHostText(field), u"abc");
    for (size_t unit = 3; unit < kHostTextUnits; ++unit) {
        ASSERT_EQ(field[unit], u'\0');
    }
    // A null source empties the field, which still holds abc at this point.
    WriteHostText(field, nullptr);
    EXPECT_EQ(ReadHostText(field), u"");
}

TEST(HostText, UnterminatedFieldReadsAs255Units) {
    char16_t field[kHostTextUnits];
    std::fill(std::begin(field), std::end(field), u'y');
    EXPECT_EQ(ReadHostText(field), std::u16string(255, u'y'));
}

TEST(ModuleState, GuardRestoresThePreviousModule) {
    const ModuleState outer{"outer"};
    const ModuleState inner{"inner"};
    EXPECT_EQ(CurrentModuleState(), nullptr);
    {
        // Each guard puts back what was current when it was made: inner gives way to outer, then
        // outer to null.
        const ModuleStateGuard first(outer);
        {
            const ModuleStateGuard second(inner);
            EXPECT_EQ(CurrentModuleState(), &inner);
        }
        EXPECT_EQ(CurrentModuleState(), &outer);
    }
    EXPECT_EQ(CurrentModuleState(), nullptr);
}

}  // namespace
}  // namespace qnd
