// A stand-in host with the scanning component loaded as the host's service loads it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "outside/host/FakeHost.h"

namespace qnd::test {

inline const std::string kEngineLibrary = QND_ENGINE_LIBRARY;

// Every interface the component requires, with its entry count.
inline const std::vector<std::pair<std::u16string, size_t>> kRequiredInterfaces = {
    {u"HostCommunicationsInterface", 14}, {u"SchemaInterface", 77},
    {u"EventManagementInterface", 21},    {u"EventEnumerationInterface", 66},
    {u"Logging Interface", 53},           {u"PersistenceProviderInterface", 19},
    {u"SchedulerInterface", 8},           {u"UDB Interface", 40},
    {u"DataConsumerInterface", 18},       {u"PermissionsInterface", 14},
};

class EngineHostTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(host.Load(kEngineLibrary), 0u); }

    void OfferRequired() {
        for (const auto& [name, entries] : kRequiredInterfaces) {
            host.OfferEmpty(name, entries);
        }
    }

    FakeHost host;
};

}  // namespace qnd::test
