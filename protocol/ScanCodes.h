// Codes both components share for scan outcomes and detections.
#pragma once

#include <cstdint>

namespace qnd {

enum class ScanResultCode : int32_t {
    Clean = 0,
    Infected = 1,
    Disinfected = 2,
    Suspicious = 3,
    NotScanned = 4,
    Corrupted = 5,
    AccessDenied = 6,
    Canceled = 7,
    // Also what a filter reports when the engine refuses to start a scan.
    Failure = 8,
    Skipped = 9,
    PasswordProtected = 10,
};

enum class ScanAction : int32_t {
    Block = 0,
    Allow = 1,
};

// The outer key of the detection statistics; the SMTP filter and the queue scanner share SMTP.
enum class ScanProtocol : uint32_t {
    Http = 0,
    Smtp = 1,
    Pop3 = 2,
};

// As the engine reports it with a detection.
enum class ThreatType : uint32_t {
    Virus = 1,
    Trojan = 2,
    Malware = 3,
    Adware = 4,
    Pornware = 5,
    Riskware = 6,
    Unknown = 7,
    XFiles = 20,
    Scareware = 21,
    Rootkit = 22,
    Undetected = 30,
    Attack = 50,
    Registry = 51,
    SuspiciousActivity = 52,
    VulnerabilityExploit = 60,
    Phishing = 70,
    Attachment = 80,
    Urgent = 90,
};

// A single bit as the engine reports it.
enum class ThreatLevel : uint32_t {
    High = 1,
    Medium = 2,
    Low = 4,
    Informational = 8,
};

}  // namespace qnd
