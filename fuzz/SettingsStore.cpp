// The component's settings as the host's settings store gives them back: a store saved by the
// component and then changed anywhere (values of any type and bytes, new or removed values, new
// keys of any name) loads, and what it loads saves over it and loads again equal.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/host/HostInterfaces.h"
#include "framework/util/ProtectionKey.h"
#include "framework/util/ReadWriteLock.h"
#include "fuzz/FuzzSupport.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "outside/host/SettingsStoreFake.h"
#include "outside/host/TemporaryFolder.h"
#include "platform/TextConversion.h"
#include "scanner/ScanPlugin.h"

namespace {

using qnd::SettingKey;
using qnd::fuzz::Check;

// The component's own, so that each input starts from a fresh one.
struct Plugin : qnd::ScanPlugin {};

struct Store : qnd::SettingsStoreFake {
    Store() { qnd::PersistenceProvider::Bind(qnd::OfferedInterfaceRecord::For(*this).Data()); }
};

void Save(Plugin& plugin) {
    const qnd::WriteLockGuard lock(plugin.SettingsLock());
    plugin.SaveSettings();
}

// Down from the root by the input's choice of subkeys; the keys opened on the way are kept to
// be closed.
SettingKey Descend(Store& store, qnd::fuzz::FuzzInput& input, std::vector<SettingKey>& opened) {
    SettingKey key = nullptr;
    for (uint8_t depth = input.Byte() % 6; depth > 0; --depth) {
        uint32_t subkeys = 0, values = 0;
        store.QueryKeyInfo(key, &subkeys, &values);
        std::u16string name;
        SettingKey next = nullptr;
        if (subkeys == 0 || store.SubkeyAt(key, input.Byte() % subkeys, name) != 0 ||
            store.OpenKey(key, name, false, &next) != 0) {
            break;
        }
        opened.push_back(next);
        key = next;
    }
    return key;
}

// A value name the key has, or one from the input.
std::u16string ValueName(Store& store, SettingKey key, qnd::fuzz::FuzzInput& input) {
    uint32_t subkeys = 0, values = 0;
    store.QueryKeyInfo(key, &subkeys, &values);
    const uint8_t choice = input.Byte();
    std::u16string name;
    qnd::SettingsStoreFake::StoredValue value;
    if (choice & 1 && values > 0 && store.ValueAt(key, choice / 2 % values, name, value) == 0) {
        return name;
    }
    return qnd::Utf8ToWide(input.ShortPiece());
}

void Change(Store& store, qnd::fuzz::FuzzInput& input) {
    std::vector<SettingKey> opened;
    SettingKey key = Descend(store, input, opened);
    const uint8_t change = input.Byte();
    if (change % 3 == 2) {
        SettingKey created = nullptr;
        if (store.OpenKey(key, qnd::Utf8ToWide(input.ShortPiece()), true, &created) == 0) {
            opened.push_back(created);
            key = created;
        }
    }
    const std::u16string name = ValueName(store, key, input);
    if (change % 3 == 1) {
        store.DeleteValue(key, name);
    } else {
        const uint32_t type = input.Byte() % 9;
        const std::string_view bytes = input.ShortPiece();
        store.SetValue(key, name, bytes.data(), static_cast<uint32_t>(bytes.size()), type);
    }
    for (SettingKey open : opened) {
        store.CloseKey(open);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const qnd::TemporaryFolder keys("qnd-fuzz-");
    static const bool keyFile =
        (qnd::SetProtectionKeyFile((keys.Path() / "protection.key").string()), true);
    (void)keyFile;
    qnd::fuzz::FuzzInput input(data, size);

    Store changed;
    {
        Plugin saving;
        Save(saving);
    }
    for (int changes = 0; changes < 16 && !input.Empty(); ++changes) {
        Change(changed, input);
    }
    Plugin loaded;
    loaded.LoadSettings();
    Check(changed.OpenHandles() == 0, "loading closes every key it opens");

    // Saved over what it was loaded from, as after any change from a console.
    Save(loaded);
    Plugin again;
    again.LoadSettings();
    Check(changed.OpenHandles() == 0, "saving and loading close every key they open");
    Check(again.Settings() == loaded.Settings(), "the loaded settings save and load again equal");
    Check(again.Configuration() == loaded.Configuration(),
          "the loaded engine configuration saves and loads again equal");
    return 0;
}
