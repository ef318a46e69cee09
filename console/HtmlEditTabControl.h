// The block-page editor's two tabs: the HTML source and a preview of it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "console/HtmlPreviewBrowser.h"
#include "console/SourceEditor.h"

namespace qnd {

// Sent to the tab control's parent after a tab is clicked.
inline constexpr uint32_t kTabChangedCommand = 2025;

class HtmlEditTabControl {
  public:
    enum class Tab { Source, Preview };
    // How the tab control sends a command to its parent.
    using ParentCommand = std::function<void(uint32_t command)>;

    HtmlEditTabControl(std::u16string initialHtml, ParentCommand parentCommand);

    // Gives the editor the initial text and shows it in the preview; the Source tab is active.
    void CreateTabs();

    // A tab click, before it takes effect: the preview is refreshed when it is about to show,
    // then the parent hears kTabChangedCommand.
    void OnSelChange(Tab clicked);

    // Inserts the text at the editor's caret, replacing a selection, and refreshes the preview.
    void InsertText(std::u16string_view text);
    void RefreshPreview();
    const std::u16string& GetText() const { return editor_.Text(); }

    bool SourceActive() const { return sourceActive_; }
    // The tabs' captions, Source first; empty before CreateTabs.
    const std::vector<std::u16string>& TabCaptions() const { return captions_; }
    SourceEditor& Editor() { return editor_; }
    HtmlPreviewBrowser& Preview() { return preview_; }

  private:
    std::u16string initialHtml_;
    ParentCommand parentCommand_;
    SourceEditor editor_;
    HtmlPreviewBrowser preview_;
    std::vector<std::u16string> captions_;
    bool sourceActive_ = false;
};

}  // namespace qnd
