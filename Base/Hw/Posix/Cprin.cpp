#include "Base/Hw/Posix/Cprin.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>

#include "Base/ZEBBasic/Source/AssertHandler.h"

namespace {
constexpr int kInfoRows = 11;
constexpr int kScreenWidth = 78;
constexpr int kMessageRows = 7;
constexpr int kLineWidth = 75;

constexpr unsigned char kTopLeft = 218;
constexpr unsigned char kTopRight = 191;
constexpr unsigned char kBottomLeft = 192;
constexpr unsigned char kBottomRight = 217;
constexpr unsigned char kHorizontal = 196;
constexpr unsigned char kVertical = 179;

struct Window {
    int left;
    int top;
};

struct Screen {
    std::recursive_mutex mutex;
    int fd = 1;
    int mode = -1;
    bool decided = false;
    bool ansi = false;
    bool active = false;
    bool cursorHidden = false;
    unsigned char grid[CPR_SCREEN_ROWS][CPR_SCREEN_COLUMNS];
    Window windows[CPR_MAX_WINDOWS];
    int windowCount = 0;
    int rowCounter = 0;
    unsigned char lamps = 0;
    Screen() { std::memset(grid, ' ', sizeof grid); }
};

Screen& screen() {
    static Screen* s = new Screen();
    return *s;
}

void decide(Screen& s) {
    if (!s.decided) {
        s.ansi = s.mode == 1 || (s.mode == -1 && isatty(s.fd) == 1);
        s.decided = true;
    }
}

void emit(Screen& s, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(s.fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            return;
        }
        done += static_cast<size_t>(n);
    }
}

// The terminal form of one grid character.
void appendGlyph(std::string& out, unsigned char c) {
    switch (c) {
    case kTopLeft:
        out += "\u250C";
        return;
    case kTopRight:
        out += "\u2510";
        return;
    case kBottomLeft:
        out += "\u2514";
        return;
    case kBottomRight:
        out += "\u2518";
        return;
    case kHorizontal:
        out += "\u2500";
        return;
    case kVertical:
        out += "\u2502";
        return;
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
        out += ' ';
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        // Texts are 8-bit; show the upper half as its Latin-1 character.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Writes characters into the grid from (column, row) on and draws them; clipped to the
// screen.
void putCells(Screen& s, int column, int row, const unsigned char* cells, int count) {
    if (row < 0 || row >= CPR_SCREEN_ROWS) {
        return;
    }
    std::string out;
    bool positioned = false;
    for (int i = 0; i < count; ++i) {
        const int c = column + i;
        if (c < 0 || c >= CPR_SCREEN_COLUMNS) {
            positioned = false;
            continue;
        }
        s.grid[row][c] = cells[i];
        if (s.ansi) {
            if (!positioned) {
                out += "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(c + 1) + "H";
                positioned = true;
            }
            appendGlyph(out, cells[i]);
        }
    }
    if (s.ansi && !out.empty()) {
        emit(s, out);
    }
}

void putRepeated(Screen& s, int column, int row, unsigned char c, int count) {
    if (count <= 0) {
        return;
    }
    std::string cells(static_cast<size_t>(count), static_cast<char>(c));
    putCells(s, column, row, reinterpret_cast<const unsigned char*>(cells.data()), count);
}

bool windowOk(const Screen& s, int window) {
    if (window < 0 || window >= s.windowCount) {
        ZEB_ASSERT_VALUE(window);
        return false;
    }
    return true;
}

void hideCursor(Screen& s) {
    if (s.ansi) {
        emit(s, "\x1b[?25l");
    }
}

void drawLamps(Screen& s) {
    for (int lamp = 0; lamp < 3; ++lamp) {
        const unsigned char c = (s.lamps & (1 << lamp)) ? '@' : ' ';
        putCells(s, 79, 3 - lamp, &c, 1);
    }
}
} // namespace

void cprSetOutput(int fd, int mode) {
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.fd = fd;
    s.mode = mode;
    s.decided = false;
    decide(s);
}

bool cprAnsiOutput() {
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    decide(s);
    return s.ansi;
}

int cprOutputFd() {
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.fd;
}

void cprInitScreen() {
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.active = true;
    decide(s);
    if (!s.cursorHidden) {
        hideCursor(s);
        s.cursorHidden = true;
    }
    cprClearScreen();
    hideCursor(s);
    s.windowCount = 0;
}

void cprClearScreen() {
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!s.active) {
        return;
    }
    for (int row = 0; row < CPR_SCREEN_ROWS; ++row) {
        putRepeated(s, 0, row, ' ', kLineWidth);
    }
}

