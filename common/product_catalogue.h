// The fixed set of products the utility knows, their queues by slot, and the
// lookups by product index (the dialog's order) and by ProductCode.
// Constant data; free of windows.h so the host build can use it.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int32_t ProductCode;

const ProductCode PRODUCT_ALL = 0;
const ProductCode PRODUCT_CLASH = 1;
const ProductCode PRODUCT_DATA = 2;
const ProductCode PRODUCT_DESIGN = 3;
const ProductCode PRODUCT_DRAW = 4;
const ProductCode PRODUCT_EQP = 5;
const ProductCode PRODUCT_ISO = 6;
const ProductCode PRODUCT_MODEL = 8;
const ProductCode PRODUCT_PROJEC = 9;
const ProductCode PRODUCT_REPORT = 10;
const ProductCode PRODUCT_REVIEW = 11;
const ProductCode PRODUCT_SHELL = 12;
const ProductCode PRODUCT_ZYN2D = 17;
const ProductCode PRODUCT_NONE = 100;

const int PRODUCT_COUNT = 12;
const int MAX_QUEUE_SLOTS = 9;
const int NODE_NAME_SIZE = 20;
const int ALL_SLOT = 0;

// The installation keys under HKLM, whose values say where (and for the
// shell and ZYN2D when) a product was installed: the product key followed by
// the suite's release, and for ZYN2D by "CurrentVersion". Registry names
// ignore letter case; they are spelled here only, as the product keys are.
const char SHELL_INSTALL_KEY[] = "SOFTWARE\\Quorvantis\\ZY_SHELL\\06.00";
const char ZYN2D_INSTALL_KEY[] = "SOFTWARE\\Quorvantis\\ZYN2D\\CurrentVersion";
// The "CurrentVersion" key of a product, formatted with its name.
const char CURRENT_VERSION_KEY_FORMAT[] = "SOFTWARE\\Quorvantis\\%s\\CurrentVersion";

// The text of slot 0 in the dialog's queue list.
extern const char ALL_SLOT_NAME[];

struct ProductEntry {
    ProductCode code;
    const char *display_name;
    int radio_id;
    int check_mark_id;
    int entry_count;  // slots, the ALL slot included
    const char *product_key;
    const char *installation_key;
    const char *section_header;
    const char *section_word;
    // queue_names[k] is the queue of slot k; slot 0 is ALL_SLOT_NAME.
    const char *queue_names[MAX_QUEUE_SLOTS];
};

// By product index 0 to 11.
extern const ProductEntry ProductCatalogue[PRODUCT_COUNT];

// Index of the product with this code, or -1 when the code names no product.
int product_index(ProductCode code);

// The catalogue entry of this code, or nullptr.
const ProductEntry *product_entry(ProductCode code);

// The entry whose product key ends in this name ("ZY_SHELL"), letter case
// counting, or nullptr.
const ProductEntry *product_entry_named(const char *key_name);

// 1-based position of a queue among the product's queues, names compared
// without regard to case (the length bytes of name may hold NUL, which
// matches nothing); 0 when the name is not there.
int queue_slot_in(const ProductEntry *product, const char *name, size_t length);

// The same for a product code and a whole name; 0 also when the code names
// no product or the name is null.
int queue_slot(ProductCode code, const char *queue);

// A queue name that several products list is one queue of the batch service.
struct SharedQueueMember {
    ProductCode code;
    int slot;
};

struct SharedQueue {
    const char *queue_name;
    int member_count;
    SharedQueueMember members[3];
};

const int SHARED_QUEUE_COUNT = 2;
extern const SharedQueue SHARED_QUEUES[SHARED_QUEUE_COUNT];
