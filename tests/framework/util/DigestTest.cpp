#include "framework/util/Md5.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/util/HexText.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

// An empty text makes no update call, so its digest comes from init and final alone. substr
// shortens the last piece: 26 characters by 3 give eight full pieces and one of 2. piece must be
// above 0, or the loop would not advance.
std::string Md5InPieces(const std::string& text, size_t piece) {
    Md5Context context;
    Md5Init(context);
    for (size_t at = 0; at < text.size(); at += piece) {
        const std::string part = text.substr(at, piece);
        Md5Update(context, part.data(), static_cast<uint32_t>(part.size()));
    }
    uint8_t digest[16];
    Md5Final(digest, context);
    return WideToUtf8(DigestToHex(digest));
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

TEST(Md5, Rfc1321TestSuiteInAnyPieces) {
    struct Case {
        std::string text, digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {Repeat("1234567890", 8), "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        // MD5 works in 64-byte blocks, so 63 stops one byte short of a block and 64 fills it
        // exactly, while 1000 takes even the 80-character text in one call.
        for (size_t piece : {size_t{1}, size_t{3}, size_t{63}, size_t{64}, size_t{1000}}) {
            EXPECT_EQ(Md5InPieces(c.text, piece), c.digest) << c.text << " in " << piece;
        }
    }
}

TEST(Md5, ByteByByteEqualsWhole) {
    std::string data(100000, '\0');
    uint32_t seed = 12345;
    for (char& c : data) {
        seed = seed * 1103515245 + 12345;
        c = static_cast<char>(seed >> 16);
    }
    EXPECT_EQ(Md5InPieces(data, 1), Md5InPieces(data, data.size()));
    EXPECT_EQ(Md5InPieces(data, 65), Md5InPieces(data, data.size()));
}

TEST(Md5, ContextMustBeStartedAgainAfterFinal) {
    Md5Context context;
    Md5Init(context);
    Md5Update(context, "abc", 3);
    uint8_t digest[16];
    Md5Final(digest, context);
    Md5Update(context, "abc", 3);
    Md5Final(digest, context);
    // Updating a finished context does not start a new hash: the digest comes out as zeros until
    // Md5Init runs again.
    EXPECT_EQ(DigestToHex(digest), u"00000000000000000000000000000000");
    Md5Init(context);
    Md5Update(context, "abc", 3);
    Md5Final(digest, context);
    EXPECT_EQ(DigestToHex(digest), u"900150983cd24fb0d6963f7d28e17f72");
}

TEST(HmacMd5, PublishedTestVectors) {
    struct Case {
        std::string key, text, digest;
    };
    // Keys of 80 bytes exceed the 64-byte block, so HMAC hashes them first; the last case passes
    // zero lengths for key and text.
    const Case cases[] = {
        {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {std::string(16, '\xAA'), std::string(50, '\xDD'), "56be34521d144c88dbb8c733f0e8b3f6"},
        {std::string(80, '\xAA'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {std::string(80, '\xAA'),
         "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "6f630fad67cda0ee1fb1f562db3aa53e"},
        {"", "", "74e6f7298a9c2d168935f58c001bad88"},
    };
    for (const auto& c : cases) {
        uint8_t digest[16];
        EXPECT_EQ(HmacMd5(c.text.data(), c.text.size(), c.key.data(), c.key.size(), digest), 0);
        EXPECT_EQ(WideToUtf8(DigestToHex(digest)), c.digest) << c.text;
    }
}

}  // namespace
}  // namespace qnd