int cprCreateWindow(int left, int top, int right, int bottom, const char* title) {
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!s.active) {
        return 0;
    }
    if (s.windowCount >= CPR_MAX_WINDOWS) {
        ZEB_ASSERT_FAILED();
        return 0;
    }
    putCells(s, left, top, &kTopLeft, 1);
    putRepeated(s, left + 1, top, kHorizontal, right - left - 1);
    putCells(s, right, top, &kTopRight, 1);
    for (int row = top + 1; row < bottom; ++row) {
        putCells(s, left, row, &kVertical, 1);
        putCells(s, right, row, &kVertical, 1);
    }
    putCells(s, left, bottom, &kBottomLeft, 1);
    putRepeated(s, left + 1, bottom, kHorizontal, right - left - 1);
    putCells(s, right, bottom, &kBottomRight, 1);
    if (title != nullptr) {
        putCells(s, left + 2, top, reinterpret_cast<const unsigned char*>(title),
                 static_cast<int>(std::strlen(title)));
    }
    s.windows[s.windowCount] = Window{left, top};
    return s.windowCount++;
}

void cprPutChar(int window, int column, int row, char c) {
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!s.active) {
        emit(s, std::string(1, c));
        return;
    }
    if (!windowOk(s, window)) {
        return;
    }
    const unsigned char cell = static_cast<unsigned char>(c);
    putCells(s, s.windows[window].left + column + 1, s.windows[window].top + row + 1, &cell, 1);
}

void cprClearLine(int window, int column, int row, int count) {
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!s.active || !windowOk(s, window)) {
        return;
    }
    putRepeated(s, s.windows[window].left + column + 1, s.windows[window].top + row + 1, ' ', count);
}

void cprPutText(const char* text, int column, int row) {
    if (text == nullptr) {
        return;
    }
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    putCells(s, column, row, reinterpret_cast<const unsigned char*>(text),
             static_cast<int>(std::strlen(text)));
}

void cprPutTextAt(int window, int column, int row, const char* text) {
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (!s.active || text == nullptr || !windowOk(s, window)) {
        return;
    }
    cprPutText(text, s.windows[window].left + column + 1, s.windows[window].top + row + 1);
}

void cprPrintLine(const char* text) {
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    decide(s);
    if (text == nullptr) {
        text = "";
    }
    if (!s.ansi) {
        emit(s, std::string(text) + "\n");
        return;
    }
    cprClearScreen();
    cprPutText(text, 0, s.rowCounter);
    s.rowCounter = (s.rowCounter + 1) % CPR_SCREEN_ROWS;
}

int cprInfoRows() {
    return kInfoRows;
}
int cprScreenWidth() {
    return kScreenWidth;
}
int cprMessageRows() {
    return kMessageRows;
}
int cprLineWidth() {
    return kLineWidth;
}

void cprSetLamp(int lamp, bool on) {
    if (lamp < 0 || lamp > 2) {
        return;
    }
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    decide(s);
    if (on) {
        s.lamps = static_cast<unsigned char>(s.lamps | (1 << lamp));
    } else {
        s.lamps = static_cast<unsigned char>(s.lamps & ~(1 << lamp));
    }
    drawLamps(s);
}

void cprToggleLamp(int lamp) {
    if (lamp < 0 || lamp > 2) {
        return;
    }
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    decide(s);
    s.lamps = static_cast<unsigned char>(s.lamps ^ (1 << lamp));
    drawLamps(s);
}

unsigned char cprCellAt(int column, int row) {
    if (column < 0 || column >= CPR_SCREEN_COLUMNS || row < 0 || row >= CPR_SCREEN_ROWS) {
        return ' ';
    }
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.grid[row][column];
}

void cprRowText(int row, char* out81) {
    for (int c = 0; c < CPR_SCREEN_COLUMNS; ++c) {
        out81[c] = static_cast<char>(cprCellAt(c, row));
    }
    out81[CPR_SCREEN_COLUMNS] = '\0';
}

bool cprWindowOrigin(int window, int& column, int& row) {
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (window < 0 || window >= s.windowCount) {
        return false;
    }
    column = s.windows[window].left;
    row = s.windows[window].top;
    return true;
}

int cprWindowCount() {
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    return s.windowCount;
}

void cprResetForTest() {
    Screen& s = screen();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.fd = 1;
    s.mode = -1;
    s.decided = false;
    s.active = false;
    s.cursorHidden = false;
    s.windowCount = 0;
    s.rowCounter = 0;
    s.lamps = 0;
    std::memset(s.grid, ' ', sizeof s.grid);
}
