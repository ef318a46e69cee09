// A page of a property sheet: a dialog made the first time its tab is opened. The sheet asks
// the active page before it is left (OnKillActive) and tells every page that was made about
// OK and Cancel. A page may instead be one the host fills (AttachedByHost): it then has no
// template of its own and its description is what the host is handed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Dialog.h"

namespace qnd {

// What a host is handed to put a page of its own into a sheet.
struct PropertyPageDescription {
    uint32_t Size = sizeof(PropertyPageDescription);
    int32_t TemplateId = -1;
    const void* Page = nullptr;
};

class PropertyPage : public Dialog {
  public:
    PropertyPage(int32_t templateId, std::u16string caption);

    int32_t TemplateId() const { return templateId_; }
    const std::u16string& Caption() const { return Title(); }
    PropertyPageDescription& Description() { return description_; }

    // The sheet's calls. OnKillActive: true when the page may be left; the default saves the
    // controls into the members.
    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive() { return UpdateData(true); }
    // The sheet's OK and Cancel, for pages that were made; pages do not end the sheet.
    void OnOK() override {}
    void OnCancel() override {}

  private:
    int32_t templateId_;
    PropertyPageDescription description_;
};

// A page that keeps chosen controls anchored when it is resized. Nothing is drawn, so the
// anchors are only kept.
class ResizePropertyPage : public PropertyPage {
  public:
    struct Anchor {
        int id;
        float left, top, right, bottom;
    };

    using PropertyPage::PropertyPage;

    void SetResize(int id, float left, float top, float right, float bottom);
    const std::vector<Anchor>& Anchors() const { return anchors_; }

  private:
    std::vector<Anchor> anchors_;
};

}  // namespace qnd
