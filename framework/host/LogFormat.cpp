/*
 * Expands a format and its arguments into one finished message and hands it to the Logging
 * interface, in wide and narrow text. The public functions all end in one of two templates,
 * FormatContext or FormatCategory, and the character type then selects the formatter and the
 * Logging function by overload. The variadic functions collect their arguments into a va_list; the
 * others take one from the caller.
 */
#include "framework/host/LogFormat.h"

#include <string>

#include "framework/util/StringFormat.h"

namespace qnd {
namespace {

// The two overloads give the templates one name for both formatters. A negative result means that
// formatting failed.
int Format(std::u16string& target, const char16_t* format, va_list args) {
    return VFormatStringW(target, format, args);
}
int Format(std::string& target, const char* format, va_list args) {
    return VFormatStringA(target, format, args);
}

// This pair carries the protocol, connection and user name; wide text goes to WriteContext and
// narrow text to WriteContextA, with no conversion here.
void WriteContextLine(LogSourceHandle source, const char16_t* protocol, const char16_t* connection,
                      const char16_t* userName, uint32_t level, uint32_t flag,
                      const char16_t* message) {
    Logging::WriteContext(source, protocol, connection, userName, level, flag, message);
}
void WriteContextLine(LogSourceHandle source, const char* protocol, const char* connection,
                      const char* userName, uint32_t level, uint32_t flag, const char* message) {
    Logging::WriteContextA(source, protocol, connection, userName, level, flag, message);
}

// The counterpart for lines that carry a single category instead of a connection's details.
void WriteLine(LogSourceHandle source, const char16_t* category, uint32_t level, uint32_t flag,
               const char16_t* message) {
    Logging::Write(source, category, level, flag, message);
}
void WriteLine(LogSourceHandle source, const char* category, uint32_t level, uint32_t flag,
               const char* message) {
    Logging::WriteA(source, category, level, flag, message);
}

// A null format gives an empty message, and the test comes first so that the formatter is not
// called with it. The arguments are walked once at most.
template <class Char>
std::basic_string<Char> FormatMessage(const Char* format, va_list args) {
    std::basic_string<Char> message;
    if (format != nullptr && Format(message, format, args) < 0) {
        // On failure the unexpanded format replaces whatever was produced, so the line is still
        // written: "user %s" is logged in just that form.
        message = format;
    }
    return message;
}

template <class Char>
void FormatContext(LogSourceHandle source, const Char* protocol, const Char* connection,
                   const Char* userName, uint32_t level, uint32_t flag, const Char* format,
                   va_list args) {
    const std::basic_string<Char> message = FormatMessage(format, args);
    // The message is a local string, so the pointer passed on is valid only until this call
    // returns.
    WriteContextLine(source, protocol, connection, userName, level, flag, message.c_str());
}

// Formats exactly as FormatContext does and differs only in the writer it ends in.
template <class Char>
void FormatCategory(LogSourceHandle source, const Char* category, uint32_t level, uint32_t flag,
                    const Char* format, va_list args) {
    const std::basic_string<Char> message = FormatMessage(format, args);
    WriteLine(source, category, level, flag, message.c_str());
}

}  // namespace

// The caller keeps ownership of args and must call va_end on it. The formatting uses the list up,
// so it cannot be read again without a va_copy made beforehand.
void FormatLogContext(LogSourceHandle source, const char16_t* protocol, const char16_t* connection,
                      const char16_t* userName, uint32_t level, uint32_t flag,
                      const char16_t* format, va_list args) {
    FormatContext(source, protocol, connection, userName, level, flag, format, args);
}

void FormatLogContextA(LogSourceHandle source, const char* protocol, const char* connection,
                       const char* userName, uint32_t level, uint32_t flag, const char* format,
                       va_list args) {
    FormatContext(source, protocol, connection, userName, level, flag, format, args);
}

void LogContextMessage(LogSourceHandle source, const char16_t* protocol, const char16_t* connection,
                       const char16_t* userName, uint32_t level, uint32_t flag,
                       const char16_t* format, ...) {
    va_list args;
    // va_start must name the last parameter before the ellipsis, so a parameter added after format
    // has to be named here instead.
    va_start(args, format);
    FormatContext(source, protocol, connection, userName, level, flag, format, args);
    // Each va_start needs its va_end in the same function, so an early return added above would
    // have to end the list first.
    va_end(args);
}

void LogContextMessageA(LogSourceHandle source, const char* protocol, const char* connection,
                        const char* userName, uint32_t level, uint32_t flag, const char* format,
                        ...) {
    va_list args;
    va_start(args, format);
    FormatContext(source, protocol, connection, userName, level, flag, format, args);
    va_end(args);
}

void FormatLogMessage(LogSourceHandle source, const char16_t* category, uint32_t level,
                      uint32_t flag, const char16_t* format, va_list args) {
    FormatCategory(source, category, level, flag, format, args);
}

void FormatLogMessageA(LogSourceHandle source, const char* category, uint32_t level, uint32_t flag,
                       const char* format, va_list args) {
    FormatCategory(source, category, level, flag, format, args);
}

// Gathers the arguments itself and calls the template directly, since a variadic function cannot
// pass its ellipsis on to FormatLogMessage.
void LogMessage(LogSourceHandle source, const char16_t* category, uint32_t level, uint32_t flag,
                const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    FormatCategory(source, category, level, flag, format, args);
    va_end(args);
}

// The format and category are narrow here, and the message stays narrow through to WriteA.
void LogMessageA(LogSourceHandle source, const char* category, uint32_t level, uint32_t flag,
                 const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatCategory(source, category, level, flag, format, args);
    va_end(args);
}

}  // namespace qnd
