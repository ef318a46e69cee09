/*
 * Builds the status page as markup text, from the inside out. Counts by threat type become rows of
 * bars and percentages, the rows fill one item per protocol, and the items fill the threat panel;
 * that panel, the signature details, the update status and two headers then fill the page
 * template. Single values enter a template through Text and finished fragments through Markup.
 * StatusPanelTemplates::Load has to succeed first, since a template that was not loaded expands
 * from an empty string. The builders only read the state and keep nothing of it between calls.
 */
#include "console/StatusPanelPage.h"

#include <array>

#include "console/Placeholders.h"
#include "console/ResourceText.h"
#include "console/ThreatTypeDisplayNames.h"
#include "framework/util/StringFormat.h"
#include "platform/LocaleDateFormat.h"
#include "protocol/ScanCodes.h"
#include "protocol/ScanTexts.h"

namespace qnd {
namespace {

constexpr uint32_t kThreatsHeader = 44;
constexpr uint32_t kInformationHeader = 45;
constexpr uint32_t kThreatsEncountered = 46;
constexpr uint32_t kEngineVersionLabel = 88;
constexpr uint32_t kLastUpdatedLabel = 89;
constexpr uint32_t kSignaturesLabel = 90;
constexpr uint32_t kLastMessageLabel = 91;
constexpr uint32_t kCountLabel = 92;
constexpr uint32_t kOfThreatsLabel = 93;
constexpr uint32_t kOfScannedLabel = 94;
constexpr uint32_t kTotalScannedLabel = 95;
constexpr uint32_t kLocaleNoUserOverride = 0x80000000;

// The width of the bar for an item's highest count. The item's other bars are scaled against it,
// so bar lengths do not compare between protocols.
constexpr float kLongestBar = 180;

struct ProtocolRow {
    ScanProtocol protocol;
    uint32_t nameString;
    ScanCounter scans;
};

// The items appear on the page in this order, and a protocol missing here gets no item even when
// threats were counted for it.
constexpr std::array<ProtocolRow, 3> kProtocols = {{
    {ScanProtocol::Http, 47, ScanCounter::HttpScans},
    {ScanProtocol::Smtp, 48, ScanCounter::SmtpScans},
    {ScanProtocol::Pop3, 54, ScanCounter::Pop3Scans},
}};

std::u16string Expand(const StatusPanelTemplates& templates, uint32_t id,
                      const Placeholders& values) {
    return ExpandPlaceholders(values, templates.Text(id), TemplateLanguage::Xml);
}

std::u16string Fixed2(double value) {
    std::u16string text;
    FormatStringW(text, u"%.2f", value);
    return text;
}

// A share in percent; 0 when there is nothing to share.
std::u16string Percent(float part, float whole) {
    // 1 of 3 gives 33.33; a whole of 0 skips the division and gives 0.00.
    return Fixed2(whole > 0 ? part / whole * 100 : 0);
}

// For text that is concatenated straight into markup, as the threat type names are.
std::u16string Xml(std::u16string_view text) {
    return EscapeForTemplate(text, TemplateLanguage::Xml);
}

std::u16string CountRows(const std::map<uint32_t, uint32_t>& countsByType, uint32_t largest,
                         float total, float scanned) {
    // largest must not be 0, which BuildProtocolItem ensures. With counts 3 and 12 the scale is
    // 180 / 12 = 15, so the bars are 45.00 and 180.00 wide.
    const float scale = kLongestBar / static_cast<float>(largest);
    std::u16string rows;
    // The map runs in ascending type order, as in the loop that builds the names; both must keep
    // the same order or counts would stand beside the wrong names.
    for (const auto& [type, count] : countsByType) {
        rows += u"<StackPanel Orientation='Horizontal'>\n";
        rows +=
            u"<Border HorizontalAlignment='Left' CornerRadius='1,1,1,1' BorderThickness='1' "
            u"BorderBrush='#cc6060' Background='#FF8080' Width='" +
            Fixed2(static_cast<float>(count) * scale) + u"' Height='14'>\n</Border>";
        rows += u"<TextBlock Margin='3,0,0,0' Width='17' VerticalAlignment='Bottom' Text='" +
                FormatInt64(count) + u"'/>\n";
        // The share of the protocol's threats comes first, then the share of its scanned items: a
        // count of 3 with 12 threats and 400 scans gives 25.00 and 0.75.
        for (const float whole : {total, scanned}) {
            rows +=
                u"<TextBlock Margin='0,0,0,0' VerticalAlignment='Bottom' "
                u"HorizontalAlignment='Left' Width='200' Text='" +
                Percent(static_cast<float>(count), whole) + u"' />\n";
        }
        rows += u"</StackPanel>\n";
    }
    return rows;
}

std::u16string BuildThreatStats(const StatusPanelTemplates& templates, const ConsoleState& state) {
    const auto& protocols = state.Activity.ThreatsByType.Protocols;
    std::u16string items;
    for (const ProtocolRow& row : kProtocols) {
        const auto found = protocols.find(static_cast<uint32_t>(row.protocol));
        // A protocol without an entry gets this empty map, so its item still appears with its scan
        // count.
        static const std::map<uint32_t, uint32_t> none;
        items += BuildProtocolItem(templates, LoadResourceCString(row.nameString),
                                   found == protocols.end() ? none : found->second.Counts,
                                   state.Activity.Counter(row.scans));
    }
    return Expand(templates, kThreatPanelTemplate,
                  Placeholders().Markup(u"PROTOCOL_ITEMS", std::move(items)));
}

std::u16string BuildSignatureStats(const StatusPanelTemplates& templates,
                                   const ConsoleState& state) {
    return Expand(
        templates, kSignatureStatsTemplate,
        Placeholders()
            .Text(u"ENGINE_VERSION_LABEL", LoadResourceCString(kEngineVersionLabel))
            .Text(u"ENGINE_VERSION", state.Configuration.EngineVersion)
            .Text(u"LAST_UPDATE_TIME_LABEL", LoadResourceCString(kLastUpdatedLabel))
            .Text(u"LAST_UPDATE_TIME",
                  state.Database.BasesDate.FormatDateTimeW(kDateLongDate, kLocaleNoUserOverride))
            .Text(u"DATABASE_SIGNATURE_COUNT_LABEL", LoadResourceCString(kSignaturesLabel))
            .Text(u"DATABASE_SIGNATURE_COUNT", FormatInt64(state.Database.SignatureCount)));
}

std::u16string BuildSignatureStatus(const StatusPanelTemplates& templates,
                                    const ConsoleState& state) {
    const ScanActivity& activity = state.Activity;
    std::u16string progressBar;
    // Otherwise the fragment stays empty and the status shows its message without a bar.
    if (activity.UpdateRunning && activity.UpdateProgressValue > 0) {
        // The full width is 200, so each percent takes two units: 35 percent gives a width of 70.
        progressBar = Expand(
            templates, kProgressBarTemplate,
            Placeholders()
                .Text(u"ROW_INDEX", u"1")
                .Text(u"MAX_PROGRESS_WIDTH", u"200")
                .Text(u"CURRENT_PROGRESS_WIDTH", FormatInt64(2 * int64_t{activity.UpdatePercent}))
                .Text(u"CURRENT_PROGRESS_PERCENT", FormatInt64(activity.UpdatePercent)));
    }
    return Expand(templates, kServerStatusTemplate,
                  Placeholders()
                      .Text(u"LAST_SERVER_MESSAGE_LABEL", LoadResourceCString(kLastMessageLabel))
                      .Text(u"LAST_SERVER_MESSAGE", activity.StatusText)
                      .Markup(u"PROGRESS_BAR", std::move(progressBar)));
}

std::u16string Header(const StatusPanelTemplates& templates, uint32_t nameString) {
    return Expand(templates, kPanelHeaderTemplate,
                  Placeholders().Text(u"PANEL_HEADER_NAME", LoadResourceCString(nameString)));
}

}  // namespace

bool StatusPanelTemplates::Load() {
    // Filled apart from texts and moved in only when complete, so a failed load leaves the earlier
    // templates as they were.
    std::map<uint32_t, std::u16string> loaded;
    for (const uint32_t id :
         {kPageTemplate, kProgressBarTemplate, kPanelHeaderTemplate, kServerStatusTemplate,
          kSignatureStatsTemplate, kThreatPanelTemplate, kProtocolItemTemplate}) {
        if (!LoadResourceText(loaded[id], kMarkupResourceType, id)) {
            return false;
        }
    }
    texts = std::move(loaded);
    return true;
}

// An unknown id gives a reference to a shared empty string; a reference to a loaded text holds
// only until the next successful Load replaces the map.
const std::u16string& StatusPanelTemplates::Text(uint32_t id) const {
    static const std::u16string empty;
    const auto found = texts.find(id);
    return found == texts.end() ? empty : found->second;
}

std::u16string FormatInt64(int64_t value) {
    std::u16string text;
    FormatStringW(text, u"%I64d", value);
    return text;
}

std::u16string BuildProtocolItem(const StatusPanelTemplates& templates,
                                 const std::u16string& protocolName,
                                 const std::map<uint32_t, uint32_t>& countsByType,
                                 uint64_t scanned) {
    std::u16string names;
    // Starts at 1 so that CountRows can divide by it even when the map is empty or its counts are
    // all 0.
    uint32_t largest = 1;
    float total = 0;
    for (const auto& [type, count] : countsByType) {
        names +=
            u"<TextBlock Margin='1,0,0,0' Text='" + Xml(GetThreatTypeDisplayName(type)) + u"' />\n";
        largest = std::max(largest, count);
        total += static_cast<float>(count);
    }
    // CountRows returns an empty string in this case, so the item has one blank name and no rows.
    if (countsByType.empty()) {
        names = u"<TextBlock Text='' />";
    }
    return Expand(templates, kProtocolItemTemplate,
                  Placeholders()
                      .Text(u"PROTOCOL_NAME", protocolName)
                      .Text(u"HEADER_NAME", LoadResourceCString(kThreatsEncountered))
                      .Text(u"SCAN_COUNT", FormatInt64(static_cast<int64_t>(scanned)))
                      .Text(u"ITEMS_SCANNED_LABEL", LoadResourceCString(kTotalScannedLabel))
                      .Text(u"COUNT_LABEL", LoadResourceCString(kCountLabel))
                      .Text(u"PERCENT_THREATS_LABEL", LoadResourceCString(kOfThreatsLabel))
                      .Text(u"PERCENT_SCANNED_LABEL", LoadResourceCString(kOfScannedLabel))
                      .Text(u"COLUMN_WIDTH", u"200")
                      .Markup(u"ITEM_THREAT_TYPE_NAMES", std::move(names))
                      .Markup(u"ITEM_THREAT_TYPE_COUNTS", CountRows(countsByType, largest, total,
                                                                    static_cast<float>(scanned))));
}

// The result is a string of its own that refers to nothing in the state, so the caller can release
// its lock before using it.
std::u16string ComposeStatusPage(const StatusPanelTemplates& templates, const ConsoleState& state) {
    return Expand(templates, kPageTemplate,
                  Placeholders()
                      .Markup(u"THREAT_STATS", BuildThreatStats(templates, state))
                      .Markup(u"SIGNATURE_STATS", BuildSignatureStats(templates, state))
                      .Markup(u"SIGNATURE_STATUS", BuildSignatureStatus(templates, state))
                      .Markup(u"PANEL_HEADER_THREATS", Header(templates, kThreatsHeader))
                      .Markup(u"PANEL_HEADER_DATABASE", Header(templates, kInformationHeader)));
}

}  // namespace qnd
