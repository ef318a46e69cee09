// The editor's preview: an HTML view whose document is reloaded from the text being edited.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/HtmlView.h"

namespace qnd {

class HtmlPreviewBrowser {
  public:
    HtmlView& View() { return view_; }

    // True once the view's document is held; a document once held stays with the preview.
    bool AttachDocument();

    // Loads html into the document; kResultFail, with the preview unchanged, while the view
    // has no document yet.
    ComResult LoadHtml(const std::u16string& html);

    // The document's text; empty while no document is held.
    std::u16string ShownText() const;

  private:
    HtmlView view_;
    std::shared_ptr<HtmlDocument> document_;
};

}  // namespace qnd
