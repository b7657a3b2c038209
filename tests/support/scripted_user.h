// A person in front of the message boxes: answers each box from a script
// (IDOK when the script is empty) and records what was shown.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct ShownBox {
    HWND owner;
    std::string caption;  // "(null)" for a box without a caption of its own
    std::string text;
    UINT flags;
};

// Puts the scripted user in place of MessageBoxA, with an empty script.
void scripted_user_install();
// Queues the answer to the next box.
void scripted_user_answer(int answer);
const std::vector<ShownBox> &scripted_user_boxes();
