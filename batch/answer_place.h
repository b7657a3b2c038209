// Where a call may be given no place for one of its answers (a null
// pointer): it writes that answer to a place of its own instead, so that its
// body writes every answer the same way.
#pragma once

template <typename Answer> Answer *answer_place(Answer *given, Answer *own)
{
    return given != nullptr ? given : own;
}
