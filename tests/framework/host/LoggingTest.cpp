/*
 * Checks the source records and log lines that the logging helpers hand to the host. A fake is
 * bound into the Logging table; each test calls helpers and then reads what the fake recorded
 * through Sources() or Lines(). Narrow and wide line helpers reach different entries, but the fake
 * reports both texts as UTF-16, so the expectations need just one form.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/host/LogFormat.h"
#include "framework/host/LogSource.h"
#include "outside/host/LoggingFake.h"
#include "tests/framework/host/HostServiceTest.h"

namespace qnd::test {
namespace {

constexpr char16_t kId[] = u"{3883a44f-8b0c-494e-98c1-fde6902556c6}";

class LoggingTest : public HostServiceTest {
  protected:
    // The base class and the logging member are constructed before this body runs, so the table is
    // bound to a finished fake.
    LoggingTest() { Bind(logging, Logging::Bind); }
    LoggingFake logging;
};

TEST_F(LoggingTest, PlainSourceRecordCarriesTheNameCutToSixty) {
    // Ten units over the limit: the record keeps 60, and the registration still succeeds.
    const std::u16string name(70, u'n');
    EXPECT_EQ(RegisterLogSource(kId, name.c_str()), LoggingFake::kSourceHandle);
    ASSERT_EQ(logging.Sources().size(), 1u);
    const auto source = logging.Sources()[0];
    EXPECT_FALSE(source.narrow);
    EXPECT_EQ(source.size, 504u);
    EXPECT_EQ(source.kind, 304u);
    EXPECT_EQ(source.firstValue, 0u);
    EXPECT_EQ(source.secondValue, 0u);
    EXPECT_EQ(source.name, name.substr(0, 60));
    EXPECT_EQ(source.identifier, kId);
    EXPECT_EQ(source.typeTag, 0u);
    EXPECT_EQ(source.thirdText, u"");
    EXPECT_EQ(source.reserved, 0u);
}

TEST_F(LoggingTest, ExtendedAndNarrowSourceRecords) {
    // One character over the limit, to show that the third text is cut to 60 like the name.
    const std::string longText(61, 't');
    RegisterLogSourceExA("{id}", "Quendal AV for Halvorn", longText.c_str());
    RegisterLogSourceA("{id}", "Quendal AV for Halvorn");
    RegisterLogSourceEx(kId, u"Quendal AV for Halvorn", u"third");
    const auto sources = logging.Sources();
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_TRUE(sources[0].narrow);
    // The size follows the width, 268 for narrow and 504 for wide. The kind follows the form: 821
    // with a third text, 304 without, whatever the width.
    EXPECT_EQ(sources[0].size, 268u);
    EXPECT_EQ(sources[0].kind, 821u);
    EXPECT_EQ(sources[0].firstValue, 2u);
    EXPECT_EQ(sources[0].secondValue, 2u);
    EXPECT_EQ(sources[0].typeTag, 0x80000002u);
    EXPECT_EQ(sources[0].thirdText, std::u16string(60, u't'));
    EXPECT_EQ(sources[0].identifier, u"{id}");
    EXPECT_EQ(sources[1].kind, 304u);
    EXPECT_EQ(sources[1].name, u"Quendal AV for Halvorn");
    EXPECT_EQ(sources[1].typeTag, 0u);
    EXPECT_EQ(sources[2].size, 504u);
    EXPECT_EQ(sources[2].kind, 821u);
    EXPECT_EQ(sources[2].thirdText, u"third");
}

TEST_F(LoggingTest, MissingRegistrationEntryGivesSourceZero) {
    // The record bound over the fixture's table has 53 entries, all zero, so the helper has no
    // registration function to call and reports source 0.
    Logging::Bind(OfferedInterfaceRecord(u"Logging Interface", std::vector<uintptr_t>(53)).Data());
    EXPECT_EQ(RegisterLogSource(kId, u"name"), 0u);
}

TEST_F(LoggingTest, FormattedLinesKeepTheirContextAndLevel) {
    LogContextMessage(7, u"HTTP", u"10.0.0.1:80", u"alice", kLogWarning, 0,
                      u"Scan failure %08X scanning %s.", 0x80004005u, u"http://x/");
    LogContextMessageA(7, "", "", "", kLogError, 0, "%d threats", 3);
    LogMessageA(7, "update", kLogTrace, 1, "%s", "downloading");
    LogMessage(7, u"update", kLogNotable, 1, u"done");
    const auto lines = logging.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].entry, "WriteContext");
    EXPECT_EQ(lines[0].source, 7u);
    EXPECT_EQ(lines[0].category, u"HTTP");
    EXPECT_EQ(lines[0].connection, u"10.0.0.1:80");
    EXPECT_EQ(lines[0].userName, u"alice");
    // The fake sees a level as its number: warning is 1, notable 2 and trace 3.
    EXPECT_EQ(lines[0].level, 1u);
    EXPECT_EQ(lines[0].flag, 0u);
    EXPECT_EQ(lines[0].message, u"Scan failure 80004005 scanning http://x/.");
    EXPECT_EQ(lines[1].entry, "WriteContextA");
    EXPECT_EQ(lines[1].message, u"3 threats");
    EXPECT_EQ(lines[2].entry, "WriteA");
    EXPECT_EQ(lines[2].category, u"update");
    EXPECT_EQ(lines[2].level, 3u);
    EXPECT_EQ(lines[2].flag, 1u);
    EXPECT_EQ(lines[2].message, u"downloading");
    EXPECT_EQ(lines[3].entry, "Write");
    EXPECT_EQ(lines[3].level, 2u);
    EXPECT_EQ(lines[3].message, u"done");
}

TEST_F(LoggingTest, RefusedFormatIsWrittenAsItStands) {
    // A %n would write through a pointer argument, and none is passed. The formatter refuses it
    // and the raw format becomes the message, so the line is not lost.
    LogContextMessage(7, u"", u"", u"", kLogError, 0, u"count %n");
    ASSERT_EQ(logging.Lines().size(), 1u);
    EXPECT_EQ(logging.Lines()[0].message, u"count %n");
}

}  // namespace
}  // namespace qnd::test
