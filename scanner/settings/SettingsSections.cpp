/*
 * Moves the proxy settings, the result actions and the result page mappings between memory and the
 * settings store. The proxy section is one subkey that its functions open themselves, and loading
 * it lays stored values over the present ones. The two tables keep a subkey per entry and share
 * one load and one save template, which take the exchange of a single entry as a parameter;
 * loading them replaces the content. The proxy password stays outside the exchange templates and
 * goes through the protected setting calls.
 */
#include "scanner/settings/SettingsSections.h"

#include <string>
#include <vector>

#include "framework/host/ProtectedSetting.h"

namespace qnd {
namespace {

constexpr char16_t kProxyKey[] = u"Proxy Settings";
constexpr char16_t kProxyPasswordValue[] = u"Password";

// The password, between these two, is kept only in protected storage.
template <typename Fields, typename Settings>
void ExchangeProxyAddress(Fields& fields, Settings& proxy) {
    fields.Text(u"Address", proxy.Address);
}

// Settings is deduced as const when saving. The same lines compile both ways because StoreWriter
// takes values or const references, while StoreReader assigns through plain references.
template <typename Fields, typename Settings>
void ExchangeProxyValues(Fields& fields, Settings& proxy) {
    fields.Text(u"LoginName", proxy.LoginName);
    fields.Bool(u"UseProxy", proxy.UseProxy);
    fields.Bool(u"AutomaticallyDetectProxyServerAddress",
                proxy.AutomaticallyDetectProxyServerAddress);
    fields.Number32(u"ProxyPort", proxy.ProxyPort);
    fields.Bool(u"BypassProxyServerForLocalAddresses", proxy.BypassProxyServerForLocalAddresses);
    fields.Bool(u"ProxyRequiresAuthorization", proxy.ProxyRequiresAuthorization);
    fields.Bool(u"NtlmAuthorization", proxy.NtlmAuthorization);
}

// Number32 accepts only integer or enum fields of four bytes, so widening Action or ResultCode
// stops the build instead of cutting the stored value.
template <typename Fields, typename Entry>
void ExchangeResultAction(Fields& fields, Entry& entry) {
    fields.Number32(u"Action", entry.Action);
    fields.Number32(u"ResultCode", entry.ResultCode);
    fields.Text(u"PlanName", entry.PlanName);
    fields.Bool(u"SendNotification", entry.SendNotification);
}

template <typename Fields, typename Page>
void ExchangePageMapping(Fields& fields, Page& page) {
    fields.Text(u"Filename", page);
}

// What a stored entry that lacks a value reads as: an entry lacking its result code is for the
// code of its key.
void PrepareEntry(uint32_t code, ResultActionEntry& entry) {
    entry.ResultCode = static_cast<int32_t>(code);
}

// Page entries have nothing to preset; this overload lets LoadNumberedEntries make the same call
// for both kinds of entry.
void PrepareEntry(uint32_t, std::u16string&) {}

template <typename Value, typename ExchangeValue>
uint32_t LoadNumberedEntries(SettingKey parent, std::map<uint32_t, Value>& entries,
                             ExchangeValue exchange) {
    entries.clear();
    uint32_t status = kSettingSuccess;
    for (const std::u16string& name : SubkeyNames(parent, status)) {
        const ScopedSettingKey entryKey(parent, name.c_str(), kOpenExisting);
        if (!entryKey.IsOpen()) {
            // A subkey that does not open is left out of the table without changing the returned
            // status, which comes from the enumeration alone.
            continue;
        }
        const uint32_t code = NumberOfKeyName(name);
        Value value{};
        // Must come before the exchange, because the reader keeps a field's present value when the
        // store has none. Subkey 00000012 without a ResultCode thus gives an entry whose
        // ResultCode is 12.
        PrepareEntry(code, value);
        StoreReader reader(entryKey.Get());
        exchange(reader, value);
        // Loading takes subkeys of any name, so 7 and 00000007 both stand for code 7; emplace
        // leaves the one enumerated first in place.
        entries.emplace(code, std::move(value));
    }
    return status;
}

// An entry removed from the table goes from the store too, so that it does not come back at the
// next load; only subkeys in the form this code writes are taken for entries, and any other
// subkey is left as it is.
template <typename Value, typename ExchangeValue>
void SaveNumberedEntries(SettingKey parent, const std::map<uint32_t, Value>& entries,
                         ExchangeValue exchange) {
    for (const auto& [code, value] : entries) {
        const ScopedSettingKey entryKey(parent, NumberedKeyName(code).c_str(), kOpenOrCreate);
        if (entryKey.IsOpen()) {
            StoreWriter writer(entryKey.Get());
            exchange(writer, value);
        }
    }
    uint32_t status = kSettingSuccess;
    for (const std::u16string& name : SubkeyNames(parent, status)) {
        // Both tests matter. With only code 5 in the table, 00000005 stays and 00000009 is
        // deleted, while a subkey named Custom, which would read as number 0, is kept by the form
        // test.
        if (IsNumberedKeyName(name) && !entries.contains(NumberOfKeyName(name))) {
            DeleteSettingKeyTree(parent, name.c_str());
        }
    }
}

}  // namespace

void LoadFromStore(SettingKey scanSettings, ProxySettings& proxy) {
    const ScopedSettingKey key(scanSettings, kProxyKey, kOpenExisting);
    if (!key.IsOpen()) {
        return;
    }
    StoreReader reader(key.Get());
    ExchangeProxyAddress(reader, proxy);
    // Unlike the other fields, the password takes whatever this call returns, with no fallback to
    // its former value.
    proxy.Password = ReadProtectedSetting(key.Get(), kProxyPasswordValue);
    ExchangeProxyValues(reader, proxy);
}

void SaveToStore(SettingKey scanSettings, const ProxySettings& proxy) {
    const ScopedSettingKey key(scanSettings, kProxyKey, kOpenOrCreate);
    if (!key.IsOpen()) {
        return;
    }
    StoreWriter writer(key.Get());
    ExchangeProxyAddress(writer, proxy);
    // The one secret: only its protected bytes reach the store.
    WriteProtectedSetting(key.Get(), kProxyPasswordValue, proxy.Password);
    ExchangeProxyValues(writer, proxy);
}

// ExchangeResultAction is a template and cannot be passed by name alone, so a generic lambda wraps
// it; fields becomes a StoreReader here and a StoreWriter when saving.
uint32_t LoadFromStore(SettingKey resultSettings, ResultActionTable& table) {
    return LoadNumberedEntries(resultSettings, table.Entries, [](auto& fields, auto& entry) {
        ExchangeResultAction(fields, entry);
    });
}

void SaveToStore(SettingKey resultSettings, const ResultActionTable& table) {
    SaveNumberedEntries(resultSettings, table.Entries, [](auto& fields, const auto& entry) {
        ExchangeResultAction(fields, entry);
    });
}

uint32_t LoadFromStore(SettingKey pageMappings, ResultPageMappings& mappings) {
    return LoadNumberedEntries(pageMappings, mappings.Pages,
                               [](auto& fields, auto& page) { ExchangePageMapping(fields, page); });
}

void SaveToStore(SettingKey pageMappings, const ResultPageMappings& mappings) {
    SaveNumberedEntries(pageMappings, mappings.Pages,
                        [](auto& fields, const auto& page) { ExchangePageMapping(fields, page); });
}

}  // namespace qnd
