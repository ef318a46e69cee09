#include "framework/host/Logging.h"

#include "framework/host/CallingConvention.h"

namespace qnd::Logging {
namespace {

// These types must match their entries in argument order, argument types and calling convention;
// an entry number by itself says nothing about the signature behind it.
template <class Record>
using RegisterSourceEntry = LogSourceHandle(QND_HOSTCALL*)(const Record*, uint32_t);
template <class Char>
using WriteEntry = void(QND_HOSTCALL*)(LogSourceHandle, const Char*, uint32_t, uint32_t,
                                       const Char*);
template <class Char>
using WriteContextEntry = void(QND_HOSTCALL*)(LogSourceHandle, const Char*, const Char*,
                                              const Char*, uint32_t, uint32_t, const Char*);

}  // namespace

LogSourceHandle RegisterSourceA(const LogSourceRecordA* record, uint32_t reserved) {
    return Table().Forward<RegisterSourceEntry<LogSourceRecordA>>(
        kRegisterSourceA, LogSourceHandle{0}, record, reserved);
}

LogSourceHandle RegisterSource(const LogSourceRecordW* record, uint32_t reserved) {
    return Table().Forward<RegisterSourceEntry<LogSourceRecordW>>(
        kRegisterSource, LogSourceHandle{0}, record, reserved);
}

void WriteA(LogSourceHandle source, const char* category, uint32_t level, uint32_t flag,
            const char* message) {
    Table().ForwardVoid<WriteEntry<char>>(kWriteA, source, category, level, flag, message);
}

void Write(LogSourceHandle source, const char16_t* category, uint32_t level, uint32_t flag,
           const char16_t* message) {
    Table().ForwardVoid<WriteEntry<char16_t>>(kWrite, source, category, level, flag, message);
}

void WriteContextA(LogSourceHandle source, const char* protocol, const char* connection,
                   const char* userName, uint32_t level, uint32_t flag, const char* message) {
    Table().ForwardVoid<WriteContextEntry<char>>(kWriteContextA, source, protocol, connection,
                                                 userName, level, flag, message);
}

void WriteContext(LogSourceHandle source, const char16_t* protocol, const char16_t* connection,
                  const char16_t* userName, uint32_t level, uint32_t flag,
                  const char16_t* message) {
    Table().ForwardVoid<WriteContextEntry<char16_t>>(kWriteContext, source, protocol, connection,
                                                     userName, level, flag, message);
}

}  // namespace qnd::Logging
