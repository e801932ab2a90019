/* wininspect.exe OUT: what Windows knows of the windows on the desktop, for the tests
 * under wine (tests/windows/), which reach no window's inside through X: one JSON object a
 * line, in UTF-8, written to OUT:
 *   {"window": handle, "owner": handle or 0, "process": id, "visible": 0/1, "class": "...",
 *    "title": "...", "exstyle": number, "dpi_awareness": -1 to 2, "taskbar": 0/1}
 * for every top-level window, each followed by its visible controls:
 *   {"control": handle, "parent": its window, "class": "...", "text": "..."}
 * "taskbar" is whether the window gets a task bar button of its own: visible, and either
 * unowned and not a tool window, or with WS_EX_APPWINDOW. Cross-built with mingw-w64 by
 * the test that runs it. */
#define WINVER 0x0A00
#define _WIN32_WINNT 0x0A00
#include <stdio.h>
#include <windows.h>

static FILE* out;

static void put_string(const wchar_t* text) {
    char utf8[16384];
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
    fputc('"', out);
    for (int i = 0; i + 1 < length; ++i) {
        unsigned char c = (unsigned char)utf8[i];
        if (c == '"' || c == '\\')
            fprintf(out, "\\%c", c);
        else if (c < 0x20)
            fprintf(out, "\\u%04x", c);
        else
            fputc(c, out);
    }
    fputc('"', out);
}

/* The text of a window of any process: WM_GETTEXT, which crosses processes. */
static void text_of(HWND window, wchar_t* text, int size) {
    DWORD_PTR copied = 0;
    text[0] = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, (WPARAM)size, (LPARAM)text, SMTO_ABORTIFHUNG, 2000,
                             &copied))
        text[0] = 0;
    text[size - 1] = 0;
}

static BOOL CALLBACK control(HWND window, LPARAM parent) {
    wchar_t kind[256], text[8192];
    if (!IsWindowVisible(window))
        return TRUE;
    GetClassNameW(window, kind, 256);
    text_of(window, text, 8192);
    fprintf(out, "{\"control\": %llu, \"parent\": %llu, \"class\": ",
            (unsigned long long)(UINT_PTR)window, (unsigned long long)parent);
    put_string(kind);
    fputs(", \"text\": ", out);
    put_string(text);
    fputs("}\n", out);
    return TRUE;
}

static int dpi_awareness(HWND window) {
    typedef DPI_AWARENESS_CONTEXT(WINAPI * Context)(HWND);
    typedef DPI_AWARENESS(WINAPI * Awareness)(DPI_AWARENESS_CONTEXT);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    Context context = (Context)(void*)GetProcAddress(user32, "GetWindowDpiAwarenessContext");
    Awareness awareness =
        (Awareness)(void*)GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext");
    if (!context || !awareness)
        return -1;
    return (int)awareness(context(window));
}

static BOOL CALLBACK top_level(HWND window, LPARAM unused) {
    wchar_t kind[256], title[1024];
    DWORD process = 0;
    (void)unused;
    GetClassNameW(window, kind, 256);
    GetWindowTextW(window, title, 1024);
    GetWindowThreadProcessId(window, &process);
    HWND owner = GetWindow(window, GW_OWNER);
    LONG_PTR exstyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    BOOL visible = IsWindowVisible(window);
    BOOL taskbar =
        visible && ((exstyle & WS_EX_APPWINDOW) || (!owner && !(exstyle & WS_EX_TOOLWINDOW)));
    fprintf(out,
            "{\"window\": %llu, \"owner\": %llu, \"process\": %lu, \"visible\": %d, \"class\": ",
            (unsigned long long)(UINT_PTR)window, (unsigned long long)(UINT_PTR)owner,
            (unsigned long)process, visible ? 1 : 0);
    put_string(kind);
    fputs(", \"title\": ", out);
    put_string(title);
    fprintf(out, ", \"exstyle\": %lld, \"dpi_awareness\": %d, \"taskbar\": %d}\n",
            (long long)exstyle, dpi_awareness(window), taskbar ? 1 : 0);
    if (visible)
        EnumChildWindows(window, control, (LPARAM)(UINT_PTR)window);
    return TRUE;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: wininspect OUT\n");
        return 2;
    }
    out = fopen(argv[1], "wb");
    if (!out)
        return 1;
    EnumWindows(top_level, 0);
    return fclose(out) == 0 ? 0 : 1;
}
