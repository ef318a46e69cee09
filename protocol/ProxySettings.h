// The proxy the updater goes through for its downloads.
#pragma once

#include <cstdint>
#include <string>

#include "framework/host/MessageStream.h"
#include "protocol/RecordFields.h"

namespace qnd {

struct ProxySettings {
    bool UseProxy = false;
    bool AutomaticallyDetectProxyServerAddress = true;
    std::u16string Address = u"localhost";
    int32_t ProxyPort = 80;
    std::u16string LoginName;
    // A secret: it travels to the consoles in the settings messages, but is never logged and is
    // kept in the settings store only in protected form.
    std::u16string Password;
    bool BypassProxyServerForLocalAddresses = false;
    bool ProxyRequiresAuthorization = false;
    bool NtlmAuthorization = false;

    template <typename Self, typename Fields>
    static void Exchange(Self& self, Fields& fields) {
        fields.Bool(self.UseProxy);
        fields.Bool(self.AutomaticallyDetectProxyServerAddress);
        fields.Text(self.Address);
        fields.Number32(self.ProxyPort);
        fields.Text(self.LoginName);
        fields.Text(self.Password);
        fields.Bool(self.BypassProxyServerForLocalAddresses);
        fields.Bool(self.ProxyRequiresAuthorization);
        fields.Bool(self.NtlmAuthorization);
    }
    void Write(MessageStream& stream) const { WriteRecord(stream, *this); }
    void Read(MessageStream& stream) { ReadRecord(stream, *this); }

    bool operator==(const ProxySettings&) const = default;
};

}  // namespace qnd
