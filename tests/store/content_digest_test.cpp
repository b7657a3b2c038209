/*
 * Compares digests computed in pieces with known hexadecimal results. The calls have a fixed
 * order: begin, then zero or more feeds, then finish, which writes the bytes out. How the input is
 * divided must not affect the result, so each text is digested twice with different piece sizes.
 */
#include "store/content_digest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

std::string hex_digest(const std::string &bytes, size_t block)
{
    ContentDigest digest;
    begin_content_digest(&digest);
    // The last piece is shortened to what remains. Empty input skips the loop, so finish follows
    // begin directly.
    for (size_t at = 0; at < bytes.size(); at += block)
        feed_content_digest(&digest, bytes.data() + at, std::min(block, bytes.size() - at));
    unsigned char out[CONTENT_DIGEST_SIZE];
    finish_content_digest(&digest, out);
    std::string hex;
    for (unsigned char b : out) {
        const char digits[] = "0123456789abcdef";
        // High half first, in lower case, to match the expected strings: 0xe3 becomes "e3".
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

}  // namespace

// The standard's test vectors, around the lengths where the padding takes
// a block of its own, fed at once and in odd blocks.
TEST(ContentDigest, GivesTheStandardDigests)
{
    const struct {
        std::string bytes;
        const char *hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto &c : cases) {
        // A piece larger than the text means a single feed.
        EXPECT_EQ(hex_digest(c.bytes, c.bytes.size() + 1), c.hex) << c.bytes.size();
        // Pieces of 7 divide the 56-character text into eight feeds and the million characters
        // into 142858, the last of them shorter.
        EXPECT_EQ(hex_digest(c.bytes, 7), c.hex) << c.bytes.size();
    }
}
