// The settings records in the host's settings store, each below the key its caller opened.
#pragma once

#include <cstdint>

#include "framework/host/PersistenceProvider.h"
#include "protocol/HttpSettings.h"
#include "protocol/MailSettings.h"
#include "protocol/ProxySettings.h"
#include "protocol/ResultActionTable.h"
#include "protocol/ResultPageMappings.h"
#include "protocol/ScanOptions.h"
#include "scanner/settings/StoreFields.h"

namespace qnd {

template <typename Fields, typename Settings>
void ExchangeHttpValues(Fields& fields, Settings& http) {
    fields.Bool(u"Enabled", http.Enabled);
    fields.Bool(u"DoNotScanSitesInList", http.DoNotScanSitesInList);
    fields.Bool(u"ScanIgnoreTypesInList", http.ScanIgnoreTypesInList);
    fields.Number32(u"TypeScanMode", http.TypeScanMode);
    fields.Text(u"NoScanSitesList", http.NoScanSitesList);
    fields.Text(u"ScanIgnoreTypesList", http.ScanIgnoreTypesList);
}

template <typename Fields, typename Settings>
void ExchangeMailValues(Fields& fields, Settings& mail) {
    fields.Bool(u"ScanSMTPProtocol", mail.ScanSMTPProtocol);
    fields.Bool(u"ScanSMTPQueue", mail.ScanSMTPQueue);
    fields.Bool(u"ScanPOP3Protocol", mail.ScanPOP3Protocol);
}

template <typename Fields, typename Settings>
void ExchangeScanOptionValues(Fields& fields, Settings& options) {
    fields.Bool(u"UseHeuristicScanning", options.UseHeuristicScanning);
    fields.Number32(u"HeuristicLevel", options.HeuristicLevel);
    fields.Bool(u"SkipBigFiles", options.SkipBigFiles);
    fields.Number32(u"BigFileSizeMB", options.BigFileSizeMB);
}

// Below "Scan Settings"; each opens "Proxy Settings" itself.
void LoadFromStore(SettingKey scanSettings, ProxySettings& proxy);
void SaveToStore(SettingKey scanSettings, const ProxySettings& proxy);

// One subkey per entry, named by its code as "%08u". Loading empties the table first and
// returns the status that ended the enumeration; a repeated code keeps its first entry. Saving
// also deletes the subkeys of entries no longer in the table, so that they do not come back.
uint32_t LoadFromStore(SettingKey resultSettings, ResultActionTable& table);
void SaveToStore(SettingKey resultSettings, const ResultActionTable& table);
uint32_t LoadFromStore(SettingKey pageMappings, ResultPageMappings& mappings);
void SaveToStore(SettingKey pageMappings, const ResultPageMappings& mappings);

}  // namespace qnd
