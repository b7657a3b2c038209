// The few system calls of trellis.exe that tests replace: those that reach a
// person, another machine or the clock, the write that a full disk or a
// dropped drive would cut short, and the move that puts queue.lst in place,
// before which another program may create the file. Everything else (registry, files,
// environment, dialogs) is called directly. Initialised to the real calls.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdio>

struct SystemCalls {
    int(WINAPI *message_box)(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);
    BOOL(WINAPI *win_help)(HWND owner, LPCSTR help_file, UINT command, ULONG_PTR data);
    LONG(WINAPI *reg_connect_registry)(LPCSTR machine, HKEY key, PHKEY result);
    void(WINAPI *sleep)(DWORD milliseconds);
    int (*close_descriptor)(int descriptor);
    // Puts queue.lst's new content into its file, as fwrite does.
    size_t (*queue_list_write_step)(const void *data, size_t size, size_t count, FILE *file);
    // Puts the new queue.lst in place, as MoveFileExA does.
    BOOL(WINAPI *queue_list_move_step)(LPCSTR from, LPCSTR to, DWORD flags);
    // The workstation's name, which begins every line of a windowless run's
    // report.
    BOOL(WINAPI *get_computer_name)(LPSTR name, LPDWORD size);
};

extern SystemCalls system_calls;

// Puts every entry back to the real call.
void restore_system_calls();
