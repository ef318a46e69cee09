/*
 * Checks the texts shown for action codes, scan result codes and updater events, with attention to
 * codes outside the known ranges. Action and result lookups answer those with "Unknown", while the
 * updater lookup answers with an empty text.
 */
#include "protocol/ScanTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace qnd {
namespace {

TEST(ScanTexts, ActionNames) {
    EXPECT_EQ(GetActionName(0), u"Block");
    EXPECT_EQ(GetActionName(1), u"Allow");
    // One value just past the last action and one just below the first.
    for (const int32_t action : {2, -1}) {
        EXPECT_EQ(GetActionName(action), u"Unknown") << action;
    }
}

TEST(ScanTexts, ResultNamesAndDescriptions) {
    // The position in this array is the result code, and the descriptions below follow the same
    // order, so a new result has to be added to both at the same place.
    const std::u16string names[] = {
        u"Clean",       u"Infected",  u"Disinfected",        u"Suspicious",
        u"Not Scanned", u"Corrupted", u"Access Denied",      u"Canceled",
        u"Failure",     u"Skipped",   u"Password Protected",
    };
    const std::u16string descriptions[] = {
        u"The file did not contain any malicious content.",
        u"The file was infected with malicious content.",
        u"The file was successfully disinfected.",
        u"The file contains suspicious content.",
        u"Not Scanned.",
        u"The file being scanned was corrupted and so scanning could not complete.",
        u"Could not gain access to the file to scan. You may not have permission to access the "
        u"file.",
        u"The scan was canceled by an external source or the scan timed out.",
        u"There was an internal failure and the scan could not be completed.",
        u"The file was skipped because it could not be disinfected.",
        u"The file was password protected and therefore could not be scanned. It may or may not "
        u"be safe.",
    };
    // The bound 10 is the last index of the two arrays and must grow along with them.
    for (int32_t code = 0; code <= 10; ++code) {
        EXPECT_EQ(GetResultName(code), names[code]) << code;
        EXPECT_EQ(GetResultDescription(code), descriptions[code]) << code;
    }
    // Both edges of the range, plus the lowest possible integer, which an index computed without a
    // lower bound check would mishandle.
    for (const int32_t code : {11, -1, INT32_MIN}) {
        EXPECT_EQ(GetResultName(code), u"Unknown") << code;
        EXPECT_EQ(GetResultDescription(code), u"Unknown") << code;
    }
}

TEST(ScanTexts, UpdaterEventTexts) {
    // Codes 32, 41 and 42 have texts of their own. The others sampled from 0 to 51 share the
    // general error text, including 31 and 40, which sit right beside the special ones. 52 and -1
    // lie just outside and give an empty text.
    const std::pair<int32_t, std::u16string> cases[] = {
        {0, u"Error - Check logs"},
        {1, u"Error - Check logs"},
        {31, u"Error - Check logs"},
        {32, u"Proxy authorization failed"},
        {40, u"Error - Check logs"},
        {41, u"Cannot connect to proxy"},
        {42, u"Cannot resolve proxy address"},
        {51, u"Error - Check logs"},
        {52, u""},
        {-1, u""},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(GetUpdaterEventText(code), text) << code;
    }
}

}  // namespace
}  // namespace qnd
