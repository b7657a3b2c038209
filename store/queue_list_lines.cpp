// Line judging of the queue.lst reader: indented lines, comments, section
// headers, node lines and queue lines, with their values.
#include "store/queue_list_lines.h"

#include <cstring>

#include "app/text_copy.h"
#include "store/queue_list_reader.h"

namespace {

const char NODE_KEY[] = "node";

bool is_control(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
}

// Letter case is ignored for ASCII letters only; other bytes compare exactly,
// whatever the code page.
char fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_any_case(const char *a, size_t a_length, const char *b)
{
    if (a_length != strlen(b))
        return false;
    for (size_t i = 0; i < a_length; i++) {
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

// An indented line stands for its first word: from its first non-blank up
// to the next blank, or to the end of the piece.
void reduce_to_first_word(char *line)
{
    const char *start = line + strspn(line, " ");
    size_t length = strcspn(start, " ");
    memmove(line, start, length);
    line[length] = '\0';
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
    size_t length = strcspn(word, " ");
    for (const ProductEntry &p : ProductCatalogue) {
        if (same_any_case(word, length, p.section_word))
            return p.code;
    }
    return PRODUCT_NONE;
}

// The value is the first word after the "=" (rest is null for a line
// without one). Empty when nothing but blanks follows, or when the word
// starts with "#", ";" or any control character (line ends, a tab).
// Returns 0 for a value that does not fit a node slot: such a line is
// ignored rather than stored as a cut, wrong node name.
int take_value(const char *rest, char *value)
{
    value[0] = '\0';
    if (rest == nullptr)
        return 1;
    rest += strspn(rest, " ");
    if (rest[0] == '\0' || rest[0] == '#' || rest[0] == ';' || is_control(rest[0]))
        return 1;
    char word[QUEUE_LIST_LINE_SIZE];
    size_t length = strcspn(rest, " ");
    memcpy(word, rest, length);
    word[length] = '\0';
    trim_trailing_controls(word);
    return copy_text(value, NODE_NAME_SIZE, word);
}

// The slot of a queue key in the current product, or 0 when it names none
// of the product's queues.
int queue_slot(const ProductEntry *product, const char *key, size_t key_length)
{
    for (int k = 1; k < product->entry_count; k++) {
        if (same_any_case(key, key_length, product->queue_names[k]))
            return k;
    }
    return 0;
}

}  // namespace

void trim_trailing_controls(char *text)
{
    if (text == nullptr)
        return;
    size_t length = strlen(text);
    while (length > 0 && is_control(text[length - 1]))
        length--;
    text[length] = '\0';
}

void begin_queue_list_read(QueueListReadState *state)
{
    state->product = PRODUCT_ALL;
    for (int k = 0; k < MAX_QUEUE_SLOTS; k++) {
        state->nodes[k][0] = '\0';
        state->overwrite[k] = 1;
    }
}

void judge_queue_list_line(QueueListReadState *state, char *line)
{
    if (line[0] == ' ')
        reduce_to_first_word(line);
    if (is_blank_or_comment(line))
        return;
    if (line[0] == '[') {
        state->product = header_product(line);
        return;
    }
    const ProductEntry *product = product_entry(state->product);
    if (product == nullptr)
        return;

    // The key is the text before the first "=", or the whole piece.
    const char *equals = strchr(line, '=');
    size_t key_length = equals != nullptr ? static_cast<size_t>(equals - line) : strlen(line);
    const char *rest = equals != nullptr ? equals + 1 : nullptr;
    char value[NODE_NAME_SIZE];

    // Loading first keeps the product's overwrite flags as they are.
    if (same_any_case(line, key_length, NODE_KEY)) {
        if (!take_value(rest, value))
            return;
        transfer_queue_config(CONFIG_LOAD, product->code, state->nodes, state->overwrite);
        for (int k = 0; k < MAX_QUEUE_SLOTS; k++)
            copy_text(state->nodes[k], NODE_NAME_SIZE, value);
        transfer_queue_config(CONFIG_STORE, product->code, state->nodes, state->overwrite);
        return;
    }
    int slot = queue_slot(product, line, key_length);
    if (slot == 0 || !take_value(rest, value))
        return;
    transfer_queue_config(CONFIG_LOAD, product->code, state->nodes, state->overwrite);
    copy_text(state->nodes[slot], NODE_NAME_SIZE, value);
    transfer_queue_config(CONFIG_STORE, product->code, state->nodes, state->overwrite);
}

void read_queue_list_stream(FILE *file)
{
    QueueListReadState state;
    begin_queue_list_read(&state);
    char line[QUEUE_LIST_LINE_SIZE];
    while (fgets(line, sizeof line, file) != nullptr)
        judge_queue_list_line(&state, line);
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
