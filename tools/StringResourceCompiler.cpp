// Turns a string resource file into a C++ source that registers its table at load time.
//   qnd_string_resource_compiler input.txt output.cpp
// Each line is "id<TAB>text" in UTF-8; the text may hold the escapes \t, \r, \n and \\.
// Empty lines and lines starting with '#' are skipped.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "platform/TextConversion.h"

namespace {

struct Failure {
    std::string message;
};

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        const char next = i + 1 < text.size() ? text[++i] : '\0';
        switch (next) {
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                throw Failure{"unknown escape"};
        }
    }
    return out;
}

uint32_t ParseId(const std::string& text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos) {
        throw Failure{"the id is not a decimal number"};
    }
    return static_cast<uint32_t>(std::stoul(text));
}

std::map<uint32_t, std::u16string> ReadTable(std::istream& input) {
    std::map<uint32_t, std::u16string> table;
    std::string line;
    for (int number = 1; std::getline(input, line); ++number) {
        try {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.empty() || line[0] == '#') {
                continue;
            }
            const size_t tab = line.find('\t');
            if (tab == line.npos) {
                throw Failure{"no tab after the id"};
            }
            const uint32_t id = ParseId(line.substr(0, tab));
            if (!table.emplace(id, qnd::Utf8ToWide(Unescape(line.substr(tab + 1)))).second) {
                throw Failure{"the id is given twice"};
            }
        } catch (const Failure& failure) {
            throw Failure{"line " + std::to_string(number) + ": " + failure.message};
        }
    }
    return table;
}

std::string GenerateSource(const std::map<uint32_t, std::u16string>& table) {
    std::ostringstream out;
    out << "// Generated from a string resource file; do not edit.\n"
        << "#include \"framework/util/StringResource.h\"\n\nnamespace {\n\n";
    for (const auto& [id, text] : table) {
        out << "const char16_t kText" << id << "[] = {";
        for (char16_t unit : text) {
            out << unsigned(unit) << ", ";
        }
        out << "0};\n";
    }
    if (table.empty()) {
        out << "[[maybe_unused]] const bool kRegistered = qnd::RegisterStringResources({});\n";
    } else {
        out << "\nconst qnd::StringResourceEntry kEntries[] = {\n";
        for (const auto& [id, text] : table) {
            out << "    {" << id << "u, kText" << id << ", " << text.size() << "},\n";
        }
        out << "};\n\n[[maybe_unused]] const bool kRegistered = "
            << "qnd::RegisterStringResources(kEntries);\n";
    }
    out << "\n}  // namespace\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " input.txt output.cpp\n";
        return 2;
    }
    std::ifstream input(argv[1], std::ios::binary);
    if (!input) {
        std::cerr << argv[1] << ": cannot be opened\n";
        return 1;
    }
    try {
        const std::string source = GenerateSource(ReadTable(input));
        std::ofstream output(argv[2], std::ios::binary | std::ios::trunc);
        output << source;
        if (!output.flush()) {
            std::cerr << argv[2] << ": cannot be written\n";
            return 1;
        }
    } catch (const Failure& failure) {
        std::cerr << argv[1] << ": " << failure.message << "\n";
        return 1;
    }
    return 0;
}
