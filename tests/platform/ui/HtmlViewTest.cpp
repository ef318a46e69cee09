#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/HtmlView.h"
#include "platform/ui/WindowStyles.h"

namespace qnd::test {
namespace {

// Hands out its bytes in pieces of at most `piece`, then the given end result.
class ScriptedSource : public ByteSource {
  public:
    ScriptedSource(std::string bytes, uint32_t piece, ComResult atEnd = kResultFalse)
        : bytes_(std::move(bytes)), piece_(piece), atEnd_(atEnd) {}

    ComResult Read(void* buffer, uint32_t count, uint32_t* bytesRead) override {
        const size_t n = std::min<size_t>({count, piece_, bytes_.size() - position_});
        std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        *bytesRead = static_cast<uint32_t>(n);
        return position_ < bytes_.size() ? kResultOk : atEnd_;
    }

  private:
    std::string bytes_;
    uint32_t piece_;
    ComResult atEnd_;
    size_t position_ = 0;
};

std::string Utf16Le(const std::u16string& text) {
    std::string bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

TEST(HtmlView, HasNoDocumentUntilNavigatedToBlank) {
    HtmlView view;
    EXPECT_EQ(view.GetDocument(), nullptr);
    EXPECT_FALSE(view.Navigate(u"http://example.test/"));
    EXPECT_EQ(view.GetDocument(), nullptr);
    ASSERT_TRUE(view.Navigate(u"about:blank"));
    ASSERT_NE(view.GetDocument(), nullptr);
    EXPECT_EQ(view.GetDocument()->Text(), u"");
}

TEST(HtmlView, CreationDropsTheClientEdgeAndTheBorderOnly) {
    HtmlView view;
    view.Create({WS_CHILD | WS_VISIBLE | WS_BORDER,
                 WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY,
                 99,
                 {0, 0, 10, 10}});
    EXPECT_EQ(view.Creation().style, WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(view.Creation().extended, WS_EX_NOPARENTNOTIFY);
    EXPECT_EQ(view.Creation().id, 99);
    EXPECT_EQ(view.Creation().rectangle.Width(), 10);
}

TEST(HtmlView, DocumentLoadsTheWholeStreamAcrossPieces) {
    const std::u16string text = u"<p>\u00e9t\u00e9 \u4e2d</p>" + std::u16string(5000, u'x');
    for (const uint32_t piece : {1u, 3u, 4096u, 100000u}) {
        HtmlDocument document;
        ScriptedSource source(Utf16Le(text), piece);
        EXPECT_EQ(document.Load(source), kResultOk) << piece;
        EXPECT_EQ(document.Text(), text) << piece;
    }
}

TEST(HtmlView, DocumentDropsALeadingByteOrderMark) {
    HtmlDocument document;
    ScriptedSource source(Utf16Le(u"\ufeff<b>"), 64);
    ASSERT_EQ(document.Load(source), kResultOk);
    EXPECT_EQ(document.Text(), u"<b>");
}

TEST(HtmlView, FailedReadKeepsTheDocumentAsItWas) {
    HtmlDocument document;
    ScriptedSource first(Utf16Le(u"kept"), 64);
    ASSERT_EQ(document.Load(first), kResultOk);
    ScriptedSource failing(Utf16Le(u"lost"), 2, kResultFail);
    EXPECT_EQ(document.Load(failing), kResultFail);
    EXPECT_EQ(document.Text(), u"kept");
}

TEST(HtmlView, SourceThatGivesNothingWithoutEndingStillEnds) {
    HtmlDocument document;
    ScriptedSource stalled("", 0, kResultOk);
    EXPECT_EQ(document.Load(stalled), kResultOk);
    EXPECT_EQ(document.Text(), u"");
}

}  // namespace
}  // namespace qnd::test
