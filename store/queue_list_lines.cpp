// Line judging of the queue.lst reader: indented lines, comments, section
// headers, node lines and queue lines, with their values.
#include "store/queue_list_lines.h"

#include <cstdint>
#include <cstring>

#include "common/text_compare.h"

namespace {

const char NODE_KEY[] = "node";

bool is_control(char c)
{
    unsigned char u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
}

// A piece of a line: its bytes may hold NUL, which matches no word and no
// value, so every length is carried rather than found by a terminator.
struct Piece {
    const char *text;
    size_t length;
};

const uint32_t ONES = 0x01010101u;
const uint32_t HIGH_BITS = 0x80808080u;

// Whether any of the four bytes of word is 0.
bool has_zero_byte(uint32_t word)
{
    return ((word - ONES) & ~word & HIGH_BITS) != 0;
}

// The number of characters before the first stop character or the end of
// the piece. Four bytes at a time while none of them is the stop: the
// runtime's memchr takes one byte at a time, and costs a call.
size_t span_until(Piece piece, char stop)
{
    const uint32_t stops = ONES * static_cast<unsigned char>(stop);
    size_t length = 0;
    for (; length + 4 <= piece.length; length += 4) {
        uint32_t word;
        memcpy(&word, piece.text + length, 4);
        if (has_zero_byte(word ^ stops))
            break;
    }
    while (length < piece.length && piece.text[length] != stop)
        length++;
    return length;
}

size_t span_blanks(Piece piece)
{
    size_t length = 0;
    while (length < piece.length && piece.text[length] == ' ')
        length++;
    return length;
}

Piece after(Piece piece, size_t count)
{
    return Piece{piece.text + count, piece.length - count};
}

// The length of the first length characters of text once the control
// characters at their end are left off.
size_t length_without_trailing_controls(const char *text, size_t length)
{
    while (length > 0 && is_control(text[length - 1]))
        length--;
    return length;
}

// Lengths of the catalogue's words, so that most keys are told apart
// without comparing a character.
size_t section_word_length[PRODUCT_COUNT];

void measure_catalogue_words()
{
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        section_word_length[i] = strlen(ProductCatalogue[i].section_word);
    }
}

// An indented line stands for its first word: from its first non-blank up
// to the next blank, or to the end of the piece.
Piece first_word(Piece line)
{
    Piece word = after(line, span_blanks(line));
    word.length = span_until(word, ' ');
    return word;
}

bool is_blank_or_comment(Piece line)
{
    if (line.length == 0)
        return true;
    char c = line.text[0];
    return c == '#' || c == ';' || c == '\n' || c == '\r';
}

// The product word runs from after the first "_" to the next blank or to the
// end of the piece, line end included. Null for no product of the catalogue.
const ProductEntry *header_product(Piece line)
{
    size_t underscore = span_until(line, '_');
    if (underscore == line.length)
        return nullptr;
    Piece word = after(line, underscore + 1);
    size_t length = span_until(word, ' ');
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        if (same_nocase(word.text, length, ProductCatalogue[i].section_word,
                        section_word_length[i]))
            return &ProductCatalogue[i];
    }
    return nullptr;
}

// The value is the first word after the "=" (has_rest false for a line
// without one), without the control characters at its end. Empty when
// nothing but blanks follows, or when the word starts with "#", ";" or any
// control character (line ends, a tab). Returns 0 for a value that does not
// fit a node slot or that holds a NUL byte: such a line is ignored rather
// than stored as a cut, wrong node name.
int take_value(bool has_rest, Piece rest, char *value)
{
    memset(value, 0, NODE_NAME_SIZE);
    if (!has_rest)
        return 1;
    rest = after(rest, span_blanks(rest));
    if (rest.length == 0)
        return 1;
    char first = rest.text[0];
    if (first == '#' || first == ';' || is_control(first))
        return 1;
    // The word's end, four bytes at a time while they hold neither a blank
    // nor a NUL.
    const uint32_t blanks = ONES * ' ';
    size_t word = 0;
    for (; word + 4 <= rest.length; word += 4) {
        uint32_t bytes;
        memcpy(&bytes, rest.text + word, 4);
        if (has_zero_byte(bytes) || has_zero_byte(bytes ^ blanks))
            break;
    }
    bool nul = false;
    for (; word < rest.length && rest.text[word] != ' '; word++)
        nul = nul || rest.text[word] == '\0';
    if (nul)
        return 0;
    size_t length = length_without_trailing_controls(rest.text, word);
    if (length >= static_cast<size_t>(NODE_NAME_SIZE))
        return 0;
    memcpy(value, rest.text, length);
    return 1;
}

// The working slots of the current product, loaded from queue_config at
// its first change so that storing them keeps its overwrite flags. They go
// back to queue_config once, at the end of the file, rather than line by
// line or section by section: the result is the same, as only this reader
// changes queue_config while it runs.
char (*working_nodes(QueueListReadState *state))[NODE_NAME_SIZE]
{
    int i = static_cast<int>(state->entry - ProductCatalogue);
    if (!state->loaded[i]) {
        transfer_queue_config(CONFIG_LOAD, state->entry->code, state->nodes[i],
                              state->overwrite[i]);
        state->loaded[i] = true;
    }
    return state->nodes[i];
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
    state->entry = nullptr;
    for (int i = 0; i < PRODUCT_COUNT; i++)
        state->loaded[i] = false;
    measure_catalogue_words();
}

void judge_queue_list_line(QueueListReadState *state, const char *text, size_t length)
{
    Piece line = {text, length};
    if (length > 0 && text[0] == ' ')
        line = first_word(line);
    if (is_blank_or_comment(line))
        return;
    if (line.text[0] == '[') {
        state->entry = header_product(line);
        return;
    }
    const ProductEntry *product = state->entry;
    if (product == nullptr)
        return;

    // The key is the text before the first "=", or the whole piece.
    size_t key_length = span_until(line, '=');
    bool has_rest = key_length < line.length;
    Piece rest = has_rest ? after(line, key_length + 1) : Piece{line.text, 0};
    char value[NODE_NAME_SIZE];

    if (same_nocase(line.text, key_length, NODE_KEY, sizeof NODE_KEY - 1)) {
        if (!take_value(has_rest, rest, value))
            return;
        char(*nodes)[NODE_NAME_SIZE] = working_nodes(state);
        for (int k = 0; k < product->entry_count; k++)
            memcpy(nodes[k], value, NODE_NAME_SIZE);
        return;
    }
    int slot = queue_slot_in(product, line.text, key_length);
    if (slot == 0 || !take_value(has_rest, rest, value))
        return;
    memcpy(working_nodes(state)[slot], value, NODE_NAME_SIZE);
}

void finish_queue_list_read(QueueListReadState *state)
{
    // A product's slots are loaded exactly when a line of its section was
    // taken: that is what names it.
    for (int i = 0; i < PRODUCT_COUNT; i++) {
        if (state->loaded[i]) {
            transfer_queue_config(CONFIG_STORE, ProductCatalogue[i].code, state->nodes[i],
                                  state->overwrite[i]);
            queue_list_named[i] = 1;
        }
        state->loaded[i] = false;
    }
}
