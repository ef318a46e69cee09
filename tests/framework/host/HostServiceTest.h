// A stand-in host whose fakes are bound straight into this module's interface tables; a fault
// a fake notices fails the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "outside/host/FakeHost.h"
#include "outside/host/FakeInterface.h"
#include "outside/host/OfferedInterfaceRecord.h"

namespace qnd::test {

class HostServiceTest : public ::testing::Test {
  protected:
    HostServiceTest() {
        host.SetFaultHandler([](const std::string& fault) { ADD_FAILURE() << fault; });
    }

    static void Bind(FakeInterface& fake, void (*bind)(const void*)) {
        bind(OfferedInterfaceRecord::For(fake).Data());
    }

    FakeHost host;
};

}  // namespace qnd::test
