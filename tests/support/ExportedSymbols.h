// The dynamic symbols a shared library defines, as the host's loader sees them.
#pragma once

#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace qnd::test {

// Empty when the listing cannot be made.
inline std::set<std::string> ExportedSymbols(const std::string& library) {
    const std::string command = "nm -D --defined-only '" + library + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::set<std::string> names;
    if (pipe == nullptr) {
        return names;
    }
    std::array<char, 512> line;
    while (fgets(line.data(), line.size(), pipe.get()) != nullptr) {
        std::istringstream fields(line.data());
        std::string address, type, name;
        fields >> address >> type >> name;
        names.insert(name);
    }
    return names;
}

}  // namespace qnd::test
