// A strong digest (SHA-256) of a byte sequence fed in blocks, so that a file
// read at start and looked at again before a save can be told to hold the
// same bytes without keeping them. Free of windows.h.
#pragma once

#include <cstddef>
#include <cstdint>

const int CONTENT_DIGEST_SIZE = 32;

struct ContentDigest {
    uint32_t state[8];
    uint64_t length;  // bytes fed so far
    unsigned char block[64];
    size_t used;
};

void begin_content_digest(ContentDigest *digest);
void feed_content_digest(ContentDigest *digest, const void *data, size_t size);
void finish_content_digest(ContentDigest *digest, unsigned char out[CONTENT_DIGEST_SIZE]);
