#pragma once

// Companions of textPrintf for output built up piece by piece, and the node's console set-up.

// Appends one character to the pending output line; a line feed, or a line that reached 299
// characters, prints the pending line through textPrintf's outputs.
void textPutChar(int c);
// Prints the pending line (an empty line when nothing is pending).
void textNewLine();
// Characters of one console line.
int textLineWidth();

// The positioned print hook of the process: textPrintfAt until another one is installed.
using PositionedPrintFunction = int (*)(int column, int row, const char* format, ...);
void setPositionedPrintFunction(PositionedPrintFunction function);
PositionedPrintFunction positionedPrintFunction();

// The node's console set-up: the process-wide print hook to textPrintf, the positioned hook
// to textPrintfAt, line numbering as asked, and the message window's rows when rows > 0.
void setupConsoleOutput(int rows, bool numbering);
