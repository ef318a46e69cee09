/*
 * Checks that the complete plugin settings are the HTTP, mail, result action, scan option and
 * proxy records written one after another, with nothing between them. The default form is built by
 * hand in that order, and a sample changed in all five records is written and read back.
 */
#include "protocol/PluginSettings.h"

#include <gtest/gtest.h>

#include "tests/protocol/RecordFormTesting.h"

namespace qnd {
namespace {

// Touches each of the five records, so a record missing from Write, Read or the comparison has a
// difference to reveal it.
PluginSettings ChangedSettings() {
    PluginSettings settings;
    settings.Http.Enabled = false;
    settings.Http.BlockPages.Folder = u"pages";
    settings.Http.BlockPages.Pages.Insert(u"Virus.html");
    settings.Http.ResultPages.Pages[1] = u"Virus.html";
    settings.Mail.ScanSMTPQueue = false;
    // Removing a default entry shows that reading doesn't put it back.
    settings.ResultActions.Entries.erase(10);
    settings.ResultActions.Entries[1].Action = ScanAction::Allow;
    settings.Options.UseHeuristicScanning = true;
    settings.Proxy.Password = u"secret";
    return settings;
}

TEST(PluginSettings, DefaultFormIsTheFiveRecordsBackToBack) {
    WireBytes form;
    form.Byte(1).Byte(0).Byte(0).UInt32(0).Text(u"").Text(u"").UInt32(0).Text(u"").UInt32(0);
    form.Byte(1).Byte(1).Byte(1);
    form.UInt32(6);
    // Each entry is its key, the result code again, action 0 (Block), an empty plan name and the
    // notification switch. Naming the first std::pair gives the list its element type, so the
    // others can be plain braces.
    for (const auto& [code, notify] : {std::pair{1, 1}, {3, 1}, {5, 0}, {6, 0}, {8, 1}, {10, 0}}) {
        form.UInt32(code).UInt32(code).UInt32(0).Text(u"").Byte(notify);
    }
    form.Byte(0).UInt32(0).Byte(1).UInt32(250);
    form.Byte(0).Byte(1).Text(u"localhost").UInt32(80).Text(u"").Text(u"").Byte(0).Byte(0).Byte(0);
    ExpectStreamForm(PluginSettings{}, form, ChangedSettings());
}

TEST(PluginSettings, ReadAfterWriteGivesEveryRecordBack) {
    MessageStream stream;
    ChangedSettings().Write(stream);
    PluginSettings settings;
    settings.Read(stream);
    EXPECT_EQ(settings, ChangedSettings());
    // Ending exactly at the end shows that the five readers together take as many bytes as the
    // writers gave.
    EXPECT_EQ(stream.ReadPosition(), stream.TotalLength());
}

}  // namespace
}  // namespace qnd
