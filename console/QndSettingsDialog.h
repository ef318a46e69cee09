// The settings sheet: one page per settings record, each on its own copy of what the engine
// last sent. The sheet changes nothing itself; after OK its caller collects the copies and
// sends them to the engine.
#pragma once

#include "console/BlockPageEditor.h"
#include "console/BlockPageStore.h"
#include "console/ExtensionPropertyPage.h"
#include "console/HTTPScanPage.h"
#include "console/ResultHandlingPage.h"
#include "console/SMTPScanPage.h"
#include "console/UpdatesPage.h"
#include "platform/ui/PropertySheet.h"
#include "protocol/PluginSettings.h"

namespace qnd {

class QndSettingsDialog : public PropertySheet {
  public:
    QndSettingsDialog(const PluginSettings& settings, BlockPageStore& store, bool dataListAvailable,
                      BlockPageEditor* editor = nullptr, Dialog* parent = nullptr,
                      size_t firstPage = 0);

    // Defaults, with each page's record in place of its part.
    PluginSettings CollectSettings() const;

  private:
    void AddPages();

    HTTPScanPage httpPage_;
    SMTPScanPage mailPage_;
    ResultHandlingPage resultPage_;
    UpdatesPage updatesPage_;
    PermissionsExtensionPropertyPage permissionsPage_;
    LoggingExtensionPropertyPage loggingPage_;
};

// Runs the sheet on the model's last settings and, only after OK, sends the collected settings
// to the engine (message 5). True when they were sent.
bool EditEngineSettings(class ConsoleStateModel& model, BlockPageEditor* editor = nullptr,
                        Dialog* parent = nullptr);

}  // namespace qnd
