// Requests through the HTTP filter as the stand-in host's proxy plays them, with the host's URL,
// server name and request headers and the site list of the host's data as outside input, and
// an infected response: a missing URL or server name aborts the connection; a listed site gets
// the response as it is and keeps its request; any other has only "Range" removed; progress
// reports go only to a client whose connection header asks for them.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/host/FilterProperties.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/HttpProxy.h"
#include "outside/engine/StandInEngine.h"
#include "platform/TextConversion.h"
#include "platform/WideChar.h"

namespace {

using qnd::fuzz::Check;
using Kind = qnd::ClientEvent::Kind;

constexpr char16_t kHttp[] = u"Quendal AV for Halvorn\\Scan Settings\\HTTP Settings";
constexpr const char16_t* kHeaderNames[] = {u"Connection", u"Proxy-Connection", u"Range",
                                            u"Content-Type"};

void ListSitesAndTypes(qnd::SettingsStoreFake& store) {
    store.PutDword(kHttp, u"DoNotScanSitesInList", 1);
    store.PutString(kHttp, u"NoScanSitesList", u"Sites");
    store.PutDword(kHttp, u"ScanIgnoreTypesInList", 1);
    store.PutString(kHttp, u"ScanIgnoreTypesList", u"Types");
}

std::vector<std::u16string> List(qnd::fuzz::FuzzInput& input) {
    std::vector<std::u16string> items;
    for (uint8_t count = input.Byte() % 4; count > 0; --count) {
        items.push_back(qnd::Utf8ToWide(input.ShortPiece()));
    }
    return items;
}

bool Listed(const std::vector<std::u16string>& list, const std::u16string& item) {
    for (const std::u16string& listed : list) {
        if (qnd::EqualsNoCase(listed, item)) {
            return true;
        }
    }
    return false;
}

// The first of "Connection" and "Proxy-Connection" that the request has asks for progress.
bool AsksForProgress(const qnd::HeaderList& headers) {
    for (const char16_t* name : {u"Connection", u"Proxy-Connection"}) {
        if (headers.Contains(name)) {
            std::u16string upper = headers.GetValues(name);
            for (char16_t& c : upper) {
                c = qnd::ToUpperAscii(c);
            }
            return upper.find(u"PROGRESS") != upper.npos;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Destroyed at exit before the libraries the host loaded, so that every thread has ended.
    static qnd::fuzz::HttpProxy proxy(ListSitesAndTypes);
    qnd::fuzz::FuzzInput input(data, size);
    const uint8_t choice = input.Byte();
    const std::vector<std::u16string> sites = List(input);
    proxy.schema.SetDataList(u"Sites", sites);
    proxy.schema.SetDataList(u"Types", List(input));

    qnd::HttpConnectionScript script;
    qnd::HttpExchange exchange;
    exchange.url = qnd::Utf8ToWide(input.ShortPiece());
    exchange.site = qnd::Utf8ToWide(input.ShortPiece());
    for (uint8_t fields = input.Byte() % 4; fields > 0; --fields) {
        const uint8_t name = input.Byte();
        exchange.requestHeaders.Add(name < std::size(kHeaderNames)
                                        ? std::u16string(kHeaderNames[name])
                                        : qnd::Utf8ToWide(input.ShortPiece()),
                                    qnd::Utf8ToWide(input.ShortPiece()));
    }
    exchange.responseHeaders.Add(u"Content-Type", qnd::Utf8ToWide(input.ShortPiece()));
    exchange.responseBody = {qnd::EicarTestString()};
    const bool noUrl = choice & 1;
    const bool noSite = choice & 2;
    if (noUrl) {
        script.unreadableProperties.insert(qnd::FilterProperty::kUrl);
    }
    if (noSite) {
        script.unreadableProperties.insert(qnd::FilterProperty::kServerName);
    }
    const bool progress = AsksForProgress(exchange.requestHeaders);
    const std::u16string site = *exchange.site;
    script.exchanges.push_back(std::move(exchange));

    qnd::HttpFilterDriver& driver = proxy.NewDriver();
    const auto id = driver.Open(std::move(script));
    Check(driver.WaitClosed(id), "the connection ends");
    const qnd::HttpTranscript& transcript = driver.Transcript(id);
    const auto changes = transcript.RequestChanges();
    if (noUrl || noSite) {
        Check(transcript.Count(Kind::kAbort) == 1, "a missing URL or server name aborts");
    } else if (Listed(sites, site)) {
        Check(transcript.Body() == qnd::EicarTestString(), "a listed site gets the response");
        Check(changes.empty(), "a listed site keeps its request");
    } else {
        Check(changes.size() == 1 && changes[0].name == u"Range" && changes[0].removed,
              "only Range is removed from a request that is scanned");
    }
    Check(progress || transcript.Count(Kind::kInterim) == 0,
          "progress reports go only to a client that asks for them");
    proxy.component.running.ClearRecords();
    return 0;
}
