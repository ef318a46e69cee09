#include "console/SaveHtmlNameDialog.h"

namespace qnd {

void SaveHtmlNameDialog::OnInitDialog() {
    TypeName(std::u16string(name_));
}

void SaveHtmlNameDialog::TypeName(std::u16string_view text) {
    name_ = text.substr(0, kNameLimit);
    okEnabled_ = !name_.empty();
}

void SaveHtmlNameDialog::OnOK() {
    if (okEnabled_) {
        EndDialog(kDialogOk);
    }
}

}  // namespace qnd
