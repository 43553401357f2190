#pragma once

#include <map>
#include <string>

// Builds the node's start-option text: the process's command line followed by the contents
// of the options file, which the options parser then reads as name=value pairs.
class StartOptionsLoader {
public:
    // Names a setting of the loader; "FileName" names the options file (on the MAIN disk).
    void setProperty(const std::string& name, const std::string& value) { m_properties[name] = value; }

    // The command line (each character reduced to its low byte); when the options file
    // opens: a blank, the file's bytes unchanged, and a closing blank. The blank in front of
    // the file keeps its first option from running into the last word of the command line;
    // an empty file adds the closing blank only. A missing file is not an error. A failure
    // while reading closes the file and passes on.
    std::string load() const;
    // The same with a given command line.
    std::string load(const std::string& commandLine) const;

private:
    std::map<std::string, std::string> m_properties;
};
