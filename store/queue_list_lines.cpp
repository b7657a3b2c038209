// Line judging of the queue.lst reader: indented lines, comments, section
// headers, node lines and queue lines, with their values.
#include "store/queue_list_lines.h"

#include <cstring>

#include "store/queue_list_reader.h"

namespace {

const char NODE_KEY[] = "node";

bool is_control(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
}

// The number of characters before the first stop character or the end of
// the text; a plain loop is faster than strcspn on these short lines.
size_t span_until(const char *text, char stop)
{
    size_t length = 0;
    while (text[length] != '\0' && text[length] != stop)
        length++;
    return length;
}

// The length of the first length characters of text once the control
// characters at their end are left off.
size_t length_without_trailing_controls(const char *text, size_t length)
{
    while (length > 0 && is_control(text[length - 1]))
        length--;
    return length;
}

// Letter case is ignored for ASCII letters only; other bytes compare exactly,
// whatever the code page.
char fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_any_case(const char *a, size_t a_length, const char *b, size_t b_length)
{
    if (a_length != b_length)
        return false;
    for (size_t i = 0; i < a_length; i++) {
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

// Lengths of the catalogue's words, so that most keys are told apart
// without comparing a character.
size_t section_word_length[PRODUCT_COUNT];
size_t queue_name_length[PRODUCT_COUNT][MAX_QUEUE_SLOTS];

void measure_catalogue_words()
{
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        section_word_length[i] = strlen(ProductCatalogue[i].section_word);
        for (int k = 1; k < ProductCatalogue[i].entry_count; k++)
            queue_name_length[i][k] = strlen(ProductCatalogue[i].queue_names[k]);
    }
}

// An indented line stands for its first word: from its first non-blank up
// to the next blank, or to the end of the piece. Cut in place.
char *first_word(char *line)
{
    char *start = line + strspn(line, " ");
    start[span_until(start, ' ')] = '\0';
    return start;
}

bool is_blank_or_comment(const char *line)
{
    char c = line[0];
    return c == '\0' || c == '#' || c == ';' || c == '\n' || c == '\r';
}

// The product word runs from after the first "_" to the next blank or to the
// end of the piece, line end included.
ProductCode header_product(const char *line)
{
    const char *underscore = strchr(line, '_');
    if (underscore == nullptr)
        return PRODUCT_NONE;
    const char *word = underscore + 1;
    size_t length = span_until(word, ' ');
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        if (same_any_case(word, length, ProductCatalogue[i].section_word, section_word_length[i]))
            return ProductCatalogue[i].code;
    }
    return PRODUCT_NONE;
}

// The value is the first word after the "=" (rest is null for a line
// without one), without the control characters at its end. Empty when
// nothing but blanks follows, or when the word starts with "#", ";" or any
// control character (line ends, a tab). Returns 0 for a value that does not
// fit a node slot: such a line is ignored rather than stored as a cut,
// wrong node name.
int take_value(const char *rest, char *value)
{
    memset(value, 0, NODE_NAME_SIZE);
    if (rest == nullptr)
        return 1;
    while (*rest == ' ')
        rest++;
    if (rest[0] == '\0' || rest[0] == '#' || rest[0] == ';' || is_control(rest[0]))
        return 1;
    size_t length = length_without_trailing_controls(rest, span_until(rest, ' '));
    if (length >= static_cast<size_t>(NODE_NAME_SIZE))
        return 0;
    memcpy(value, rest, length);
    return 1;
}

// The slot of a queue key in the current product, or 0 when it names none
// of the product's queues.
int queue_slot(const ProductEntry *product, const char *key, size_t key_length)
{
    const size_t *lengths = queue_name_length[product - ProductCatalogue];
    for (int k = 1; k < product->entry_count; k++) {
        if (same_any_case(key, key_length, product->queue_names[k], lengths[k]))
            return k;
    }
    return 0;
}

// The working arrays hold one product's slots, loaded from queue_config so
// that storing them keeps its overwrite flags. Changes go back to
// queue_config when the section ends rather than line by line: the result
// is the same, as only this reader changes queue_config while it runs.
void store_pending(QueueListReadState *state)
{
    if (!state->changed)
        return;
    transfer_queue_config(CONFIG_STORE, state->loaded, state->nodes, state->overwrite);
    state->changed = false;
}

void load_current(QueueListReadState *state)
{
    if (state->loaded == state->product)
        return;
    store_pending(state);
    transfer_queue_config(CONFIG_LOAD, state->product, state->nodes, state->overwrite);
    state->loaded = state->product;
}

}  // namespace

