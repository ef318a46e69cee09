/*
 * Reads a byte stream to its end before decoding any of it, so a document's text changes only
 * after a successful read; the view itself just remembers its creation settings and current
 * document.
 */
#include "platform/ui/HtmlView.h"

#include "platform/ui/WindowStyles.h"

#include <algorithm>
#include <array>
#include <string>

namespace qnd {
namespace {

constexpr uint32_t kLoadPieceBytes = 4096;
constexpr char16_t kByteOrderMark = 0xFEFF;

// Joins bytes in pairs, low byte first: 0x41 0x00 becomes 0x0041, 'A'. An odd last byte has no
// partner and is dropped.
std::u16string FromUtf16Le(const std::string& bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        text.push_back(static_cast<char16_t>(low | high << 8));
    }
    if (!text.empty() && text.front() == kByteOrderMark) {
        text.erase(0, 1);
    }
    return text;
}

}  // namespace

ComResult HtmlDocument::Load(ByteSource& source) {
    std::string bytes;
    std::array<char, kLoadPieceBytes> piece;
    for (;;) {
        uint32_t read = 0;
        const ComResult result = source.Read(piece.data(), kLoadPieceBytes, &read);
        if (result != kResultOk && result != kResultFalse) {
            return result;
        }
        // The clamp keeps the append inside the piece when a source reports more bytes than it was
        // asked for.
        bytes.append(piece.data(), std::min(read, kLoadPieceBytes));
        // A source that hands out nothing yet claims more would never end.
        if (result == kResultFalse || read == 0) {
            break;
        }
    }
    text_ = FromUtf16Le(bytes);
    return kResultOk;
}

void HtmlView::Create(HtmlViewCreation creation) {
    PreCreateWindow(creation);
    creation_ = creation;
}

void HtmlView::PreCreateWindow(HtmlViewCreation& creation) {
    creation.extended &= ~WS_EX_CLIENTEDGE;
    creation.style &= ~WS_BORDER;
}

bool HtmlView::Navigate(std::u16string_view url) {
    if (url != u"about:blank") {
        return false;
    }
    // A new object each time, so a caller still holding the previous document keeps its text.
    document_ = std::make_shared<HtmlDocument>();
    return true;
}

}  // namespace qnd
