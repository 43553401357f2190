#pragma once

#include <string>
#include <vector>

// The process's own command-line arguments as the node start-up hands them over.
class CommandLineArgumentAccessor {
public:
    // argc below 0 throws AssertGreaterEqualFailure<int> ("argc"), a null argv
    // AssertNotNullFailure ("argv"); otherwise the list is replaced by argv[0..argc-1].
    static void setArguments(int argc, char** argv);
    static bool isSet();
    static std::vector<std::string> arguments();

    CommandLineArgumentAccessor() = delete;
};
