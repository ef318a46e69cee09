// The console's settings pages with a help topic: F1 shows the page's topic of the console's
// help set. HelpPropertyPage is the resizable kind, PlainHelpPropertyPage the fixed-size one.
#pragma once

#include <string>

#include "console/HelpTopics.h"
#include "platform/ui/PropertyPage.h"

namespace qnd {

template <class Page>
class HelpPage : public Page {
  public:
    HelpPage(int32_t templateId, std::u16string caption, std::u16string helpTopic)
        : Page(templateId, std::move(caption)), helpTopic_(std::move(helpTopic)) {}

    const std::u16string& HelpSet() const { return helpSet_; }
    const std::u16string& HelpTopic() const { return helpTopic_; }
    std::u16string GetHelpUrl() const {
        return FormatHelpUrl(helpSet_.c_str(), helpTopic_.c_str());
    }

  protected:
    bool OnHelpInfo() override {
        ShowHelpTopic(helpSet_.c_str(), helpTopic_.c_str());
        return true;
    }

  private:
    std::u16string helpSet_ = kConsoleHelpSet;
    std::u16string helpTopic_;
};

using HelpPropertyPage = HelpPage<ResizePropertyPage>;
using PlainHelpPropertyPage = HelpPage<PropertyPage>;

}  // namespace qnd
