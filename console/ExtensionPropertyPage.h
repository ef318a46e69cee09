// Pages of the settings sheet that the host fills: its permissions and logging pages for the
// engine component. A page joins the sheet only when the host takes it.
#pragma once

#include <string>

#include "platform/ui/PropertyPage.h"

namespace qnd {

class ExtensionPropertyPage : public PropertyPage {
  public:
    ExtensionPropertyPage() : PropertyPage(-1, std::u16string()) {}

    // True when the host took the page.
    virtual bool AttachToHost() { return true; }
};

class PermissionsExtensionPropertyPage : public ExtensionPropertyPage {
  public:
    explicit PermissionsExtensionPropertyPage(std::u16string objectName = {})
        : objectName_(std::move(objectName)) {}

    bool AttachToHost() override;

  private:
    std::u16string objectName_;
};

class LoggingExtensionPropertyPage : public ExtensionPropertyPage {
  public:
    explicit LoggingExtensionPropertyPage(std::u16string objectName = {})
        : objectName_(std::move(objectName)) {}

    bool AttachToHost() override;

  private:
    std::u16string objectName_;
};

}  // namespace qnd
