// A core object of its own for one test, with the host's fakes bound straight into this module's
// interface tables.
#pragma once

#include <gtest/gtest.h>

#include "outside/host/FakeHost.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "scanner/ScanPlugin.h"

namespace qnd::test {

struct FreshPlugin : ScanPlugin {};

inline void BindFake(FakeInterface& fake, void (*bind)(const void*)) {
    bind(OfferedInterfaceRecord::For(fake).Data());
}

}  // namespace qnd::test
