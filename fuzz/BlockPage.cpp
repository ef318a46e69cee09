// Block-page templates as edited in the console, filled with what a scan of an outside response
// found (threat name, URL, source): a value adds no markup, and it goes in once, never filled
// again as a placeholder itself.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/TextConversion.h"
#include "scanner/http/BlockPage.h"

namespace {

using qnd::fuzz::Check;

size_t Count(std::string_view text, std::string_view piece) {
    size_t count = 0;
    for (size_t at = text.find(piece); at != text.npos; at = text.find(piece, at + 1)) {
        ++count;
    }
    return count;
}

void CheckValue(const qnd::BlockPageFacts& facts, std::string_view placeholder,
                const std::u16string& value) {
    const std::string filled = qnd::FillBlockPage(placeholder, facts);
    const std::string text = qnd::WideToUtf8(value);
    Check(Count(filled, "${") == Count(text, "${"), "a value is not filled again");
    Check(filled.find_first_of("<>\"'") == filled.npos, "a value is escaped");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qnd::fuzz::FuzzInput input(data, size);
    qnd::BlockPageFacts facts;
    facts.ThreatType = input.Byte();
    facts.ThreatLevel = input.Byte();
    facts.Result = static_cast<int8_t>(input.Byte());
    facts.Virus = qnd::Utf8ToWide(input.ShortPiece());
    facts.Url = qnd::Utf8ToWide(input.ShortPiece());
    facts.Source = qnd::Utf8ToWide(input.ShortPiece());
    const std::string_view page = input.Rest();

    const std::string filled = qnd::FillBlockPage(page, facts);
    Check(Count(filled, "<") == Count(page, "<") && Count(filled, ">") == Count(page, ">"),
          "filling adds no markup");
    CheckValue(facts, "${VIRUS}", facts.Virus);
    CheckValue(facts, "${URL}", facts.Url);
    CheckValue(facts, "${SOURCE}", facts.Source);
    return 0;
}
