// The command's standard input and output, read and written whole without buffering so that
// every failure is seen. A standard descriptor found closed at the start is held open on
// /dev/null, so that no file opened later takes its number, and still fails as a closed one.
#pragma once

#include <string>
#include <string_view>

namespace qnd {

class StandardStreams {
  public:
    // Call first, before anything opens a file.
    StandardStreams();

    // 0, or the errno value of the failure.
    int ReadInput(std::string& content) const;
    int WriteOutput(std::string_view bytes) const;

  private:
    bool inputOpen_;
    bool outputOpen_;
};

// Each answers 0, or the errno value of the failure.
int ReadAll(int descriptor, std::string& content);
int ReadWholeFile(const std::string& path, std::string& content);
int WriteAll(int descriptor, std::string_view bytes);

}  // namespace qnd
