/*
 * Takes the settings from a snapshot through the sheet to the message for the engine. The
 * constructor splits them over the pages, CollectSettings puts the pages' records together again,
 * and EditEngineSettings calls both around DoModal.
 */
#include "console/QndSettingsDialog.h"

#include <initializer_list>

#include "console/ConsoleStateModel.h"
#include "console/ConsoleString.h"
#include "framework/host/ConsoleConnections.h"
#include "platform/ui/UiMessages.h"
#include "protocol/ComponentIdentity.h"
#include "protocol/ConsoleMessage.h"
#include "protocol/ConsoleMessageCode.h"

namespace qnd {
QndSettingsDialog::QndSettingsDialog(const PluginSettings& settings, BlockPageStore& store,
                                     bool dataListAvailable, BlockPageEditor* editor,
                                     Dialog* parent, size_t firstPage)
    : PropertySheet(ConsoleString(33), parent, firstPage),
      httpPage_(settings.Http, &store, dataListAvailable, editor),
      mailPage_(settings.Mail),
      resultPage_(settings),
      updatesPage_(settings.Proxy),
      permissionsPage_(kEngineComponentId),
      loggingPage_(kEngineComponentId) {
    // The pages' copies are read after the sheet has closed, so an Apply in between would have no
    // effect.
    RemoveApplyButton();
    AddPages();
}

void QndSettingsDialog::AddPages() {
    AddPage(resultPage_);
    AddPage(httpPage_);
    AddPage(mailPage_);
    AddPage(updatesPage_);
    for (ExtensionPropertyPage* page :
         std::initializer_list<ExtensionPropertyPage*>{&permissionsPage_, &loggingPage_}) {
        // A host page that cannot attach is left out, and the sheet runs without it.
        if (page->AttachToHost()) {
            AddPage(*page);
        }
    }
}

PluginSettings QndSettingsDialog::CollectSettings() const {
    PluginSettings settings;
    settings.Http = httpPage_.Settings();
    settings.Mail = mailPage_.Settings();
    // This page holds two records, the result actions and the scan options.
    settings.ResultActions = resultPage_.Actions();
    settings.Options = resultPage_.Options();
    settings.Proxy = updatesPage_.Settings();
    return settings;
}

bool EditEngineSettings(ConsoleStateModel& model, BlockPageEditor* editor, Dialog* parent) {
    // A copy taken under the model's lock; the sheet runs without it.
    const ConsoleState state = model.Snapshot();
    // The model also serves as the block page store, so the HTTP page reaches the live model while
    // its settings come from the snapshot.
    QndSettingsDialog sheet(state.Settings, model, state.DataListAvailable, editor, parent);
    if (sheet.DoModal() != kIdOk) {
        return false;
    }
    BroadcastToConsoles(ConsoleMessage(kMessageSettings, sheet.CollectSettings()));
    return true;
}

}  // namespace qnd
