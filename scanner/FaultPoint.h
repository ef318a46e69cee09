// Named places where a test makes the component raise, to show what a failing step leaves behind.
// QND_FAULT_POINT=<name>:<n> in the environment makes the n-th pass (from 1) through the named
// place in this process raise std::runtime_error; without it nothing ever raises.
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

void RaiseAtFaultPoint(std::string_view name);

}  // namespace qnd
