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

const char *displayed_node(const char *node)
{
    if (node[0] != '\\')
        return node;
    return node[1] == '\0' ? node + 1 : node + 2;
}
