// The text of a run's event (app/event_log.h): the run's lines joined with
// CR LF, within the room an event's insertion string has. Free of windows.h.
#pragma once

#include <cstddef>

// The most characters the joined lines may take: an insertion string holds
// at most 31839. The text is 8-bit here and becomes UTF-16 for the event,
// which never takes more characters than bytes.
const size_t EVENT_TEXT_LIMIT = 31000;

// Joins the count lines into text (size bytes, terminator included) with
// CR LF between them and none after the last; answers the text's length.
// Lines go in whole, in their order, while they fit: when the rest does not,
// the text ends with as many of them as leave room for a last line
// "(<n> more lines are left out)", and that line, so no line is ever cut and
// the reader learns that some are missing. Only in a room too small for that
// line alone is it cut, still terminated. Nothing for a size of 0.
size_t join_event_lines(const char *const *lines, int count, char *text, size_t size);
