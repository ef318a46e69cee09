// Where the component keeps its settings in the host's settings store, and in which order they
// are loaded and saved.
#include <algorithm>

#include "framework/host/SettingAccess.h"
#include "scanner/ScanPlugin.h"
#include "scanner/settings/SettingsSections.h"
#include "scanner/settings/StoreFields.h"

namespace qnd {
namespace {

// The root key holds the general values and the scan totals. Scan Settings lies below it and holds
// the scan options beside the HTTP, mail, result action and proxy subkeys, with the page mappings
// one level deeper under HTTP Settings. Renaming a key cuts the component off from what is already
// stored under the former name.
constexpr char16_t kRootKey[] = u"Quendal AV for Halvorn";
constexpr char16_t kScanSettingsKey[] = u"Scan Settings";
constexpr char16_t kHttpKey[] = u"HTTP Settings";
constexpr char16_t kPageMappingsKey[] = u"Result Page Mappings";
constexpr char16_t kMailKey[] = u"Mail Settings";
constexpr char16_t kResultActionsKey[] = u"Scan Result Settings";

constexpr uint32_t kMostScanThreads = 32;

template <typename Fields, typename Configuration>
void ExchangeRootValues(Fields& fields, Configuration& configuration) {
    fields.Text(u"BasePath", configuration.BasePath);
    fields.Text(u"UpdatePath", configuration.UpdatePath);
    fields.Text(u"DBPath", configuration.DBPath);
    fields.Text(u"TempDBPath", configuration.TempDBPath);
    fields.Number32(u"ScanEngines", configuration.ScanEngines);
    fields.Number32(u"ScanThreads", configuration.ScanThreads);
    fields.Bool(u"RestrictScanQueueLength", configuration.RestrictScanQueueLength);
    fields.Number32(u"ScanQueueLength", configuration.ScanQueueLength);
    fields.Number32(u"HttpBufferHighWaterKB", configuration.HttpBufferHighWaterKB);
}

// Each section has its own block, so its key is closed before the next one opens. A section whose
// key does not open keeps the values that settings already held.
void LoadScanSettings(SettingKey scanSettings, PluginSettings& settings) {
    {
        const ScopedSettingKey http(scanSettings, kHttpKey, kOpenExisting);
        if (http.IsOpen()) {
            StoreReader reader(http.Get());
            ExchangeHttpValues(reader, settings.Http);
            const ScopedSettingKey pages(http.Get(), kPageMappingsKey, kOpenExisting);
            if (pages.IsOpen()) {
                LoadFromStore(pages.Get(), settings.Http.ResultPages);
                settings.Http.ResultPages.ReplaceBadPageNames();
            }
        }
    }
    {
        const ScopedSettingKey mail(scanSettings, kMailKey, kOpenExisting);
        if (mail.IsOpen()) {
            StoreReader reader(mail.Get());
            ExchangeMailValues(reader, settings.Mail);
        }
    }
    {
        const ScopedSettingKey actions(scanSettings, kResultActionsKey, kOpenExisting);
        if (actions.IsOpen()) {
            LoadFromStore(actions.Get(), settings.ResultActions);
        }
    }
    // Stands outside the block so that it also runs when the key is absent. It has to follow the
    // load, which empties the table and would discard defaults added earlier.
    settings.ResultActions.AddDefaults();
    StoreReader reader(scanSettings);
    ExchangeScanOptionValues(reader, settings.Options);
    // Works on the size just read; placed before the exchange, its result would be overwritten by
    // the stored number.
    settings.Options.RaiseBigFileSizeToLeast();
    LoadFromStore(scanSettings, settings.Proxy);
}

// Follows the sections of LoadScanSettings, but creates missing keys, so a first save builds the
// whole tree. A section whose key cannot be opened is passed over and the others are still
// written.
void SaveScanSettings(SettingKey scanSettings, const PluginSettings& settings) {
    {
        const ScopedSettingKey http(scanSettings, kHttpKey, kOpenOrCreate);
        if (http.IsOpen()) {
            StoreWriter writer(http.Get());
            ExchangeHttpValues(writer, settings.Http);
            const ScopedSettingKey pages(http.Get(), kPageMappingsKey, kOpenOrCreate);
            if (pages.IsOpen()) {
                SaveToStore(pages.Get(), settings.Http.ResultPages);
            }
        }
    }
    {
        const ScopedSettingKey mail(scanSettings, kMailKey, kOpenOrCreate);
        if (mail.IsOpen()) {
            StoreWriter writer(mail.Get());
            ExchangeMailValues(writer, settings.Mail);
        }
    }
    {
        const ScopedSettingKey actions(scanSettings, kResultActionsKey, kOpenOrCreate);
        if (actions.IsOpen()) {
            SaveToStore(actions.Get(), settings.ResultActions);
        }
    }
    StoreWriter writer(scanSettings);
    ExchangeScanOptionValues(writer, settings.Options);
    SaveToStore(scanSettings, settings.Proxy);
}

// Of the nine counters only the three scan totals are stored, and LoadSettings does not read them
// back. Each value is read atomically but on its own, so the three need not belong to the same
// instant.
void WriteScanTotals(SettingKey root, const StatisticsCounters& counters) {
    WriteSettingQword(root, u"TotalHTTPScans", counters.Value(StatisticsCounter::HttpScans));
    WriteSettingQword(root, u"TotalSMTPScans", counters.Value(StatisticsCounter::SmtpScans));
    WriteSettingQword(root, u"TotalPOP3Scans", counters.Value(StatisticsCounter::Pop3Scans));
}

}  // namespace

void ScanPlugin::LoadSettings() {
    // Held for the whole load, so code that takes settingsLock_ to read does not meet a mix of old
    // and new values.
    const WriteLockGuard lock(settingsLock_);
    const ScopedSettingKey root(nullptr, kRootKey, kOpenExisting);
    if (!root.IsOpen()) {
        return;
    }
    StoreReader reader(root.Get());
    ExchangeRootValues(reader, configuration_);
    // Caps what the store supplied: a stored 100 becomes 32, while 8 stays 8. The cap must follow
    // the exchange that reads the number.
    configuration_.ScanThreads = std::min(configuration_.ScanThreads, kMostScanThreads);
    const ScopedSettingKey scanSettings(root.Get(), kScanSettingsKey, kOpenExisting);
    if (scanSettings.IsOpen()) {
        LoadScanSettings(scanSettings.Get(), settings_);
    }
}

// The result speaks for the root key only: the status of its open if that failed, otherwise of its
// close. A section that could not be opened does not show in it.
uint32_t ScanPlugin::SaveSettings() {
    ScopedSettingKey root(nullptr, kRootKey, kOpenOrCreate);
    if (!root.IsOpen()) {
        return root.Status();
    }
    StoreWriter writer(root.Get());
    ExchangeRootValues(writer, configuration_);
    WriteScanTotals(root.Get(), counters_);
    {
        // The inner block closes Scan Settings before its parent is closed below.
        const ScopedSettingKey scanSettings(root.Get(), kScanSettingsKey, kOpenOrCreate);
        if (scanSettings.IsOpen()) {
            SaveScanSettings(scanSettings.Get(), settings_);
        }
    }
    // Closed explicitly because the destructor could not pass the status on. Close also clears the
    // key, so the destructor does not close it a second time.
    return root.Close();
}

// Stores the totals without rewriting the configuration or the scan settings, and creates the root
// key if there is none yet.
void ScanPlugin::SaveScanTotals() {
    const ScopedSettingKey root(nullptr, kRootKey, kOpenOrCreate);
    if (root.IsOpen()) {
        WriteScanTotals(root.Get(), counters_);
    }
}

}  // namespace qnd
