// The HTML view the console shows pages in: it holds the document it was last navigated to and
// loads a document's text from a stream of bytes. Nothing is fetched or rendered; tests and
// callers read the document's text back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ComResult.h"
#include "platform/ui/WindowGeometry.h"

namespace qnd {

// Where a document loads its bytes from, read piece by piece.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Copies at most count bytes to buffer and sets *bytesRead (when given) to how many;
    // kResultOk while more may follow, kResultFalse at the end, an error otherwise.
    virtual ComResult Read(void* buffer, uint32_t count, uint32_t* bytesRead) = 0;
};

class HtmlDocument {
  public:
    // Replaces the document with the source's bytes, read to the end (or to a read that gives
    // nothing) as UTF-16LE text; a leading byte-order mark is dropped. A read error leaves the
    // document as it was and is returned.
    ComResult Load(ByteSource& source);

    const std::u16string& Text() const { return text_; }

  private:
    std::u16string text_;
};

// What the view's window is created with.
struct HtmlViewCreation {
    uint32_t style = 0;
    uint32_t extended = 0;
    int id = 0;
    WindowRect rectangle;
};

class HtmlView {
  public:
    // Creates the view's window as a child control; PreCreateWindow adjusts what it is given
    // first. The view keeps what it was created with.
    void Create(HtmlViewCreation creation);
    const HtmlViewCreation& Creation() const { return creation_; }

    // The control draws its own frame: the client edge and the border go.
    static void PreCreateWindow(HtmlViewCreation& creation);

    // Only "about:blank" can be shown: it gives an empty document. Any other address leaves
    // the view as it was and gives false.
    bool Navigate(std::u16string_view url);

    // The document the view holds; null until the first navigation.
    std::shared_ptr<HtmlDocument> GetDocument() const { return document_; }

  private:
    HtmlViewCreation creation_;
    std::shared_ptr<HtmlDocument> document_;
};

}  // namespace qnd
