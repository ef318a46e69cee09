// The stand-in's settings store bound into this module, with the key "Software\Quendal" open.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/host/PersistenceProvider.h"
#include "outside/host/FakeHost.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "outside/host/SettingsStoreFake.h"

namespace qnd::test {

class SettingsStoreFixture : public ::testing::Test {
  protected:
    static constexpr const char16_t* kPath = u"Software\\Quendal";

    void SetUp() override {
        // The binding has to come first, since OpenKey works through the bound interface. A failed
        // ASSERT in SetUp keeps the test body from running.
        PersistenceProvider::Bind(OfferedInterfaceRecord::For(store).Data());
        ASSERT_EQ(PersistenceProvider::OpenKey(nullptr, kPath, kOpenOrCreate, &key),
                  kSettingSuccess);
    }
    void TearDown() override {
        PersistenceProvider::CloseKey(key);
        // Counted after the fixture's own key is closed, so a handle left open by the test or the
        // code under it shows here.
        EXPECT_EQ(store.OpenHandles(), 0u);
    }

    // A missing value is recorded as a failure but yields a default one, so the test goes on
    // instead of reading an empty optional.
    SettingsStoreFake::StoredValue Stored(const char16_t* name) const {
        const auto value = store.Get(kPath, name);
        EXPECT_TRUE(value.has_value()) << "no value";
        return value.value_or(SettingsStoreFake::StoredValue{});
    }

    // The names of the open key's values, as the store spells them.
    std::vector<std::u16string> StoredNames() const {
        std::vector<std::u16string> names;
        for (uint32_t index = 0;; ++index) {
            std::u16string name;
            SettingsStoreFake::StoredValue value;
            // The first index without a value ends the walk, whatever status it gives.
            if (store.ValueAt(key, index, name, value) != kSettingSuccess) {
                return names;
            }
            names.push_back(name);
        }
    }

    FakeHost host;
    SettingsStoreFake store;
    SettingKey key = nullptr;
};

}  // namespace qnd::test
