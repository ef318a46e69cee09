// What a failed script evaluation or run raises: the host's message, wide. It is thrown and
// caught by value.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace qnd {

class CSchemaException : public std::exception {
  public:
    explicit CSchemaException(std::u16string message);

    // Copies the message with its terminator when the buffer holds more characters than the
    // message has; otherwise copies nothing and returns false. The last argument is not used.
    virtual bool GetErrorMessage(char16_t* buffer, uint32_t length,
                                 uint32_t* helpContext = nullptr) const;

    const std::u16string& Message() const { return message_; }
    // The message in UTF-8, for log lines.
    const char* what() const noexcept override { return narrow_.c_str(); }

  private:
    std::u16string message_;
    std::string narrow_;
};

}  // namespace qnd
