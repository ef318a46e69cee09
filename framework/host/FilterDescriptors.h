// The records by which the scanning component registers its filters and its SMTP-queue scanner.
#pragma once

#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "framework/host/InterfaceDescriptor.h"
#include "framework/host/RecordLayout.h"

namespace qnd {

// The host's record of one filtered connection; its second word holds the session value.
using FilterConnection = void*;
using FilterSession = void*;

using FilterAcceptCallback = uint8_t(QND_HOSTCALL*)();
using FilterSessionStartCallback = FilterSession(QND_HOSTCALL*)(FilterConnection connection,
                                                                const char16_t* sessionText);
using FilterSessionEndCallback = void(QND_HOSTCALL*)(FilterSession session);
using FilterConnectionCallback = uint8_t(QND_HOSTCALL*)(FilterConnection connection);
using FilterCancelCallback = void(QND_HOSTCALL*)(FilterConnection connection);
using FilterDataCallback = uint8_t(QND_HOSTCALL*)(FilterConnection connection, const uint8_t* data,
                                                  uint32_t length);
using FilterHeadersCallback = uint8_t(QND_HOSTCALL*)(FilterConnection connection, uintptr_t first,
                                                     uintptr_t second, uintptr_t third);
using FilterRequestDataCallback = uint8_t(QND_HOSTCALL*)(FilterConnection connection,
                                                         uintptr_t first, uintptr_t second);
using QueuedMessageCallback = void(QND_HOSTCALL*)(void* queuedItem, uint32_t event);
// A callback slot the filter leaves empty (null).
using UnusedCallbackSlot = void(QND_HOSTCALL*)();

#pragma pack(push, 1)
// The two empty slots in the run of callbacks are pointer-sized like the callbacks around them;
// the four words after the run stay 32-bit words.
struct HTTPFilterDescriptor {
    // The head takes 0x404 bytes in both builds. That is no multiple of 8, so on a 64-bit build
    // the callbacks follow it directly only because of the one-byte packing; default alignment
    // would insert four bytes here.
    InterfaceDescriptorHead head;
    // Empty slots still take up their place: removing one would shift each later callback to a
    // position where the host expects another.
    UnusedCallbackSlot unused1;
    FilterAcceptCallback accept;
    UnusedCallbackSlot unused2;
    // The value returned here is the session that the host keeps in the connection and that
    // sessionEnd receives. The callbacks in between get the connection and reach the session
    // through it.
    FilterSessionStartCallback sessionStart;
    FilterSessionEndCallback sessionEnd;
    FilterHeadersCallback requestHeaders;
    FilterRequestDataCallback requestData;
    FilterHeadersCallback responseHeaders;
    FilterDataCallback responseData;
    FilterConnectionCallback close;
    // These words have a fixed width, so they add 16 bytes in both builds, unlike the empty slots
    // above.
    uint32_t reserved3[4];
};

// Here the seven callbacks follow the head without empty slots, so accept is the first slot and
// not the second as in the HTTP record.
struct POP3FilterDescriptor {
    InterfaceDescriptorHead head;
    FilterAcceptCallback accept;
    FilterSessionStartCallback sessionStart;
    FilterSessionEndCallback sessionEnd;
    FilterConnectionCallback clientCommand;
    FilterConnectionCallback serverResponse;
    // Receives the data and its length as arguments, while the two callbacks before it get the
    // connection alone.
    FilterDataCallback messageData;
    FilterCancelCallback cancel;
};

// Has the size and nearly the slot order of the POP3 record. The difference is the sixth slot,
// which takes only a connection here but also data and a length there, so a size check cannot tell
// the two records apart.
struct SMTPFilterDescriptor {
    InterfaceDescriptorHead head;
    FilterAcceptCallback accept;
    FilterSessionStartCallback sessionStart;
    FilterSessionEndCallback sessionEnd;
    FilterConnectionCallback clientCommand;
    FilterConnectionCallback serverResponse;
    FilterConnectionCallback message;
    FilterCancelCallback cancel;
};

struct SMTPQueueScannerDescriptor {
    InterfaceDescriptorHead head;
    // Works on a queued item and an event number instead of a connection, so there is no session
    // to start or end.
    QueuedMessageCallback queuedMessage;
};
#pragma pack(pop)

// The first number is the 32-bit layout, the formula covers both builds. With 4-byte pointers it
// gives 1028 + 40 + 16 = 1084, with 8-byte pointers 1028 + 80 + 16 = 1124.
QND_PIN_SIZE(HTTPFilterDescriptor, 1084, 0x404 + 10 * kPointerBytes + 16);
QND_PIN_OFFSET(HTTPFilterDescriptor, unused1, 0x404, 0x404);
QND_PIN_OFFSET(HTTPFilterDescriptor, accept, 0x408, 0x404 + kPointerBytes);
QND_PIN_OFFSET(HTTPFilterDescriptor, unused2, 0x40C, 0x404 + 2 * kPointerBytes);
QND_PIN_OFFSET(HTTPFilterDescriptor, sessionStart, 0x410, 0x404 + 3 * kPointerBytes);
// Five pointers precede this one: 0x404 + 5 * 4 = 0x418 on 32-bit and 0x404 + 5 * 8 = 0x42C on
// 64-bit. A slot added or removed before it would break the match.
QND_PIN_OFFSET(HTTPFilterDescriptor, requestHeaders, 0x418, 0x404 + 5 * kPointerBytes);
QND_PIN_OFFSET(HTTPFilterDescriptor, responseData, 0x424, 0x404 + 8 * kPointerBytes);
QND_PIN_OFFSET(HTTPFilterDescriptor, close, 0x428, 0x404 + 9 * kPointerBytes);
QND_PIN_OFFSET(HTTPFilterDescriptor, reserved3, 0x42C, 0x404 + 10 * kPointerBytes);

// Seven pointers after the head: 1028 + 28 = 1056 on 32-bit, 1028 + 56 = 1084 on 64-bit.
QND_PIN_SIZE(POP3FilterDescriptor, 1056, 0x404 + 7 * kPointerBytes);
QND_PIN_OFFSET(POP3FilterDescriptor, clientCommand, 0x410, 0x404 + 3 * kPointerBytes);
QND_PIN_OFFSET(POP3FilterDescriptor, messageData, 0x418, 0x404 + 5 * kPointerBytes);
QND_PIN_OFFSET(POP3FilterDescriptor, cancel, 0x41C, 0x404 + 6 * kPointerBytes);

QND_PIN_SIZE(SMTPFilterDescriptor, 1056, 0x404 + 7 * kPointerBytes);
QND_PIN_OFFSET(SMTPFilterDescriptor, message, 0x418, 0x404 + 5 * kPointerBytes);

// One pointer after the head: 1032 bytes on 32-bit, 1036 on 64-bit, with no padding at the end
// because of the packing.
QND_PIN_SIZE(SMTPQueueScannerDescriptor, 1032, 0x404 + kPointerBytes);

}  // namespace qnd
