/*
 * Fetches the view's document on first need, keeps it, and reloads it from a string wrapped as a
 * stream.
 */
#include "console/HtmlPreviewBrowser.h"

#include "console/HtmlStringStream.h"

namespace qnd {

bool HtmlPreviewBrowser::AttachDocument() {
    // A null document is not remembered as a failure: the next load asks the view again.
    if (document_ == nullptr) {
        document_ = view_.GetDocument();
    }
    return document_ != nullptr;
}

ComResult HtmlPreviewBrowser::LoadHtml(const std::u16string& html) {
    if (!AttachDocument()) {
        return kResultFail;
    }
    HtmlStringStream stream(html);
    return document_->Load(stream);
}

std::u16string HtmlPreviewBrowser::ShownText() const {
    return document_ == nullptr ? std::u16string() : document_->Text();
}

}  // namespace qnd
