#include "console/HtmlEditDialog.h"

namespace qnd {

HtmlEditDialog::HtmlEditDialog(std::u16string html) : html_(std::move(html)) {}

void HtmlEditDialog::OnInitDialog() {
    tabs_ = std::make_unique<HtmlEditTabControl>(html_,
                                                 [this](uint32_t command) { OnCommand(command); });
    tabs_->CreateTabs();
    toolbar_.clear();
    for (size_t i = 0; i < placeholders_.size(); ++i) {
        toolbar_.push_back(
            {kFirstPlaceholderCommand + static_cast<uint32_t>(i), placeholders_[i].description});
    }
    toolbarAvailable_ = true;
}

void HtmlEditDialog::OnCommand(uint32_t command) {
    if (command == kTabChangedCommand) {
        OnTabChanged();
    } else if (command >= kFirstPlaceholderCommand && command <= kLastPlaceholderCommand) {
        OnPlaceholderCommand(command);
    }
}

std::u16string HtmlEditDialog::GetHtml() const {
    return tabs_ == nullptr ? html_ : tabs_->GetText();
}

void HtmlEditDialog::OnTabChanged() {
    toolbarAvailable_ = tabs_ != nullptr && tabs_->SourceActive();
}

void HtmlEditDialog::OnPlaceholderCommand(uint32_t command) {
    const size_t index = command - kFirstPlaceholderCommand;
    // An unavailable toolbar sends nothing.
    if (toolbarAvailable_ && index < placeholders_.size()) {
        tabs_->InsertText(placeholders_[index].placeholder);
    }
}

}  // namespace qnd
