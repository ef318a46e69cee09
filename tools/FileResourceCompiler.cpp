// Turns a file into a C++ source that registers its bytes as a resource at load time.
//   qnd_file_resource_compiler TYPE ID input output.cpp
// TYPE is a type name ("XAML") or "#" and a number ("#23"); ID is a decimal number.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool IsPlainType(const std::string& type) {
    return !type.empty() &&
           type.find_first_not_of(
               "#ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") == type.npos;
}

bool IsDecimal(const std::string& text) {
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == text.npos;
}

std::string GenerateSource(const std::string& type, const std::string& id,
                           const std::vector<unsigned char>& bytes) {
    std::ostringstream out;
    out << "// Generated from a resource file; do not edit.\n"
        << "#include \"framework/util/FileResource.h\"\n\nnamespace {\n\n"
        << "const unsigned char kBytes[] = {";
    for (size_t i = 0; i < bytes.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << unsigned(bytes[i]) << ",";
    }
    // An array needs one element; the span leaves it out.
    out << (bytes.empty() ? "0" : "") << "\n};\n\n"
        << "[[maybe_unused]] const bool kRegistered = qnd::RegisterFileResource(u\"" << type
        << "\", " << id << "u, {kBytes, " << bytes.size() << "u});\n\n}  // namespace\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: " << argv[0] << " TYPE ID input output.cpp\n";
        return 2;
    }
    const std::string type = argv[1];
    const std::string id = argv[2];
    if (!IsPlainType(type) || !IsDecimal(id)) {
        std::cerr << argv[3] << ": the type must be a name or #number and the id a number\n";
        return 2;
    }
    std::ifstream input(argv[3], std::ios::binary);
    if (!input) {
        std::cerr << argv[3] << ": cannot be opened\n";
        return 1;
    }
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(input),
                                           std::istreambuf_iterator<char>()};
    std::ofstream output(argv[4], std::ios::binary | std::ios::trunc);
    output << GenerateSource(type, id, bytes);
    if (!output.flush()) {
        std::cerr << argv[4] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
