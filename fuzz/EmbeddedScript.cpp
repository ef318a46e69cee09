// Configuration texts with embedded script expressions: any text translates without fault,
// and a text without "{{" comes back unchanged.
#include <cstdint>
#include <string>

#include "framework/host/EmbeddedScriptTranslation.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qnd::fuzz::FuzzInput input(data, size);
    const std::u16string text = input.RestWide();
    std::u16string expression;
    const bool translated = qnd::TranslateEmbeddedScript(text, expression);
    qnd::fuzz::Check(translated == (text.find(u"{{") != text.npos), "translated only with {{");
    if (!translated) {
        qnd::fuzz::Check(expression == text, "a text without {{ stays as it is");
    }
    return 0;
}
