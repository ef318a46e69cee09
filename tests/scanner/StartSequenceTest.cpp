/*
 * Starts the scanner component inside a fake host and checks what it asks of the host's services:
 * the order of the calls, the texts and numbers it registers, and what remains after a stop. A
 * test first offers the fakes it needs, with any stored settings already written, then calls
 * host.Start() and reads back what the fakes recorded. The filter hosts are not in the shared set,
 * so filter registrations show up only in tests that offer them. An ASSERT on the size of a
 * recorded list comes before its first element is read.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "framework/host/FilterDescriptors.h"
#include "framework/host/HostText.h"
#include "framework/util/SystemTime.h"
#include "outside/host/DataConsumerFake.h"
#include "outside/host/HTTPFilterHostFake.h"
#include "outside/host/LoggingFake.h"
#include "outside/host/POP3FilterHostFake.h"
#include "outside/host/PermissionsFake.h"
#include "outside/host/SMTPFilterHostFake.h"
#include "outside/host/SMTPQueueHostFake.h"
#include "outside/host/SchedulerFake.h"
#include "outside/host/SettingsStoreFake.h"
#include "tests/scanner/EngineHostTest.h"
#include "tests/support/HostRecordBytes.h"

namespace qnd::test {
namespace {

constexpr char16_t kEngineId[] = u"{3883a44f-8b0c-494e-98c1-fde6902556c6}";
constexpr char16_t kTaskName[] = u"Quendal AV for Halvorn";

class StartSequence : public EngineHostTest {
  protected:
    // Has to run before host.Start(). Filter hosts are offered apart, so a test that calls just
    // this sees no filter registration, which lets the first test compare the whole list of calls.
    void OfferServices() {
        host.Offer(store);
        host.Offer(logging);
        host.Offer(permissions);
        host.Offer(scheduler);
        host.Offer(statistics);
    }

    // The calls of the start sequence, in order, without those of the settings store and the
    // log lines.
    std::vector<std::string> StartCalls() {
        std::vector<std::string> calls;
        for (const HostCall& call : host.Log().Calls()) {
            // The prefix Logging::Write drops the log lines but keeps Logging::RegisterSource,
            // which belongs to the sequence. RegisterComponent is dropped only on an exact match.
            if (!call.entry.starts_with("PersistenceProvider::") &&
                !call.entry.starts_with("Logging::Write") && call.entry != "RegisterComponent") {
                calls.push_back(call.entry);
            }
        }
        return calls;
    }

    SettingsStoreFake store;
    LoggingFake logging;
    PermissionsFake permissions;
    SchedulerFake scheduler;
    DataConsumerFake statistics;
};

TEST_F(StartSequence, CallsTheHostInOrder) {
    OfferServices();
    EXPECT_EQ(host.Start(), 0u);
    // The fake scheduler starts without tasks, so AddTask follows FindTask. With a task of that
    // name already there, UpdateTask takes its place, as ExistingTaskIsUpdated shows.
    std::vector<std::string> expected = {
        "Logging::RegisterSource",
        "Permissions::RegisterObject",
        "Permissions::RegisterObjectNode",
        "Permissions::AddRight",
        "Scheduler::FindTask",
        "Scheduler::AddTask",
        "DataConsumer::RegisterProvider",
    };
    // HTTP, SMTP and POP3 each have scans, scans in progress and infected: 3 * 3 = 9. They come
    // after RegisterProvider because each counter carries the provider's handle.
    expected.insert(expected.end(), 9, "DataConsumer::AddCounter");
    expected.push_back("DataConsumer::AddAction");
    EXPECT_EQ(StartCalls(), expected);
}

TEST_F(StartSequence, RegistersTheHttpSmtpAndPop3FiltersThenTheQueueScanner) {
    HTTPFilterHostFake httpHost;
    SMTPFilterHostFake smtpHost;
    POP3FilterHostFake pop3Host;
    SMTPQueueHostFake queueHost;
    host.Offer(httpHost);
    host.Offer(smtpHost);
    host.Offer(pop3Host);
    host.Offer(queueHost);
    OfferServices();
    host.Start();
    std::vector<std::string> registrations;
    for (const std::string& call : StartCalls()) {
        // Matching the end of the entry picks out the filter hosts: Permissions::RegisterObject
        // and DataConsumer::RegisterProvider also contain ::Register but go on after it.
        if (call.ends_with("::Register")) {
            registrations.push_back(call);
        }
    }
    EXPECT_EQ(registrations,
              (std::vector<std::string>{"HTTPFilterHost::Register", "SMTPFilterHost::Register",
                                        "POP3FilterHost::Register", "SMTPQueueHost::Register"}));
    // The HTTP descriptor is checked by byte offset in the next test instead. The size differs by
    // descriptor type, while the fields read in the loop lie in the head that the three types
    // share.
    const struct {
        const FilterHostFake& fake;
        const char16_t* description;
        size_t size;
    } expected[] = {
        {smtpHost, u"Provides AV scanning for SMTP traffic", sizeof(SMTPFilterDescriptor)},
        {pop3Host, u"Provides AV scanning for POP3 traffic", sizeof(POP3FilterDescriptor)},
        {queueHost, u"Provides AV scanning for SMTP queue", sizeof(SMTPQueueScannerDescriptor)},
    };
    for (const auto& registrar : expected) {
        // A failed ASSERT returns from the test, so the element access below, and the one after
        // the loop, are reached only with exactly one registration.
        ASSERT_EQ(registrar.fake.Registrations().size(), 1u);
        const FilterHostFake::Registration registration = registrar.fake.Registrations()[0];
        EXPECT_EQ(registration.priority, 200);
        EXPECT_EQ(registration.name, u"Quendal AntiVirus for Halvorn");
        EXPECT_EQ(registration.description, registrar.description);
        const auto* head = static_cast<const unsigned char*>(registration.descriptor);
        uint32_t size = 0;
        // The descriptor is an untyped pointer whose first four bytes hold its own size. Copying
        // them out makes no demand on alignment.
        std::memcpy(&size, head, sizeof size);
        EXPECT_EQ(size, registrar.size);
        EXPECT_EQ(ReadHostText(head + offsetof(InterfaceDescriptorHead, identifier)), kEngineId);
        EXPECT_EQ(ReadHostText(head + offsetof(InterfaceDescriptorHead, name)),
                  u"Quendal AV engine for Halvorn");
    }
    const auto& smtp =
        *static_cast<const SMTPFilterDescriptor*>(smtpHost.Registrations()[0].descriptor);
    // Casting to one pointer type lets callbacks fit in a single list whatever their signatures.
    for (const void* callback : {reinterpret_cast<const void*>(smtp.accept),
                                 reinterpret_cast<const void*>(smtp.sessionStart),
                                 reinterpret_cast<const void*>(smtp.sessionEnd),
                                 reinterpret_cast<const void*>(smtp.clientCommand),
                                 reinterpret_cast<const void*>(smtp.serverResponse),
                                 reinterpret_cast<const void*>(smtp.message),
                                 reinterpret_cast<const void*>(smtp.cancel)}) {
        EXPECT_NE(callback, nullptr);
    }
}

// By byte offset: ten callback slots, pointer-sized, the first and the third empty; then four
// zero words.
TEST_F(StartSequence, TheHttpDescriptorsEmptySlotsAreNullCallbackSlots) {
    HTTPFilterHostFake httpHost;
    host.Offer(httpHost);
    OfferServices();
    host.Start();
    ASSERT_EQ(httpHost.Registrations().size(), 1u);
    const void* const descriptor = httpHost.Registrations()[0].descriptor;
    // The head is a 4-byte size and two text fields of 0x200 bytes, at 0x004 and 0x204, so the
    // slots begin at 0x404. With 8-byte slots the total is 1028 + 80 + 16 = 1124; with 4-byte
    // slots it is 1028 + 40 + 16 = 1084.
    EXPECT_EQ(At<uint32_t>(descriptor, 0x000), 0x404 + 10 * P + 16);
    EXPECT_EQ(TextAt(descriptor, 0x004), kEngineId);
    EXPECT_EQ(TextAt(descriptor, 0x204), u"Quendal AV engine for Halvorn");
    for (size_t slot = 0; slot < 10; ++slot) {
        const bool empty = slot == 0 || slot == 2;
        // Works both ways: slots 0 and 2 must be null and the other eight must not be.
        EXPECT_EQ(At<uintptr_t>(descriptor, 0x404 + slot * P) == 0, empty) << slot;
    }
    for (size_t word = 0; word < 4; ++word) {
        EXPECT_EQ(At<uint32_t>(descriptor, 0x404 + 10 * P + 4 * word), 0u) << word;
    }
}

TEST_F(StartSequence, RegistersWithTheTextsOfItsStringTable) {
    OfferServices();
    host.Start();
    ASSERT_EQ(logging.Sources().size(), 1u);
    EXPECT_EQ(logging.Sources()[0].identifier, kEngineId);
    EXPECT_EQ(logging.Sources()[0].name, u"Quendal AV for Halvorn");

    ASSERT_EQ(permissions.Objects().size(), 1u);
    const PermissionsFake::Object object = permissions.Objects()[0];
    EXPECT_EQ(object.identifier, kEngineId);
    EXPECT_EQ(object.firstValue, 7u);
    EXPECT_EQ(object.secondValue, 7u);
    EXPECT_EQ(object.name, u"Quendal AntiVirus for Halvorn");
    EXPECT_EQ(object.description, u"Quendal AntiVirus for Halvorn");
    EXPECT_EQ(object.consoleModuleFile, u"QndGUI.dll");
    EXPECT_EQ(object.iconResource, 9000u);
    ASSERT_EQ(permissions.Rights().size(), 1u);
    // The same right 2 is what a console user needs for RequestUpdate to start an update, as
    // UpdateRequestTest checks.
    EXPECT_EQ(permissions.Rights()[0].right, 2u);
    EXPECT_EQ(permissions.Rights()[0].name, u"Update");
    EXPECT_EQ(permissions.Rights()[0].description, u"Check for signature updates");

    ASSERT_EQ(scheduler.Tasks().size(), 1u);
    const SchedulerFake::Task task = scheduler.Tasks()[0];
    // A later start finds its task by this name. If the name changed, the lookup would miss the
    // old task and a second one would be added.
    EXPECT_EQ(task.name, kTaskName);
    EXPECT_EQ(task.description, u"Check for updates to the antivirus signatures database");
    const ScheduledTaskRecord record = task.record;
    EXPECT_EQ(record.fieldMask, kTaskFieldsAll);
    EXPECT_EQ(record.twelve, 12u);
    EXPECT_EQ(record.two, 2u);
    EXPECT_EQ(record.one, 1u);
    EXPECT_EQ(record.four, 4u);
    EXPECT_EQ(record.shortTwo, 2u);
    EXPECT_EQ(record.lastOne, 1u);
    EXPECT_NE(record.callback, nullptr);
    EXPECT_NE(record.callbackContext, nullptr);
    const SystemTime today = SystemTime::NowUtc();
    const uint16_t firstRun[8] = {record.firstRun[0], record.firstRun[1], record.firstRun[2],
                                  record.firstRun[3], record.firstRun[4], record.firstRun[5],
                                  record.firstRun[6], record.firstRun[7]};
    // Word 0 holds the year. In the word order of a Windows SYSTEMTIME, word 4 is the hour and
    // words 5 to 7 are minute, second and milliseconds, so the first run falls at 01:00 sharp.
    EXPECT_EQ(firstRun[0], today.year);
    EXPECT_EQ(firstRun[4], 1u);
    // The unsigned 16-bit words are added as int and cannot wrap, so the sum is 0 only if all
    // three are 0.
    EXPECT_EQ(firstRun[5] + firstRun[6] + firstRun[7], 0);
}

TEST_F(StartSequence, ExistingTaskIsUpdated) {
    OfferServices();
    // Puts the task in place before the start without leaving an entry in Calls(), so both calls
    // counted below come from the component.
    const uint32_t existing = scheduler.AddExisting(kTaskName);
    host.Start();
    const std::vector<SchedulerFake::Call> calls = scheduler.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].entry, "FindTask");
    EXPECT_EQ(calls[0].fieldMask, kTaskFieldsLookup);
    EXPECT_EQ(calls[1].entry, "UpdateTask");
    EXPECT_EQ(calls[1].taskId, existing);
    EXPECT_EQ(calls[1].fieldMask, kTaskFieldsUpdate);
    // Still one task: the update changed the existing entry and added none.
    EXPECT_EQ(scheduler.Tasks().size(), 1u);
}

TEST_F(StartSequence, PublishesTheNineCountersAndTheUpdateAction) {
    OfferServices();
    host.Start();
    ASSERT_EQ(statistics.Providers().size(), 1u);
    EXPECT_EQ(statistics.Providers()[0].name, u"Quendal AntiVirus for Halvorn");
    EXPECT_EQ(statistics.Providers()[0].second, u"");
    std::vector<std::u16string> names;
    for (const DataConsumerFake::Counter& counter : statistics.Counters()) {
        EXPECT_EQ(counter.provider, DataConsumerFake::kProviderHandle);
        EXPECT_EQ(counter.value, 1u);
        names.push_back(counter.name);
    }
    // Compared as a list, so the order in which the counters were added counts as well as their
    // names.
    EXPECT_EQ(names, (std::vector<std::u16string>{
                         u"HTTP Scans", u"HTTP Scans in progress", u"HTTP Infected", u"SMTP Scans",
                         u"SMTP Scans in progress", u"SMTP Infected", u"POP3 Scans",
                         u"POP3 Scans in progress", u"POP3 Infected"}));
    EXPECT_EQ(statistics.Counters()[1].description,
              u"The number of HTTP transfers currently being scanned");
    ASSERT_EQ(statistics.Actions().size(), 1u);
    const DataConsumerFake::Action action = statistics.Actions()[0];
    EXPECT_EQ(action.name, u"Update");
    // A fixed part of 32 bytes and two pointer-sized fields: 48 bytes in a 64-bit build, 40 in a
    // 32-bit one.
    EXPECT_EQ(action.recordSize, 32u + 2 * sizeof(void*));
    EXPECT_EQ(action.recordName, u"Update");
    EXPECT_EQ(action.recordDescription, u"Check for updated signatures");

    statistics.AssignCounterIds(100);
    // No scan has run, so the known counter reads 0. The next line shows that an unknown name
    // yields 0 too.
    EXPECT_EQ(statistics.ReadCounter(u"http scans in progress"), 0u);
    EXPECT_EQ(statistics.ReadCounter(u"No such counter"), 0u);
    statistics.RemoveCounter(u"HTTP Scans");
}

TEST_F(StartSequence, ZeroQueueLengthIsRaisedToOneWithALogLine) {
    store.PutDword(u"Quendal AV for Halvorn", u"RestrictScanQueueLength", 1);
    store.PutDword(u"Quendal AV for Halvorn", u"ScanQueueLength", 0);
    OfferServices();
    host.Start();
    bool logged = false;
    for (const LoggingFake::Line& line : logging.Lines()) {
        // One matching line is enough, and later lines cannot undo it. The line must be a warning,
        // carry the handle from the source registration, and name the 0 found in the store.
        logged =
            logged || (line.level == kLogWarning && line.source == LoggingFake::kSourceHandle &&
                       line.message.find(u"queue length of 0") != std::u16string::npos);
    }
    EXPECT_TRUE(logged);
}

TEST_F(StartSequence, StopLeavesNothingOpenAndClearsTheHostTable) {
    store.PutDword(u"Quendal AV for Halvorn\\Scan Settings\\HTTP Settings", u"Enabled", 0);
    OfferServices();
    host.Start();
    EXPECT_EQ(host.Stop(), 0u);
    EXPECT_EQ(store.OpenHandles(), 0u);
    // Zero open handles would also hold if no key had ever been opened, so this shows that there
    // were handles to close.
    EXPECT_GT(host.Log().Count("PersistenceProvider::OpenKey"), 0u);
    // Once stopped, the component answers a peer's request with 0 and the host has nothing
    // published left.
    EXPECT_EQ(host.RequestCommunications(u"{peer}"), 0u);
    EXPECT_TRUE(host.Published().empty());
}

}  // namespace
}  // namespace qnd::test
