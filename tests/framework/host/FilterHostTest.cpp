#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/host/HTTPFilterHost.h"
#include "framework/host/POP3FilterHost.h"
#include "framework/host/SMTPFilterHost.h"
#include "framework/host/SMTPQueueHost.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "tests/support/RecordingEntries.h"

namespace qnd {
namespace {

using test::EntryWord;
using test::ForwarderCase;
using test::Word;

void QND_HOSTCALL HttpContinuation(FilterConnection, uint32_t, void*) {}
void QND_HOSTCALL MailContinuation(FilterConnection, void*) {}

const auto connection = reinterpret_cast<FilterConnection>(0x100);
const auto context = reinterpret_cast<void*>(0x200);
const char16_t* const name = u"Content-Type";
const char16_t* const description = u"Provides AV scanning";
const uint8_t bytes[4] = {};
HTTPFilterDescriptor httpDescriptor;
SMTPFilterDescriptor smtpDescriptor;
POP3FilterDescriptor pop3Descriptor;
SMTPQueueScannerDescriptor queueDescriptor;
Value value;

constexpr uintptr_t kMinusOne = static_cast<uintptr_t>(-1);
constexpr uintptr_t kTrue = 1;
constexpr uintptr_t kFalse = 0;

struct InterfaceCase {
    HostInterface& (*table)();
    const char16_t* name;
    std::vector<uintptr_t> entries;
    std::vector<ForwarderCase> forwarders;
};

std::vector<InterfaceCase> Interfaces() {
    std::vector<uintptr_t> http(16);
    http[1] =
        EntryWord<1, int32_t, int32_t, const char16_t*, const char16_t*, HTTPFilterDescriptor*>();
    http[4] = EntryWord<4, uint8_t, FilterConnection, uint32_t, const uint8_t*, uint32_t>();
    http[5] = EntryWord<5, uint8_t, FilterConnection, const uint8_t*, uint32_t>();
    http[7] = EntryWord<7, int32_t, FilterConnection, uint32_t, const char16_t*, Value*>();
    http[9] = EntryWord<9, int32_t, FilterConnection, uint32_t, const char16_t*, const char16_t*,
                        uint32_t>();
    http[10] = EntryWord<10, uint8_t, FilterConnection>();
    http[11] = EntryWord<11, uint32_t, FilterConnection, HTTPFilterContinuation, uint32_t, void*,
                         uint32_t>();

    std::vector<uintptr_t> mail(8);
    mail[0] = EntryWord<0, int32_t, int32_t, const char16_t*, const char16_t*, void*>();
    mail[2] = EntryWord<2, uint8_t, FilterConnection>();
    mail[3] = EntryWord<3, uint8_t, FilterConnection>();
    mail[4] = EntryWord<4, int32_t, FilterConnection, uint32_t, const char16_t*, Value*>();
    mail[5] =
        EntryWord<5, int32_t, FilterConnection, uint32_t, const char16_t*, const void*, uint32_t>();
    mail[7] = EntryWord<7, int32_t, FilterConnection, MailFilterContinuation, void*>();
    std::vector<uintptr_t> pop3 = mail;
    pop3[3] = EntryWord<3, uint8_t, FilterConnection, const uint8_t*, uint32_t>();

    std::vector<uintptr_t> queue(4);
    queue[0] = EntryWord<0, int32_t, int32_t, const char16_t*, const char16_t*,
                         SMTPQueueScannerDescriptor*>();
    queue[1] = EntryWord<1, int32_t, QueuedItem, uint32_t, const char16_t*, Value*>();
    queue[3] = EntryWord<3, int32_t, QueuedItem>();

    namespace H = HTTPFilterHost;
    namespace S = SMTPFilterHost;
    namespace P = POP3FilterHost;
    namespace Q = SMTPQueueHost;
    return {
        {H::Table,
         u"HTTPFilterHostInterface",
         http,
         {
             {"RegisterFilter",
              1,
              [] { return H::RegisterFilter(200, name, description, &httpDescriptor); },
              {200, Word(name), Word(description), Word(&httpDescriptor)},
              kMinusOne},
             {"SendResponse",
              4,
              [] { return H::SendResponse(connection, 403, bytes, 4); },
              {Word(connection), 403, Word(bytes), 4},
              0,
              kTrue},
             {"SendData",
              5,
              [] { return H::SendData(connection, nullptr, 0); },
              {Word(connection), 0, 0},
              0,
              kTrue},
             {"GetProperty",
              7,
              [] { return H::GetProperty(connection, 304, name, &value); },
              {Word(connection), 304, Word(name), Word(&value)},
              kMinusOne},
             {"SetProperty",
              9,
              [] { return H::SetProperty(connection, 303, u"", name, 12); },
              {Word(connection), 303, Word(u""), Word(name), 12},
              kFalse,
              kFalse},  // only the host's 0 is success
             {"AbortConnection",
              10,
              [] { return H::AbortConnection(connection); },
              {Word(connection)},
              0,
              kTrue},
             {"HTTPFilterRequestCallback",
              11,
              [] {
                  return HTTPFilterRequestCallback(connection, &HttpContinuation, 7, context, 20);
              },
              {Word(connection), Word(&HttpContinuation), 7, Word(context), 20},
              kFalse,
              kFalse},  // only the host's 0 is success
             {"RequestCallbackStatus",
              11,
              [] {
                  return H::RequestCallbackStatus(connection, &HttpContinuation, 7, context, 20);
              },
              {Word(connection), Word(&HttpContinuation), 7, Word(context), 20},
              0xFFFFFFFFu},
         }},
        {S::Table,
         u"SMTPFilterHostInterface",
         mail,
         {
             {"RegisterFilter",
              0,
              [] { return S::RegisterFilter(200, name, description, &smtpDescriptor); },
              {200, Word(name), Word(description), Word(&smtpDescriptor)},
              kMinusOne},
             {"RejectMessage",
              2,
              [] { return S::RejectMessage(connection); },
              {Word(connection)},
              0},
             {"AcceptMessage",
              3,
              [] { return S::AcceptMessage(connection); },
              {Word(connection)},
              0},
             {"GetProperty",
              4,
              [] { return S::GetProperty(connection, 106, nullptr, &value); },
              {Word(connection), 106, 0, Word(&value)},
              kMinusOne},
             {"SetProperty",
              5,
              [] { return S::SetProperty(connection, 400, nullptr, bytes, 4); },
              {Word(connection), 400, 0, Word(bytes), 4},
              kMinusOne},
             {"RequestCallback",
              7,
              [] { return S::RequestCallback(connection, &MailContinuation, context); },
              {Word(connection), Word(&MailContinuation), Word(context)},
              kMinusOne},
         }},
        {P::Table,
         u"POP3FilterHostInterface",
         pop3,
         {
             {"RegisterFilter",
              0,
              [] { return P::RegisterFilter(200, name, description, &pop3Descriptor); },
              {200, Word(name), Word(description), Word(&pop3Descriptor)},
              kMinusOne},
             {"SendResponse", 2, [] { return P::SendResponse(connection); }, {Word(connection)}, 0},
             {"SendData",
              3,
              [] { return P::SendData(connection, bytes, 3); },
              {Word(connection), Word(bytes), 3},
              0},
             {"GetProperty",
              4,
              [] { return P::GetProperty(connection, 200, nullptr, &value); },
              {Word(connection), 200, 0, Word(&value)},
              kMinusOne},
             {"SetProperty",
              5,
              [] { return P::SetProperty(connection, 300, nullptr, name, 12); },
              {Word(connection), 300, 0, Word(name), 12},
              kMinusOne},
             {"RequestCallback",
              7,
              [] { return P::RequestCallback(connection, &MailContinuation, context); },
              {Word(connection), Word(&MailContinuation), Word(context)},
              kMinusOne},
         }},
        {Q::Table,
         u"SMTPQueueHostInterface",
         queue,
         {
             {"RegisterScanner",
              0,
              [] { return Q::RegisterScanner(200, name, description, &queueDescriptor); },
              {200, Word(name), Word(description), Word(&queueDescriptor)},
              kMinusOne},
             {"GetProperty",
              1,
              [] { return Q::GetProperty(connection, 500, name, &value); },
              {Word(connection), 500, Word(name), Word(&value)},
              kMinusOne},
             {"DeleteMessage",
              3,
              [] { return Q::DeleteMessage(connection); },
              {Word(connection)},
              kMinusOne},
         }},
    };
}

TEST(FilterHost, EveryForwarderCallsItsEntryWithItsArgumentsInOrder) {
    for (const InterfaceCase& host : Interfaces()) {
        host.table().Bind(OfferedInterfaceRecord(host.name, host.entries).Data());
        test::ExpectEntriesReached(host.forwarders);
    }
}

TEST(FilterHost, MissingEntriesAndInterfacesGiveTheFixedResults) {
    for (const InterfaceCase& host : Interfaces()) {
        host.table().Bind(nullptr);
        test::ExpectFixedResults(host.forwarders);
        const std::vector<uintptr_t> missing(host.entries.size());
        host.table().Bind(OfferedInterfaceRecord(host.name, missing).Data());
        test::ExpectFixedResults(host.forwarders);
    }
}

}  // namespace
}  // namespace qnd
