/*
 * Each page hands the host its description and object name; the two host calls take these
 * arguments in opposite order.
 */
#include "console/ExtensionPropertyPage.h"

#include "console/LoggingUI.h"
#include "console/PermissionsGUI.h"

namespace qnd {

bool PermissionsExtensionPropertyPage::AttachToHost() {
    return PermissionsGUI::AttachPage(&Description(), objectName_.c_str()) != 0;
}

bool LoggingExtensionPropertyPage::AttachToHost() {
    return LoggingUI::AttachPage(objectName_.c_str(), &Description()) != 0;
}

}  // namespace qnd
