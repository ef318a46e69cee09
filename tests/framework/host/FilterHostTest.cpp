/*
 * Checks the thin forwarders of four host interfaces against tables of expected calls. Interfaces
 * builds, for each one, the recording entries to offer and a list of calls with the argument words
 * they should deliver. One test binds those entries and expects each call to arrive unchanged; the
 * other binds nothing, then empty slots, and expects the fixed results. The bound tables outlive a
 * test, so each test binds again before it calls.
 */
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

// The continuations are never meant to run. Only their addresses matter, as words that must reach
// the entry.
void QND_HOSTCALL HttpContinuation(FilterConnection, uint32_t, void*) {}
void QND_HOSTCALL MailContinuation(FilterConnection, void*) {}

// Made-up handle values that are compared and not dereferenced. They differ from each other, so
// swapped arguments are noticed.
const auto connection = reinterpret_cast<FilterConnection>(0x100);
const auto context = reinterpret_cast<void*>(0x200);
const char16_t* const name = u"Content-Type";
const char16_t* const description = u"Provides AV scanning";
// The contents do not matter, only the address; the lengths passed with it, 3 and 4, stay within
// the array.
const uint8_t bytes[4] = {};
// These objects stay empty and serve for their addresses. They live at namespace scope so that the
// calls and the expected words name the same object.
HTTPFilterDescriptor httpDescriptor;
SMTPFilterDescriptor smtpDescriptor;
POP3FilterDescriptor pop3Descriptor;
SMTPQueueScannerDescriptor queueDescriptor;
Value value;

// All bits set over the full width of a word, which is how a result of -1 looks once it is
// sign-extended.
constexpr uintptr_t kMinusOne = static_cast<uintptr_t>(-1);
constexpr uintptr_t kTrue = 1;
constexpr uintptr_t kFalse = 0;

// Ties one interface's table to the name it is offered under, the entries to offer and the calls
// to try.
struct InterfaceCase {
    // A function rather than a reference, called anew for each Bind.
    HostInterface& (*table)();
    const char16_t* name;
    // Indexed by the interface's slot numbers; the size is the number of slots offered.
    std::vector<uintptr_t> entries;
    // Several cases may use one slot, as the two HTTP callback requests do.
    std::vector<ForwarderCase> forwarders;
};

