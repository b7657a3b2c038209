// Node names as the dialog takes and shows them. Free of windows.h.
#pragma once

// Room for a typed node name: at most 15 characters are taken.
const int TYPED_NODE_SIZE = 16;

// 1 when the text has 1 to 15 characters and none of "*\/><;:+=| ".
int valid_node_name(const char *text);
