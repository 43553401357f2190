#pragma once

// Holds the node's screen printer: the one that writes a text line on the console. A node
// program may install its own (a display writes to its screen; tests catch the lines).
class IScreenPrinter {
public:
    virtual void printLine(const char* text) = 0;

protected:
    ~IScreenPrinter() = default;
};

class GlobalScreenPrinter {
public:
    // The installed printer, or the console printer.
    static IScreenPrinter& printer();
    // None restores the console printer.
    static void install(IScreenPrinter* printer);
};
