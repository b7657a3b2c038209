/*
 * Copies the screen area covered by a process's windows into a 24-bit BMP file. save_program_bmp
 * works out the area and copies it into a memory bitmap, then write_bmp reads the pixels out and
 * writes them behind the two headers. The source is the screen itself, so other windows lying on
 * top appear too.
 */
#include "tests/e2e/driver/screen_capture.h"

#include <cstdio>
#include <vector>

#include "tests/e2e/driver/process_windows.h"

namespace {

const WORD BITS_PER_PIXEL = 24;

bool write_bmp(const std::string &path, HDC memory, HBITMAP bitmap, int width, int height)
{
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = BITS_PER_PIXEL;
    header.biCompression = BI_RGB;
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    DWORD row = ((DWORD)width * 3 + 3) & ~3u;
    std::vector<BYTE> pixels(row * (DWORD)height);
    if (GetDIBits(memory, bitmap, 0, (UINT)height, pixels.data(), (BITMAPINFO *)&header,
                  DIB_RGB_COLORS) == 0)
        return false;

    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + (DWORD)pixels.size();
    FILE *out = fopen(path.c_str(), "wb");
    if (out == nullptr)
        return false;
    bool written = fwrite(&file, sizeof file, 1, out) == 1 &&
                   fwrite(&header, sizeof header, 1, out) == 1 &&
                   fwrite(pixels.data(), 1, pixels.size(), out) == pixels.size();
    // fclose comes first so that it runs even after a failed write; it can fail itself while
    // flushing.
    return fclose(out) == 0 && written;
}

}  // namespace

bool save_program_bmp(const std::string &path, DWORD process_id)
{
    RECT area{};
    for (HWND window : visible_windows(process_id)) {
        RECT frame;
        // UnionRect ignores an empty rectangle, so the zeroed area does not stretch the result to
        // the screen's origin.
        if (GetWindowRect(window, &frame) && !IsRectEmpty(&frame))
            UnionRect(&area, &area, &frame);
    }
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!IntersectRect(&area, &area, &screen))
        return false;
    int width = area.right - area.left;
    int height = area.bottom - area.top;

    HDC screen_dc = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen_dc);
    HBITMAP bitmap = CreateCompatibleBitmap(screen_dc, width, height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    bool copied = BitBlt(memory, 0, 0, width, height, screen_dc, area.left, area.top, SRCCOPY) != 0;
    // GetDIBits requires a bitmap that is not selected into a device context, so this must precede
    // write_bmp.
    SelectObject(memory, previous);
    bool saved = copied && write_bmp(path, memory, bitmap, width, height);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen_dc);
    return saved;
}
