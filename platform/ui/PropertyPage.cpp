/*
 * Ties a page to its template and its description, and collects resize anchors in call order.
 */
#include "platform/ui/PropertyPage.h"

namespace qnd {

PropertyPage::PropertyPage(int32_t templateId, std::u16string caption)
    : Dialog(std::move(caption)), templateId_(templateId) {
    description_.TemplateId = templateId;
    // This is the page's own address, so the description must not be used after the page is gone.
    description_.Page = this;
}

void ResizePropertyPage::SetResize(int id, float left, float top, float right, float bottom) {
    anchors_.push_back({id, left, top, right, bottom});
}

}  // namespace qnd