void trim_trailing_controls(char *text)
{
    if (text == nullptr)
        return;
    text[length_without_trailing_controls(text, strlen(text))] = '\0';
}

void begin_queue_list_read(QueueListReadState *state)
{
    state->product = PRODUCT_ALL;
    state->entry = nullptr;
    state->loaded = PRODUCT_NONE;
    state->changed = false;
    measure_catalogue_words();
    for (int k = 0; k < MAX_QUEUE_SLOTS; k++) {
        state->nodes[k][0] = '\0';
        state->overwrite[k] = 1;
    }
}

void judge_queue_list_line(QueueListReadState *state, char *line)
{
    if (line[0] == ' ')
        line = first_word(line);
    if (is_blank_or_comment(line))
        return;
    if (line[0] == '[') {
        store_pending(state);
        state->product = header_product(line);
        state->entry = product_entry(state->product);
        return;
    }
    const ProductEntry *product = state->entry;
    if (product == nullptr)
        return;

    // The key is the text before the first "=", or the whole piece.
    size_t key_length = span_until(line, '=');
    const char *rest = line[key_length] == '=' ? line + key_length + 1 : nullptr;
    char value[NODE_NAME_SIZE];

    if (same_any_case(line, key_length, NODE_KEY, sizeof NODE_KEY - 1)) {
        if (!take_value(rest, value))
            return;
        load_current(state);
        for (int k = 0; k < MAX_QUEUE_SLOTS; k++)
            memcpy(state->nodes[k], value, NODE_NAME_SIZE);
        state->changed = true;
        return;
    }
    int slot = queue_slot(product, line, key_length);
    if (slot == 0 || !take_value(rest, value))
        return;
    load_current(state);
    memcpy(state->nodes[slot], value, NODE_NAME_SIZE);
    state->changed = true;
}

void finish_queue_list_read(QueueListReadState *state)
{
    store_pending(state);
}

// Cuts the file into the pieces fgets with a QUEUE_LIST_LINE_SIZE buffer
// would give (up to and including a line feed, or QUEUE_LIST_LINE_SIZE - 1
// characters), reading it in blocks: one fgets call per piece costs as much
// as judging the piece.
void read_queue_list_stream(FILE *file)
{
    QueueListReadState state;
    begin_queue_list_read(&state);
    const size_t piece_size = QUEUE_LIST_LINE_SIZE - 1;
    char block[16384];
    char line[QUEUE_LIST_LINE_SIZE];
    size_t used = 0;
    size_t count;
    while ((count = fread(block, 1, sizeof block, file)) > 0) {
        size_t at = 0;
        while (at < count) {
            size_t take = count - at;
            if (take > piece_size - used)
                take = piece_size - used;
            const char *feed = static_cast<const char *>(memchr(block + at, '\n', take));
            if (feed != nullptr)
                take = static_cast<size_t>(feed - (block + at)) + 1;
            memcpy(line + used, block + at, take);
            used += take;
            at += take;
            if (feed != nullptr || used == piece_size) {
                line[used] = '\0';
                judge_queue_list_line(&state, line);
                used = 0;
            }
        }
    }
    if (used > 0) {
        line[used] = '\0';
        judge_queue_list_line(&state, line);
    }
    finish_queue_list_read(&state);
}

void read_queue_list_file(const char *path)
{
    transfer_queue_config(CONFIG_LOAD, PRODUCT_ALL, nullptr, nullptr);
    FILE *file = fopen(path, "r");
    if (file == nullptr)
        return;
    read_queue_list_stream(file);
    fclose(file);
}
