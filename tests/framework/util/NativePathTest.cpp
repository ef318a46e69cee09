/*
 * Converts UTF-16 paths to UTF-8 with forward slashes; a lone surrogate becomes the replacement
 * character, not an error.
 */
#include "framework/util/NativePath.h"

#include <gtest/gtest.h>

namespace qnd {
namespace {

TEST(NativePath, BackslashesBecomeSlashesInUtf8) {
    EXPECT_EQ(ToNativePath(u"\\opt\\qnd\\Bases"), "/opt/qnd/Bases");
    EXPECT_EQ(ToNativePath(u"a/b\\caf\u00E9"), "a/b/caf\xC3\xA9");
    EXPECT_EQ(ToNativePath(u"x\xD800"), "x\xEF\xBF\xBD");
}

}  // namespace
}  // namespace qnd
