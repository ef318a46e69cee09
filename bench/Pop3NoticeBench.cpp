// The notice for a blocked POP3 message, built from the message's header as the filter does:
// a Subject made of fragments that look like encoded words must cost no more than a plain one
// of the same length.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/util/MailHeader.h"
#include "scanner/mail/Pop3Notice.h"

namespace qnd {
namespace {

// Room for the field's name, its line end and the empty line inside the reader's bound.
constexpr size_t kSubjectBytes = MailHeader::kMaxHeaderBytes - 64;
// How much slower than the plain Subject a hostile one may be.
constexpr double kMaxRatio = 3;

std::string MessageWithSubject(const std::string& fragment) {
    std::string subject;
    while (subject.size() + fragment.size() <= kSubjectBytes) {
        subject += fragment;
    }
    return "From: a@b.test\r\nTo: c@d.test\r\nSubject: " + subject + "\r\n\r\nbody\r\n.\r\n";
}

void Pop3Notice(benchmark::State& state, const std::string& fragment, double maxRatio) {
    const std::string message = MessageWithSubject(fragment);
    const auto notice = [&] {
        return BuildInfectedNotice(u"EICAR-Test-File", u"Sat, 19 Dec 2026 08:00:00 +0000",
                                   MailHeader::Read(message));
    };
    if (!notice().starts_with("Subject: " + fragment)) {
        state.SkipWithError("the notice does not show the Subject");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(notice());
    }
    if (maxRatio > 0) {
        state.counters["MaxRatio"] = maxRatio;
    }
}

// The first case of a group is its baseline.
BENCHMARK_CAPTURE(Pop3Notice, PlainSubject, std::string("plain words "), 0);
BENCHMARK_CAPTURE(Pop3Notice, EncodedWordFragments, std::string("=?a?Q? "), kMaxRatio);

}  // namespace
}  // namespace qnd