std::vector<InterfaceCase> Interfaces() {
    namespace H = HTTPFilterHost;
    namespace S = SMTPFilterHost;
    namespace P = POP3FilterHost;
    namespace Q = SMTPQueueHost;
    // Starts with every slot at zero, so a slot that is not filled below counts as missing.
    std::vector<uintptr_t> http(H::kEntryCount);
    // The slot number appears twice, as the index and as the template argument, and the two must
    // agree. The types after it are the entry's return type and then its parameters in order.
    http[H::kRegisterFilter] = EntryWord<H::kRegisterFilter, int32_t, int32_t, const char16_t*,
                                         const char16_t*, HTTPFilterDescriptor*>();
    http[H::kSendResponse] = EntryWord<H::kSendResponse, uint8_t, FilterConnection, uint32_t,
                                       const uint8_t*, uint32_t>();
    http[H::kSendData] =
        EntryWord<H::kSendData, uint8_t, FilterConnection, const uint8_t*, uint32_t>();
    http[H::kGetProperty] =
        EntryWord<H::kGetProperty, int32_t, FilterConnection, uint32_t, const char16_t*, Value*>();
    http[H::kSetProperty] = EntryWord<H::kSetProperty, int32_t, FilterConnection, uint32_t,
                                      const char16_t*, const char16_t*, uint32_t>();
    http[H::kAbortConnection] = EntryWord<H::kAbortConnection, uint8_t, FilterConnection>();
    // This entry returns an unsigned status, unlike the mail one, and takes two more arguments.
    http[H::kRequestCallback] = EntryWord<H::kRequestCallback, uint32_t, FilterConnection,
                                          HTTPFilterContinuation, uint32_t, void*, uint32_t>();

    // SMTP and POP3 share this layout, so the common entries are filled once under the
    // MailFilterHost names.
    std::vector<uintptr_t> mail(MailFilterHost::kEntryCount);
    // The descriptor is an untyped pointer here because SMTP and POP3 each pass a descriptor type
    // of their own.
    mail[MailFilterHost::kRegisterFilter] =
        EntryWord<MailFilterHost::kRegisterFilter, int32_t, int32_t, const char16_t*,
                  const char16_t*, void*>();
    // These two slots are filled under their SMTP names, and the POP3 table starts with the same
    // entries.
    mail[S::kRejectMessage] = EntryWord<S::kRejectMessage, uint8_t, FilterConnection>();
    mail[S::kAcceptMessage] = EntryWord<S::kAcceptMessage, uint8_t, FilterConnection>();
    mail[MailFilterHost::kGetProperty] =
        EntryWord<MailFilterHost::kGetProperty, int32_t, FilterConnection, uint32_t,
                  const char16_t*, Value*>();
    mail[MailFilterHost::kSetProperty] =
        EntryWord<MailFilterHost::kSetProperty, int32_t, FilterConnection, uint32_t,
                  const char16_t*, const void*, uint32_t>();
    mail[MailFilterHost::kRequestCallback] =
        EntryWord<MailFilterHost::kRequestCallback, int32_t, FilterConnection,
                  MailFilterContinuation, void*>();
    // Copied only after all the mail slots are filled. The POP3 SendResponse slot is not set
    // separately, so its call has to land on an entry taken over from here.
    std::vector<uintptr_t> pop3 = mail;
    // Put in after the copy, so that the SMTP table keeps its own entry in this slot.
    pop3[P::kSendData] =
        EntryWord<P::kSendData, uint8_t, FilterConnection, const uint8_t*, uint32_t>();

    // The queue has its own slot count and numbering, so nothing is taken over from the mail
    // table.
    std::vector<uintptr_t> queue(Q::kEntryCount);
    queue[Q::kRegisterScanner] = EntryWord<Q::kRegisterScanner, int32_t, int32_t, const char16_t*,
                                           const char16_t*, SMTPQueueScannerDescriptor*>();
    queue[Q::kGetProperty] =
        EntryWord<Q::kGetProperty, int32_t, QueuedItem, uint32_t, const char16_t*, Value*>();
    queue[Q::kDeleteMessage] = EntryWord<Q::kDeleteMessage, int32_t, QueuedItem>();

    // Each case gives the call and the words that must arrive, in order, with a null pointer
    // written as 0. In the missing case most int32_t entries give -1 and the uint8_t entries give
    // 0; HTTP SetProperty gives false instead.
    return {
        {H::Table,
         u"HTTPFilterHostInterface",
         http,
         {
             {"RegisterFilter",
              H::kRegisterFilter,
              [] { return H::RegisterFilter(200, name, description, &httpDescriptor); },
              {200, Word(name), Word(description), Word(&httpDescriptor)},
              kMinusOne},
             {"SendResponse",
              H::kSendResponse,
              [] { return H::SendResponse(connection, 403, bytes, 4); },
              {Word(connection), 403, Word(bytes), 4},
              0,
              kTrue},
             {"SendData",
              H::kSendData,
              [] { return H::SendData(connection, nullptr, 0); },
              {Word(connection), 0, 0},
              0,
              kTrue},
             {"GetProperty",
              H::kGetProperty,
              [] { return H::GetProperty(connection, 304, name, &value); },
              {Word(connection), 304, Word(name), Word(&value)},
              kMinusOne},
             {"SetProperty",
              H::kSetProperty,
              [] { return H::SetProperty(connection, 303, u"", name, 12); },
              {Word(connection), 303, Word(u""), Word(name), 12},
              kFalse,
              kFalse},  // only the host's 0 is success
             {"AbortConnection",
              H::kAbortConnection,
              [] { return H::AbortConnection(connection); },
              {Word(connection)},
              0,
              kTrue},
             {"HTTPFilterRequestCallback",
              H::kRequestCallback,
              [] {
                  // Shares its slot with RequestCallbackStatus below but reduces the status to
                  // success or failure, so a missing entry gives false.
                  return HTTPFilterRequestCallback(connection, &HttpContinuation, 7, context, 20);
              },
              {Word(connection), Word(&HttpContinuation), 7, Word(context), 20},
              kFalse,
              kFalse},  // only the host's 0 is success
             {"RequestCallbackStatus",
              H::kRequestCallback,
              [] {
                  // Hands back the status itself. The missing result is 0xFFFFFFFF and not
                  // kMinusOne, because an unsigned 32-bit value is not sign-extended: in a 64-bit
                  // word the upper half stays zero.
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
              S::kRegisterFilter,
              [] { return S::RegisterFilter(200, name, description, &smtpDescriptor); },
              {200, Word(name), Word(description), Word(&smtpDescriptor)},
              kMinusOne},
             {"RejectMessage",
              S::kRejectMessage,
              [] { return S::RejectMessage(connection); },
              {Word(connection)},
              0},
             {"AcceptMessage",
              S::kAcceptMessage,
              [] { return S::AcceptMessage(connection); },
              {Word(connection)},
              0},
             {"GetProperty",
              S::kGetProperty,
              [] { return S::GetProperty(connection, 106, nullptr, &value); },
              {Word(connection), 106, 0, Word(&value)},
              kMinusOne},
             {"SetProperty",
              S::kSetProperty,
              [] { return S::SetProperty(connection, 400, nullptr, bytes, 4); },
              {Word(connection), 400, 0, Word(bytes), 4},
              kMinusOne},
             {"RequestCallback",
              S::kRequestCallback,
              [] { return S::RequestCallback(connection, &MailContinuation, context); },
              {Word(connection), Word(&MailContinuation), Word(context)},
              kMinusOne},
         }},
        {P::Table,
         u"POP3FilterHostInterface",
         pop3,
         {
             {"RegisterFilter",
              P::kRegisterFilter,
              [] { return P::RegisterFilter(200, name, description, &pop3Descriptor); },
              {200, Word(name), Word(description), Word(&pop3Descriptor)},
              kMinusOne},
             {"SendResponse",
              P::kSendResponse,
              [] { return P::SendResponse(connection); },
              {Word(connection)},
              0},
             {"SendData",
              P::kSendData,
              [] { return P::SendData(connection, bytes, 3); },
              {Word(connection), Word(bytes), 3},
              0},
             {"GetProperty",
              P::kGetProperty,
              [] { return P::GetProperty(connection, 200, nullptr, &value); },
              {Word(connection), 200, 0, Word(&value)},
              kMinusOne},
             {"SetProperty",
              P::kSetProperty,
              [] { return P::SetProperty(connection, 300, nullptr, name, 12); },
              {Word(connection), 300, 0, Word(name), 12},
              kMinusOne},
             {"RequestCallback",
              P::kRequestCallback,
              [] { return P::RequestCallback(connection, &MailContinuation, context); },
              {Word(connection), Word(&MailContinuation), Word(context)},
              kMinusOne},
         }},
        {Q::Table,
         u"SMTPQueueHostInterface",
         queue,
         {
             {"RegisterScanner",
              Q::kRegisterScanner,
              [] { return Q::RegisterScanner(200, name, description, &queueDescriptor); },
              {200, Word(name), Word(description), Word(&queueDescriptor)},
              kMinusOne},
             {"GetProperty",
              Q::kGetProperty,
              [] { return Q::GetProperty(connection, 500, name, &value); },
              {Word(connection), 500, Word(name), Word(&value)},
              kMinusOne},
             {"DeleteMessage",
              Q::kDeleteMessage,
              [] { return Q::DeleteMessage(connection); },
              {Word(connection)},
              kMinusOne},
         }},
    };
}

// Covers argument order and width in one go: a swapped, dropped or truncated argument changes the
// recorded words.
TEST(FilterHost, EveryForwarderCallsItsEntryWithItsArgumentsInOrder) {
    for (const InterfaceCase& host : Interfaces()) {
        // The record is a temporary that ends with this statement, while the forwarders run after
        // it, so the table cannot rely on that object staying alive.
        host.table().Bind(OfferedInterfaceRecord(host.name, host.entries).Data());
        test::ExpectEntriesReached(host.forwarders);
    }
}

// Covers two ways to have no entry: no interface at all, and an interface whose slots are empty.
TEST(FilterHost, MissingEntriesAndInterfacesGiveTheFixedResults) {
    for (const InterfaceCase& host : Interfaces()) {
        // Also replaces whatever an earlier test bound; otherwise calls could still reach the
        // recording entries.
        host.table().Bind(nullptr);
        test::ExpectFixedResults(host.forwarders);
        // Same number of slots as the full table, all zero. The interface is found by its name,
        // and each forwarder then has to notice its own empty slot.
        const std::vector<uintptr_t> missing(host.entries.size());
        host.table().Bind(OfferedInterfaceRecord(host.name, missing).Data());
        // The same expectations as after the null binding: callers cannot tell an absent interface
        // from an absent entry.
        test::ExpectFixedResults(host.forwarders);
    }
}

}  // namespace
}  // namespace qnd
