/*
 * Holds the constant table of products with their queue slots, and the lookups over it. The codes
 * have gaps (6 is followed by 8, 12 by 17), so a code is turned into a table index by search and
 * cannot serve as one itself. queue_slot finds the entry by code and leaves the comparison of
 * names to queue_slot_in, which relies on name lengths measured at its first call. Slot 0 holds
 * the ALL text and is skipped by the search, which frees 0 to mean "not found".
 */
#include "common/product_catalogue.h"

#include <cstring>

#include "common/resource_ids.h"
#include "common/text_compare.h"

// The extern declaration in the header gives this array external linkage; a const at namespace
// scope would otherwise be local to this file.
const char ALL_SLOT_NAME[] = "ALL";

// Laid out by hand: one product an entry, its keys on one line.
// clang-format off
const ProductEntry ProductCatalogue[PRODUCT_COUNT] = {
    {PRODUCT_CLASH, "ZY_Clash", IDC_PRODUCT_CLASH, IDC_MARK_CLASH, 4,
     "SOFTWARE\\Quorvantis\\ZY_CLASH", "SOFTWARE\\Quorvantis\\ZY_CLASH\\06.00",
     "[ZY_Clash Queues]", "Clash",
     {ALL_SLOT_NAME, "ZYreport", "ZYclash_server", "ZYclash_checker"}},
    {PRODUCT_DATA, "ZY_Data", IDC_PRODUCT_DATA, IDC_MARK_DATA, 2,
     "SOFTWARE\\Quorvantis\\ZY_DATA", "SOFTWARE\\Quorvantis\\ZY_DATA\\06.00",
     "[ZY_Data Queues]", "Data",
     {ALL_SLOT_NAME, "ZYreference"}},
    {PRODUCT_DESIGN, "ZY_Design", IDC_PRODUCT_DESIGN, IDC_MARK_DESIGN, 5,
     "SOFTWARE\\Quorvantis\\ZY_DESIGN", "SOFTWARE\\Quorvantis\\ZY_DESIGN\\06.00",
     "[ZY_Design Queues]", "Design",
     {ALL_SLOT_NAME, "ZYapproval_mgr", "ZYdb_verify", "ZYdesign_checks", "ZYpid_report"}},
    {PRODUCT_DRAW, "ZY_Draw", IDC_PRODUCT_DRAW, IDC_MARK_DRAW, 5,
     "SOFTWARE\\Quorvantis\\ZY_DRAW", "SOFTWARE\\Quorvantis\\ZY_DRAW\\06.00",
     "[ZY_Draw Queues]", "Draw",
     {ALL_SLOT_NAME, "ZYhline", "ZYplot", "ZYcreate_dwg", "ZYdraw_label"}},
    {PRODUCT_EQP, "ZY_Eqp", IDC_PRODUCT_EQP, IDC_MARK_EQP, 3,
     "SOFTWARE\\Quorvantis\\ZY_EQP", "SOFTWARE\\Quorvantis\\ZY_EQP\\06.00",
     "[ZY_Eqp Queues]", "Eqp",
     {ALL_SLOT_NAME, "ZYloadeqp", "ZYeqp_report"}},
    {PRODUCT_ISO, "ZY_Iso", IDC_PRODUCT_ISO, IDC_MARK_ISO, 3,
     "SOFTWARE\\Quorvantis\\ZY_ISO", "SOFTWARE\\Quorvantis\\ZY_ISO\\06.00",
     "[ZY_Iso Queues]", "Iso",
     {ALL_SLOT_NAME, "ZYisoplot", "ZYisocreate"}},
    {PRODUCT_MODEL, "ZY_Model", IDC_PRODUCT_MODEL, IDC_MARK_MODEL, 2,
     "SOFTWARE\\Quorvantis\\ZY_MODEL", "SOFTWARE\\Quorvantis\\ZY_MODEL\\06.00",
     "[ZY_Model Queues]", "Model",
     {ALL_SLOT_NAME, "ZYmodel_builder"}},
    {PRODUCT_PROJEC, "ZY_Projec", IDC_PRODUCT_PROJEC, IDC_MARK_PROJEC, 9,
     "SOFTWARE\\Quorvantis\\ZY_PROJEC", "SOFTWARE\\Quorvantis\\ZY_PROJEC\\06.00",
     "[ZY_Projec Queues]", "Projec",
     {ALL_SLOT_NAME, "ZYcreate_model", "ZYcopy_model", "ZYprojec_report", "ZYdelete_model",
      "ZYarchival", "ZYproject_data", "ZYreport", "ZY_TLprop"}},
    {PRODUCT_REPORT, "ZY_Report", IDC_PRODUCT_REPORT, IDC_MARK_REPORT, 2,
     "SOFTWARE\\Quorvantis\\ZY_REPORT", "SOFTWARE\\Quorvantis\\ZY_REPORT\\06.00",
     "[ZY_Report Queues]", "Report",
     {ALL_SLOT_NAME, "ZYreport"}},
    {PRODUCT_REVIEW, "ZY_Review", IDC_PRODUCT_REVIEW, IDC_MARK_REVIEW, 3,
     "SOFTWARE\\Quorvantis\\ZY_REVIEW", "SOFTWARE\\Quorvantis\\ZY_REVIEW\\06.00",
     "[ZY_Review Queues]", "Review",
     {ALL_SLOT_NAME, "ZYlabel_builder", "ZYlabel_sender"}},
    {PRODUCT_SHELL, "ZY_Shell", IDC_PRODUCT_SHELL, IDC_MARK_SHELL, 2,
     "SOFTWARE\\Quorvantis\\ZY_SHELL", SHELL_INSTALL_KEY,
     "[ZY_Shell Queues]", "Shell",
     {ALL_SLOT_NAME, "ZYplot_model"}},
    {PRODUCT_ZYN2D, "ZYN2D", IDC_PRODUCT_ZYN2D, IDC_MARK_ZYN2D, 3,
     "SOFTWARE\\Quorvantis\\ZYN2D", ZYN2D_INSTALL_KEY,
     "[ZY_2D Queues]", "2d",
     {ALL_SLOT_NAME, "ZYN2DQUEUE", "ZYarchival"}},
};
// clang-format on

