// Named places where a test makes the component raise, to show what a failing step leaves behind.
// Only the flavour of the library that the tests load arms them (scanner/exports/); in the
// shipped library nothing ever raises.
#pragma once

#include <string_view>

namespace qnd {

namespace FaultPoint {
inline constexpr std::string_view kHttpResponseData = "http-response-data";
inline constexpr std::string_view kSmtpScanStart = "smtp-scan-start";
inline constexpr std::string_view kPop3MessageData = "pop3-message-data";
inline constexpr std::string_view kPop3ScanStart = "pop3-scan-start";
inline constexpr std::string_view kPop3Notice = "pop3-notice";
// Every path's scan start, once it holds its scan-queue slot and has kept its job.
inline constexpr std::string_view kScanStarting = "scan-starting";
}  // namespace FaultPoint

// Raises when the armed check says so; does nothing while none is armed.
void RaiseAtFaultPoint(std::string_view name);

using FaultPointCheck = void (*)(std::string_view name);
// Called while the library loads, before any step can pass a fault point.
void ArmFaultPoints(FaultPointCheck check);

}  // namespace qnd
