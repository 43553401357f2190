#pragma once

// Screen driver of the node's text console: an 80 x 25 character screen of boxed windows.
// The screen is kept as a character grid; when the output is a terminal every change is
// also drawn there with ANSI cursor positioning (box characters as their Unicode forms),
// otherwise nothing is drawn and the console prints plain lines instead.

inline constexpr int CPR_SCREEN_COLUMNS = 80;
inline constexpr int CPR_SCREEN_ROWS = 25;
inline constexpr int CPR_MAX_WINDOWS = 10;

// Output selection: mode -1 decides by isatty, 0 plain, 1 ANSI. Standard output and
// detection until set.
void cprSetOutput(int fd, int mode);
// True when changes are drawn on a terminal.
bool cprAnsiOutput();
int cprOutputFd();

void cprInitScreen();
void cprClearScreen();
// Draws a box with the title in its top border and returns the window's index; 0 (and no
// box) when the screen is not active or 10 windows exist already (the latter asserts).
int cprCreateWindow(int left, int top, int right, int bottom, const char* title);
// Inside the window's box; before the screen is active the character goes to the output.
void cprPutChar(int window, int column, int row, char c);
void cprClearLine(int window, int column, int row, int count);
void cprPutText(const char* text, int column, int row);
void cprPutTextAt(int window, int column, int row, const char* text);
// The plain line printer used before the console exists.
void cprPrintLine(const char* text);

int cprInfoRows();
int cprScreenWidth();
int cprMessageRows();
int cprLineWidth();

// Indicator lamps 0, 1 and 2 at column 79 of rows 3, 2 and 1.
void cprSetLamp(int lamp, bool on);
void cprToggleLamp(int lamp);

// The character the grid holds at a screen position (blank outside the screen); box
// characters as code-page-437 values.
unsigned char cprCellAt(int column, int row);
// The grid row as text (80 characters).
void cprRowText(int row, char* out81);
// Top-left corner of a created window; false for an unknown index.
bool cprWindowOrigin(int window, int& column, int& row);
int cprWindowCount();
// Test support: inactive screen, no windows, empty grid, standard output.
void cprResetForTest();
