// SPDX-License-Identifier: MIT
// The main window's rectangles as Windows itself reports them, for windows-frame.sh: waits up
// to 60 seconds for the window, lets the frame settle, then prints one line,
//   window WxH+X+Y client WxH+X+Y
// from GetWindowRect, and from GetClientRect with the client area's origin on the screen.
// Exits 1 where the window does not come.
#include <stdio.h>
#include <windows.h>

int main(void)
{
    HWND window = NULL;
    for (int tries = 0; tries < 240 && window == NULL; ++tries) {
        window = FindWindowW(NULL, L"Демонстрация работы ВИЛОР-3");
        if (window == NULL || !IsWindowVisible(window)) {
            window = NULL;
            Sleep(250);
        }
    }
    RECT outer, client;
    POINT origin = {0, 0};
    // A window manager frames the window a little after it is shown.
    Sleep(3000);
    if (window == NULL || !GetWindowRect(window, &outer) || !GetClientRect(window, &client) ||
        !ClientToScreen(window, &origin)) {
        fputs("the window did not open\n", stderr);
        return 1;
    }
    printf("window %ldx%ld%+ld%+ld client %ldx%ld%+ld%+ld\n", outer.right - outer.left,
           outer.bottom - outer.top, outer.left, outer.top, client.right, client.bottom, origin.x,
           origin.y);
    return 0;
}