const SharedQueue SHARED_QUEUES[SHARED_QUEUE_COUNT] = {
    {"ZYreport", 3, {{PRODUCT_CLASH, 1}, {PRODUCT_PROJEC, 7}, {PRODUCT_REPORT, 1}}},
    {"ZYarchival", 2, {{PRODUCT_PROJEC, 5}, {PRODUCT_ZYN2D, 2}, {0, 0}}},
};

// Searches the table in order: PRODUCT_MODEL (8) gives index 6, while PRODUCT_ALL (0) and
// PRODUCT_NONE (100) match no entry and give -1.
int product_index(ProductCode code)
{
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        if (ProductCatalogue[i].code == code)
            return i;
    }
    return -1;
}

const ProductEntry *product_entry(ProductCode code)
{
    // The index must be tested before use, as -1 would point before the table.
    int i = product_index(code);
    return i < 0 ? nullptr : &ProductCatalogue[i];
}

const ProductEntry *product_entry_named(const char *key_name)
{
    for (const ProductEntry &entry : ProductCatalogue) {
        // The whole part after the last backslash must match: "ZY_SHELL" finds the shell's entry,
        // its display name "ZY_Shell" does not.
        const char *last = strrchr(entry.product_key, '\\');
        if (last != nullptr && strcmp(last + 1, key_name) == 0)
            return &entry;
    }
    return nullptr;
}

namespace {

// of[i][k] is the length of queue name k of product index i. Slot 0 and the slots from entry_count
// on stay 0 and are not read.
struct QueueNameLengths {
    size_t of[PRODUCT_COUNT][MAX_QUEUE_SLOTS];
};

// Measured once, so that most names are told apart by their length alone:
// the queue.lst reader asks for every line it reads.
QueueNameLengths measure_queue_names()
{
    QueueNameLengths lengths = {};
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        for (int k = 1; k < ProductCatalogue[i].entry_count; k++)
            lengths.of[i][k] = strlen(ProductCatalogue[i].queue_names[k]);
    }
    return lengths;
}

}  // namespace

// product must point into ProductCatalogue itself, because its distance from the start of the
// table picks the row of lengths; a copied entry would pick no valid row. Slots belong to one
// product: "ZYreport" is slot 7 for PRODUCT_PROJEC but slot 1 for PRODUCT_REPORT.
int queue_slot_in(const ProductEntry *product, const char *name, size_t length)
{
    // Filled for all products at the first call and then kept, which holds because the table is
    // constant.
    static const QueueNameLengths lengths = measure_queue_names();
    const size_t *known = lengths.of[product - ProductCatalogue];
    for (int k = 1; k < product->entry_count; k++) {
        if (same_nocase(name, length, product->queue_names[k], known[k]))
            return k;
    }
    return 0;
}

int queue_slot(ProductCode code, const char *queue)
{
    const ProductEntry *entry = product_entry(code);
    // A null name must be caught here, before strlen reads it.
    if (entry == nullptr || queue == nullptr)
        return 0;
    return queue_slot_in(entry, queue, strlen(queue));
}
