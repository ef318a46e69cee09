// The registry file as it is found on disk: a file that loads is saved again on the next change,
// and what was saved loads again to the same tree and saves to the same bytes.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "outside/host/TemporaryFolder.h"
#include "platform/Registry.h"

namespace {

using qnd::fuzz::Check;

std::string ScratchFile() {
    static const qnd::TemporaryFolder folder("qnd-fuzz-");
    return (folder.Path() / "registry").string();
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// Every key and value below the key, as one text.
void Dump(qnd::RegistryKey key, std::u16string& out) {
    std::u16string name;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    for (uint32_t i = 0; qnd::RegistryEnumValue(key, i, &name, &type, &data) == 0; ++i) {
        out += u"V" + name + u"=" + std::u16string(data.begin(), data.end()) + u";";
    }
    for (uint32_t i = 0; qnd::RegistryEnumKey(key, i, &name) == 0; ++i) {
        qnd::RegistryKey child = nullptr;
        Check(qnd::RegistryOpenKey(key, name, &child) == 0, "an enumerated key opens");
        out += u"K" + name + u"{";
        Dump(child, out);
        out += u"}";
        qnd::RegistryCloseKey(child);
    }
}

std::u16string DumpTree() {
    std::u16string out;
    for (qnd::RegistryKey root :
         {qnd::RegistryClassesRoot(), qnd::RegistryCurrentUser(), qnd::RegistryLocalMachine()}) {
        Dump(root, out);
    }
    return out;
}

// A change makes the registry load the file and, when it did, save the whole tree.
int32_t Touch() {
    const uint32_t one = 1;
    return qnd::RegistrySetValue(qnd::RegistryLocalMachine(), u"FuzzTouched", qnd::kRegistryDword,
                                 &one, sizeof one);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = ScratchFile();
    WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    qnd::SetRegistryFile(file);
    if (Touch() != qnd::kRegistrySuccess) {
        Check(ReadFile(file) == std::string(reinterpret_cast<const char*>(data), size),
              "a file that does not load is left alone");
        return 0;
    }
    const std::u16string tree = DumpTree();
    const std::string saved = ReadFile(file);

    qnd::SetRegistryFile(file);
    Check(Touch() == qnd::kRegistrySuccess, "a saved file loads again");
    Check(DumpTree() == tree, "a saved file loads to the same tree");
    Check(ReadFile(file) == saved, "a loaded file saves to the same bytes");
    return 0;
}
