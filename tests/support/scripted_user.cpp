/*
 * Diverts message boxes, through system_calls, to a function that records each box and returns the
 * oldest queued answer. Answers must be queued after the install, which empties both the script
 * and the record.
 */
#include "tests/support/scripted_user.h"

#include <deque>

#include "common/system_calls.h"

namespace {

std::deque<int> answers;
std::vector<ShownBox> boxes;

int WINAPI scripted_message_box(HWND owner, LPCSTR text, LPCSTR caption, UINT flags)
{
    boxes.push_back({owner, caption ? caption : "(null)", text ? text : "", flags});
    if (answers.empty())
        return IDOK;
    int answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace

void scripted_user_install()
{
    answers.clear();
    boxes.clear();
    system_calls.message_box = scripted_message_box;
}

void scripted_user_answer(int answer)
{
    answers.push_back(answer);
}

const std::vector<ShownBox> &scripted_user_boxes()
{
    return boxes;
}
