/*
 * Checks IsPossibleStep, the rule for which transfer phase may follow which, against a table of
 * single steps with the expected answer for each. No transfer is run, and pairs not in the table
 * go unchecked, so a new phase or step needs its own row.
 */
#include <gtest/gtest.h>

#include "scanner/http/HttpScanContext.h"

namespace qnd {
namespace {

using Phase = TransferPhase;

struct Step {
    Phase from;
    Phase to;
    bool possible;
};

// A transfer only moves forward, the head going out only once; any phase may start over or be
// given up.
TEST(HttpTransferPhase, OnlyForwardStepsArePossible) {
    // The refused rows pin the detours: Scanning to Releasing is false, yet Scanning to Deciding
    // and Deciding to Releasing are both true, so a scanned transfer has to pass through Deciding
    // or Dripfeeding before its release.
    const Step steps[] = {
        {Phase::Unscanned, Phase::Checking, true},    {Phase::Checking, Phase::Holding, true},
        {Phase::Checking, Phase::PassThrough, true},  {Phase::Holding, Phase::Flowing, true},
        {Phase::Holding, Phase::Scanning, true},      {Phase::Holding, Phase::Deciding, true},
        {Phase::Flowing, Phase::Dripfeeding, true},   {Phase::Flowing, Phase::PassThrough, true},
        {Phase::Flowing, Phase::Releasing, true},     {Phase::Scanning, Phase::Dripfeeding, true},
        {Phase::Scanning, Phase::Deciding, true},     {Phase::Dripfeeding, Phase::Releasing, true},
        {Phase::Deciding, Phase::Releasing, true},    {Phase::Releasing, Phase::Unscanned, true},
        {Phase::Dripfeeding, Phase::Abandoned, true}, {Phase::Abandoned, Phase::Unscanned, true},
        {Phase::Checking, Phase::Scanning, false},    {Phase::Holding, Phase::Releasing, false},
        {Phase::Holding, Phase::PassThrough, false},  {Phase::Scanning, Phase::Holding, false},
        {Phase::Scanning, Phase::Releasing, false},   {Phase::Dripfeeding, Phase::Deciding, false},
        {Phase::Deciding, Phase::Scanning, false},    {Phase::Releasing, Phase::Scanning, false},
        {Phase::PassThrough, Phase::Holding, false},  {Phase::Abandoned, Phase::Holding, false},
    };
    for (const Step& step : steps) {
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch; the message
        // gives both phases as their enum numbers.
        EXPECT_EQ(IsPossibleStep(step.from, step.to), step.possible)
            << static_cast<int>(step.from) << " to " << static_cast<int>(step.to);
    }
}

}  // namespace
}  // namespace qnd
