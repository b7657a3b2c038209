// Bounded copy into a fixed character buffer: the only way text is copied.
#pragma once

#include <cstddef>

// Copies src into dst of size bytes, always terminated (an empty text for a
// null src). Returns 1 when the whole text fitted, 0 when it was cut.
int copy_text(char *dst, size_t size, const char *src);
