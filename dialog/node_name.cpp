/*
 * Tests the length first, because an empty text holds no forbidden character and would pass the
 * second test.
 */
#include "dialog/node_name.h"

#include <cstring>

namespace {

const char FORBIDDEN_NODE_CHARACTERS[] = "*\\/><;:+=| ";

}  // namespace

int valid_node_name(const char *text)
{
    size_t length = strlen(text);
    if (length < 1 || length > TYPED_NODE_SIZE - 1)
        return 0;
    return strpbrk(text, FORBIDDEN_NODE_CHARACTERS) == nullptr;
}
