// The host's "Logging Interface": decodes each log-source record it is handed and keeps every
// line written, with its level. Narrow texts are kept converted from UTF-8.
#pragma once

#include <string>
#include <vector>

#include "framework/host/Logging.h"
#include "outside/host/FakeInterface.h"
#include "outside/host/RecordedList.h"

namespace qnd {

class LoggingFake : public ActiveFake<LoggingFake> {
  public:
    struct Source {
        bool narrow;
        uint32_t size;
        uint32_t kind;
        uint32_t firstValue;
        uint32_t secondValue;
        std::u16string name;
        std::u16string identifier;
        uint32_t typeTag;
        std::u16string thirdText;
        uint32_t reserved;  // the registration's second argument
    };
    struct Line {
        std::string entry;  // "Write", "WriteA", "WriteContext" or "WriteContextA"
        LogSourceHandle source;
        std::u16string category;  // the protocol of a context line
        std::u16string connection;
        std::u16string userName;
        uint32_t level;
        uint32_t flag;
        std::u16string message;
    };

    // What registration answers.
    static constexpr LogSourceHandle kSourceHandle = 0x10C;

    const char16_t* Name() const override { return u"Logging Interface"; }
    size_t EntryCount() const override { return Logging::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    std::vector<Source> Sources() const { return sources_.All(); }
    std::vector<Line> Lines() const { return lines_.All(); }
    void ClearRecords() override { lines_.Clear(); }

  private:
    friend struct LoggingEntries;

    RecordedList<Source> sources_;
    RecordedList<Line> lines_;
};

}  // namespace qnd
