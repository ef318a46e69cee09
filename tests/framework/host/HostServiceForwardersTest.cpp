/*
 * Checks the forwarders for the host's service interfaces in two situations. Without a usable
 * entry, each listed forwarder must give its fixed result, whether nothing was offered or a record
 * full of null entries was. With a fake bound, arguments must arrive unchanged and results must
 * come back. The scheduler tests also cover the choice between adding and updating a task, and the
 * event tests follow a class id through its source to a declared event.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

#include "framework/host/ComponentDescriptor.h"
#include "framework/host/DataConsumer.h"
#include "framework/host/EventEnumeration.h"
#include "framework/host/EventManagement.h"
#include "framework/host/HostCommunications.h"
#include "framework/host/Logging.h"
#include "framework/host/Permissions.h"
#include "framework/host/ScheduledTaskRegistration.h"
#include "framework/host/UDB.h"
#include "outside/host/EventEnumerationFake.h"
#include "outside/host/EventManagementFake.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/SchedulerFake.h"
#include "tests/framework/host/HostServiceTest.h"

namespace qnd::test {
namespace {

// One forwarder call with its expected fallback. Results are widened to uint64_t so that differing
// return types fit one table, and the name labels a failing case.
struct FixedResultCase {
    const char* forwarder;
    std::function<uint64_t()> call;
    uint64_t fixed;
};

// The lambdas run only when ExpectFixedResults calls them, so the same cases serve both the
// unbound and the empty tables. Most fall back to 0, but class and type lookups give 0x80000000
// and UDB gives 50.
const FixedResultCase kFixedResults[] = {
    {"HostCommunications::Send", [] { return HostCommunications::Send(1, "x", 1); }, 0},
    {"HostCommunications::GetConnectionProperty",
     [] {
         // Real buffers are passed, so the result 0 comes from the absent entry and not from null
         // arguments.
         uint32_t value = 0;
         uint32_t size = 4;
         return HostCommunications::GetConnectionProperty(1, 3, &value, &size);
     },
     0},
    {"Permissions::RegisterObject", [] { return Permissions::RegisterObject(nullptr); }, 0},
    {"Permissions::AddRight", [] { return Permissions::AddRight(1, 2, u"a", u"b"); }, 0},
    {"Permissions::RegisterObjectNode", [] { return Permissions::RegisterObjectNode(nullptr, 0); },
     0},
    {"Permissions::Entry9", [] { return static_cast<uint64_t>(Permissions::Entry9(u"a", 1)); }, 0},
    {"Permissions::CheckRight", [] { return Permissions::CheckRight(u"{id}", 0, 5, 0); }, 0},
    {"Scheduler::AddTask", [] { return Scheduler::AddTask(nullptr); }, 0},
    {"Scheduler::FindTask", [] { return Scheduler::FindTask(u"task", nullptr); }, 0},
    {"Scheduler::UpdateTask", [] { return Scheduler::UpdateTask(nullptr); }, 0},
    {"EventManagement::CreateEvent", [] { return EventManagement::CreateEvent(1, nullptr, 0); }, 0},
    {"EventManagement::AddTypedParameter",
     [] { return EventManagement::AddTypedParameter(1, nullptr, 0); }, 0},
    {"EventEnumeration::FindObjectClass",
     [] { return EventEnumeration::FindObjectClass(u"CWWWService"); }, 0x80000000},
    {"EventEnumeration::GetEventSource", [] { return EventEnumeration::GetEventSource(1); }, 0},
    {"EventEnumeration::GetEventTypeId", [] { return EventEnumeration::GetEventTypeId(1); },
     0x80000000},
    {"Logging::RegisterSource", [] { return Logging::RegisterSource(nullptr, 0); }, 0},
    {"Logging::RegisterSourceA", [] { return Logging::RegisterSourceA(nullptr, 0); }, 0},
    {"DataConsumer::RegisterProvider",
     [] { return DataConsumer::RegisterProvider(u"p", u"", nullptr); }, 0},
    {"DataConsumer::AddCounter", [] { return DataConsumer::AddCounter(1, u"c", u"d", 1); }, 0},
    {"DataConsumer::UpdateCounter", [] { return DataConsumer::UpdateCounter(1, nullptr, 1, 0); },
     0},
    {"UDB::GetUser", [] { return UDB::GetUser(1, nullptr); }, 50},
};

void ExpectFixedResults() {
    for (const FixedResultCase& forwarder : kFixedResults) {
        EXPECT_EQ(forwarder.call(), forwarder.fixed) << forwarder.forwarder;
    }
    // Those without a result do nothing.
    HostCommunications::Connect(nullptr, u"{peer}");
    // These return nothing to compare; the check is that they come back without calling through a
    // null entry, even with null arguments.
    EventManagement::AddEventParameter(1, nullptr, 0);
    EventManagement::AddEventOutcome(1, u"Reject");
    EventManagement::RaiseEvent(nullptr);
    Logging::Write(1, u"c", 0, 1, u"m");
    Logging::WriteContext(1, u"HTTP", u"c", u"u", 0, 0, u"m");
    DataConsumer::AddAction(1, u"Update", 0, 0, nullptr);
}

// Depends on no earlier test in the process having left one of these tables bound.
TEST(HostServiceForwarders, FixedResultsWhileNoInterfaceIsOffered) {
    ExpectFixedResults();
}

// Covers the second reason for a fallback: the record is present and long enough, but its pointers
// are null. A forwarder that tested only whether its table is bound would crash here.
TEST(HostServiceForwarders, FixedResultsWhenEveryEntryIsMissing) {
    for (HostInterface* table :
         {&HostCommunications::Table(), &Permissions::Table(), &Scheduler::Table(),
          &EventManagement::Table(), &EventEnumeration::Table(), &Logging::Table(),
          &DataConsumer::Table(), &UDB::Table()}) {
        // Uses the table's own name and entry count, so neither a wrong name nor a short record
        // explains the fallback. The record lives for one pass of the loop, while the calls come
        // after it, so the table must hold its own copy.
        OfferedInterfaceRecord empty(table->Name(), std::vector<uintptr_t>(table->EntryCount()));
        table->Bind(empty.Data());
    }
    ExpectFixedResults();
}

using HostCommunicationsTest = HostServiceTest;

TEST_F(HostCommunicationsTest, EntriesGetTheirArguments) {
    HostCommunicationsFake fake;
    Bind(fake, HostCommunications::Bind);
    ComponentDescriptor descriptor{};
    HostCommunications::Connect(&descriptor, u"{3883a44f-8b0c-494e-98c1-fde6902556c6}");
    ASSERT_EQ(fake.Connects().size(), 1u);
    EXPECT_EQ(fake.Connects()[0].caller, &descriptor);
    EXPECT_EQ(fake.Connects()[0].peerIdentifier, u"{3883a44f-8b0c-494e-98c1-fde6902556c6}");

    // Set before sending, so that connection 4 succeeds and connection 9 fails within the same
    // test.
    fake.FailSendsTo(9);
    // Contains zero bytes on purpose: the full ten bytes must arrive, so the length argument
    // decides and not a terminator.
    const uint8_t message[] = {0, 0, 0, 10, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(HostCommunications::Send(4, message, sizeof message), 1);
    EXPECT_EQ(HostCommunications::Send(9, message, 3), 0);
    const auto sends = fake.Sends();
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0].connection, 4u);
    EXPECT_EQ(sends[0].bytes, std::vector<uint8_t>(message, message + sizeof message));
    EXPECT_TRUE(sends[0].delivered);
    // A failed send is still recorded with its three bytes; only the delivered flag and the result
    // 0 mark it.
    EXPECT_EQ(sends[1].bytes.size(), 3u);
    EXPECT_FALSE(sends[1].delivered);
}

TEST_F(HostCommunicationsTest, PropertyReadFillsTheBufferOrLeavesIt) {
    HostCommunicationsFake fake;
    Bind(fake, HostCommunications::Bind);
    fake.SetProperty(4, kConnectionMatchProperty, 0xABCD);
    uint32_t value = 0;
    // Passed by address as the buffer's capacity, and expected to be 4 after the read.
    uint32_t size = sizeof value;
    EXPECT_EQ(HostCommunications::GetConnectionProperty(4, kConnectionMatchProperty, &value, &size),
              1);
    EXPECT_EQ(value, 0xABCDu);
    EXPECT_EQ(size, 4u);
    // A marker value: connection 5 has no such property, so the failed read must leave the 7
    // untouched.
    value = 7;
    EXPECT_EQ(HostCommunications::GetConnectionProperty(5, kConnectionMatchProperty, &value, &size),
              0);
    EXPECT_EQ(value, 7u);
}

using SchedulerTest = HostServiceTest;

// Writes the id of the running thread through the context pointer, so the thread id it points to
// must outlive any firing of the task.
void QND_HOSTCALL RecordingTaskCallback(void* context) {
    *static_cast<std::thread::id*>(context) = std::this_thread::get_id();
}

// Fills in only the name, description, callback and context. The caller keeps ownership of ranOn.
ScheduledTaskRecord UpdateTask(std::thread::id* ranOn) {
    ScheduledTaskRecord record{};
    record.name = u"Quendal AV for Halvorn";
    record.description = u"Check for updates to the antivirus signatures database";
    record.callback = RecordingTaskCallback;
    record.callbackContext = ranOn;
    return record;
}

TEST_F(SchedulerTest, NewTaskIsLookedUpThenAddedWithEveryField) {
    SchedulerFake fake;
    Bind(fake, Scheduler::Bind);
    std::thread::id ranOn;
    AddOrUpdateScheduledTask(UpdateTask(&ranOn));
    const auto calls = fake.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].entry, "FindTask");
    EXPECT_EQ(calls[0].name, u"Quendal AV for Halvorn");
    // The lookup goes by name with mask 2 and task id 0, as no id is known yet. The add that
    // follows sets all mask bits.
    EXPECT_EQ(calls[0].fieldMask, 2u);
    EXPECT_EQ(calls[0].taskId, 0u);
    EXPECT_EQ(calls[1].entry, "AddTask");
    EXPECT_EQ(calls[1].fieldMask, 0xFFFFFFFFu);
    EXPECT_EQ(calls[1].taskId, 0u);
    ASSERT_EQ(fake.Tasks().size(), 1u);
    EXPECT_EQ(fake.Tasks()[0].description,
              u"Check for updates to the antivirus signatures database");
    // UpdateTask assigns no size, so AddOrUpdateScheduledTask has to see that the host receives
    // the right one.
    EXPECT_EQ(fake.Tasks()[0].record.size, sizeof(ScheduledTaskRecord));

    // Fire reports the thread that ran the callback. Reading ranOn straight afterwards relies on
    // the callback having finished by then.
    const std::thread::id firedOn = fake.Fire(fake.Tasks()[0].id);
    EXPECT_EQ(ranOn, firedOn);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST_F(SchedulerTest, TaskOfTheSameNameIsUpdatedInstead) {
    SchedulerFake fake;
    Bind(fake, Scheduler::Bind);
    // Seeds the fake without adding to its call record, so the two calls expected below are the
    // lookup and the update.
    const uint32_t existing = fake.AddExisting(u"Quendal AV for Halvorn");
    std::thread::id ranOn;
    AddOrUpdateScheduledTask(UpdateTask(&ranOn));
    const auto calls = fake.Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].entry, "UpdateTask");
    // The id found by the lookup is carried into the update; without it the host could not tell
    // which task to change.
    EXPECT_EQ(calls[1].taskId, existing);
    // Only two bits are set, 0x4000 + 0x2000, in contrast to the full mask used when adding.
    EXPECT_EQ(calls[1].fieldMask, 0x6000u);
    EXPECT_EQ(fake.Tasks().size(), 1u);
    EXPECT_NE(fake.Fire(existing), std::thread::id());
    // A default id stands for no thread, so a changed ranOn proves that the existing task now runs
    // the new callback with the new context.
    EXPECT_NE(ranOn, std::thread::id());
}

using EventInterfacesTest = HostServiceTest;

// Each step needs the result of the one before: class id, then source, then event handle, then the
// parameter and outcome attached to that handle.
TEST_F(EventInterfacesTest, DeclarationsReachTheHostInOrder) {
    EventEnumerationFake enumeration;
    EventManagementFake management;
    Bind(enumeration, EventEnumeration::Bind);
    Bind(management, EventManagement::Bind);
    enumeration.SetClass(u"CWWWService", 0x1234);
    enumeration.SetEventSource(0x1234, 0x777);

    const uint32_t classId = EventEnumeration::FindObjectClass(u"CWWWService");
    EXPECT_EQ(classId, 0x1234u);
    // A class the fake was not given yields the same 0x80000000 as an absent entry, so callers see
    // a single failure value.
    EXPECT_EQ(EventEnumeration::FindObjectClass(u"HVSMTPServer"), 0x80000000u);
    const EventSourceHandle source = EventEnumeration::GetEventSource(classId);
    EXPECT_EQ(source, 0x777u);
    // Passing the failed class id on gives source 0, so the failure carries through to the next
    // step.
    EXPECT_EQ(EventEnumeration::GetEventSource(0x80000000), 0u);

    // The two numbers are resource ids: 30 is recorded as the display name and 31 as the
    // description.
    const LocalizedName event{u"AVScanResult", 30, 31, nullptr};
    const LocalizedName parameter{u"ScanResult", 32, 33, nullptr};
    const EventHandle handle = EventManagement::CreateEvent(source, &event, kEventFlagsQuery);
    EventManagement::AddEventParameter(handle, &parameter, 0x5000);
    EventManagement::AddEventOutcome(handle, u"Reject");

    ASSERT_EQ(management.Events().size(), 1u);
    const auto declared = management.Events()[0];
    EXPECT_EQ(declared.handle, handle);
    EXPECT_EQ(declared.source, 0x777u);
    EXPECT_EQ(declared.name, u"AVScanResult");
    EXPECT_EQ(declared.displayNameResource, 30u);
    EXPECT_EQ(declared.descriptionResource, 31u);
    // The value of kEventFlagsQuery as the host receives it.
    EXPECT_EQ(declared.flags, 4u);
    ASSERT_EQ(management.Parameters().size(), 1u);
    EXPECT_EQ(management.Parameters()[0].event, handle);
    EXPECT_EQ(management.Parameters()[0].name, u"ScanResult");
    EXPECT_EQ(management.Parameters()[0].typeId, 0x5000u);
    ASSERT_EQ(management.Outcomes().size(), 1u);
    EXPECT_EQ(management.Outcomes()[0].name, u"Reject");
}

}  // namespace
}  // namespace qnd::test
