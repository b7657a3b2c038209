// Bounded copy of a whole text into a fixed character buffer. Text put
// together from parts or numbers is written with snprintf instead, bounded
// just the same.
#pragma once

#include <cstddef>

// Copies src into dst of size bytes, terminated when size is above 0 (an
// empty text for a null src). Returns 1 when the whole text fitted, 0 when
// it was cut.
int copy_text(char *dst, size_t size, const char *src);
