// Writes the first inputs of the fuzz targets with the code's own writers, one folder per
// target below the folder given, so that fuzzing starts from what the readers really get.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/host/HeaderList.h"
#include "framework/host/MessageStream.h"
#include "framework/util/SystemTime.h"
#include "platform/Registry.h"
#include "protocol/DatabaseInfo.h"
#include "protocol/PluginSettings.h"

namespace {

namespace fs = std::filesystem;

// The constructor creates the target's folder, so every Write finds it in place. Writing a name
// again replaces the earlier file.
class SeedFolder {
  public:
    SeedFolder(const fs::path& root, const std::string& target) : folder_(root / target) {
        fs::create_directories(folder_);
    }
    void Write(const std::string& name, uint8_t selector, const std::string& bytes) const {
        // As a char the selector goes out as one raw byte, not as digits: 0x83 becomes the single
        // byte 83. The string is inserted with its full length, so zero bytes inside it are kept.
        std::ofstream(folder_ / name, std::ios::binary) << static_cast<char>(selector) << bytes;
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    const fs::path& Path() const { return folder_; }

  private:
    fs::path folder_;
};

// Built from pointer and length, because the stream's bytes may hold zeros that would end a C
// string early.
std::string Whole(const qnd::MessageStream& stream) {
    return {reinterpret_cast<const char*>(stream.Data()), stream.TotalLength()};
}

// For targets that build a stream of their own around the input, as SettingsRecords.cpp does with
// WriteRaw; a header left in place would be read there as record data.
std::string Payload(const qnd::MessageStream& stream) {
    return Whole(stream).substr(qnd::MessageStream::kHeaderSize);
}

// Low byte first whatever the host's byte order: U+00E9 becomes E9 00.
std::string Wide(const std::u16string& text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Fills a switch, texts and a page list, so that the seeds carry more than empty fields. Mail,
// ResultActions, Options and Http.BlockPages are not touched, and their seeds hold default values.
qnd::PluginSettings ChangedSettings() {
    qnd::PluginSettings settings;
    settings.Http.Enabled = false;
    settings.Http.NoScanSitesList = u"Sites";
    settings.Http.ResultPages.Pages = {{1, u"Virus.html"}, {8, u"Other.html"}};
    settings.Proxy.Password = u"secret";
    return settings;
}

// Works for any record with a const Write(MessageStream&), so a nested record such as
// settings.Http can be written alone, just as the whole settings are.
template <typename Record>
std::string PayloadOf(const Record& record) {
    qnd::MessageStream stream;
    record.Write(stream);
    return Payload(stream);
}

// These seeds keep the stream header, unlike the record seeds made with PayloadOf.
void MessageStreams(const fs::path& root) {
    const SeedFolder seeds(root, "MessageStream");
    qnd::MessageStream stream;
    stream.SetMessageCode(5);
    stream.WriteByte(1);
    stream.WriteUInt16(0x1234);
    stream.WriteUInt32(0x12345678);
    stream.WriteNarrowString("narrow");
    stream.WriteWideString(u"wide \u00e9");
    // The length is given because the text holds a zero unit: 7 units, the zero and 5 more make
    // 13. Without it the string would end after "counted".
    stream.WriteCountedWideString(std::u16string(u"counted\0units", 13));
    const uint8_t bytes[3] = {1, 2, 3};
    stream.WriteBytes(bytes, 3);
    seeds.Write("every-tag", 7, Whole(stream));
    seeds.Write("settings", 64, Whole([] {
                    qnd::MessageStream settings;
                    ChangedSettings().Write(settings);
                    return settings;
                }()));
}

// The selector numbers belong to each target: the same settings payload goes out under 0, 2 and 3
// below. For SettingsRecords the number is the position in kRecords of SettingsRecords.cpp, so
// both must change together.
void Records(const fs::path& root) {
    const SeedFolder records(root, "SettingsRecords");
    const qnd::PluginSettings settings = ChangedSettings();
    records.Write("plugin", 0, PayloadOf(settings));
    records.Write("http", 1, PayloadOf(settings.Http));
    records.Write("mail", 2, PayloadOf(settings.Mail));
    records.Write("actions", 3, PayloadOf(settings.ResultActions));
    records.Write("options", 4, PayloadOf(settings.Options));
    records.Write("proxy", 5, PayloadOf(settings.Proxy));
    records.Write("pages", 6, PayloadOf(settings.Http.ResultPages));
    // Positions 7 and 8 of kRecords, the two threat count records, get no seed here.
    records.Write("blockpages", 9, PayloadOf(settings.Http.BlockPages));
    records.Write("database", 10, PayloadOf(qnd::DatabaseInfo{}));

    const SeedFolder model(root, "ConsoleStateModel");
    model.Write("settings", 2, PayloadOf(settings));
    model.Write("database", 3, PayloadOf(qnd::DatabaseInfo{}));

    const SeedFolder console(root, "ConsoleMessages");
    console.Write("state-request", 0, "");
    console.Write("settings", 3, PayloadOf(settings));
    // Same payload as the seed before; the selector is again 3, with the top bit set (0x80 + 3).
    console.Write("settings-view-only", 0x83, PayloadOf(settings));
    qnd::MessageStream page;
    page.WriteWideString(u"Saved.html");
    page.WriteCountedWideString(u"<p>saved</p>");
    console.Write("save-page", 4, Payload(page));
    qnd::MessageStream name;
    // The escape leaves one backslash, so the name steps up out of its folder.
    name.WriteWideString(u"..\\outside.html");
    console.Write("delete-page", 5, Payload(name));
}

// One list is written in two forms, as the built text in UTF-16 bytes and as stream fields.
// Set-Cookie is added twice to give the seeds a repeated name.
void Headers(const fs::path& root) {
    const SeedFolder seeds(root, "HeaderList");
    qnd::HeaderList headers;
    headers.Add(u"Content-Type", u"text/html; charset=utf-8");
    headers.Add(u"Set-Cookie", u"a=1");
    headers.Add(u"Set-Cookie", u"b=2");
    seeds.Write("block", 0, Wide(headers.Build()));
    qnd::MessageStream stream;
    headers.WriteTo(stream);
    seeds.Write("stream", 1, Payload(stream));
}

void Times(const fs::path& root) {
    const SeedFolder seeds(root, "TimeText");
    qnd::SystemTime time;
    time.ParseA("2023-12-31 23:59:58");
    // Three days are 259200 seconds, which takes the date over the year's end to 2024-01-03
    // 23:59:58.
    qnd::SystemTime other = time.PlusSeconds(86400 * 3);
    const auto a = time.ToBytes();
    const auto b = other.ToBytes();
    const std::string pair = std::string(a.begin(), a.end()) + std::string(b.begin(), b.end());
    // The parts follow the order in which TimeText.cpp reads its input: two dates, then the two
    // numbers and the real, here all zero bytes, and the rest as the text to parse.
    seeds.Write("iso", pair + std::string(16, '\0') + "2024-03-05 07:08:09");
    seeds.Write("time-only", pair + std::string(16, '\0') + "07:08:09.123");
}

// Nothing is written to the file directly: the registry saves its tree on each change, so the
// values set below produce the seed. The folder must exist before the first of them.
void RegistryFile(const fs::path& root) {
    const SeedFolder seeds(root, "RegistryFile");
    qnd::SetRegistryFile((seeds.Path() / "saved").string());
    qnd::RegistryKey key = nullptr;
    qnd::RegistryCreateKey(qnd::RegistryLocalMachine(), u"Software\\Quendal\\Settings", &key);
    const uint32_t number = 42;
    qnd::RegistrySetValue(key, u"Number", qnd::kRegistryDword, &number, sizeof number);
    const std::u16string text = u"C:\\Quendal";
    // The size is in bytes and includes the terminating zero: 10 units and the zero make 22.
    qnd::RegistrySetValue(key, u"Path", qnd::kRegistryString, text.c_str(),
                          static_cast<uint32_t>((text.size() + 1) * 2));
    // An empty name with no data at all, the smallest value an entry can have.
    qnd::RegistrySetValue(key, u"", qnd::kRegistryBinary, nullptr, 0);
    qnd::RegistryCloseKey(key);
}

void Markup(const fs::path& root, const fs::path& resources) {
    const SeedFolder seeds(root, "Markup");
    // Looks at this folder only, not below it, so file names cannot collide among the seeds. A
    // folder that cannot be opened throws and ends the program.
    for (const auto& entry : fs::directory_iterator(resources)) {
        if (entry.path().extension() == ".xaml") {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            seeds.Write(entry.path().filename().string(), std::string("\x64\x4b") + text);
        }
    }
}

}  // namespace

// seeds folder, console resources folder
int main(int argc, char** argv) {
    // Checked before any folder is created, so a wrong call leaves nothing behind.
    if (argc != 3) {
        return 2;
    }
    const fs::path root = argv[1];
    MessageStreams(root);
    Records(root);
    Headers(root);
    Times(root);
    RegistryFile(root);
    Markup(root, argv[2]);
    return 0;
}
