#pragma once

#include <string>

#include "Base/ZEBBasic/Source/BaseException.h"

namespace zeb::exception {

// A serialised value could not be written or read (a short, malformed or lying archive, an
// unregistered class, ...). Its text is the location, a blank, the message and a period.
class SerializationException : public virtual BaseException {
public:
    SerializationException(const char* file, int line, const std::string& message)
        : BaseException(file, line, message.c_str()) {}
    void describe(MessageBuilder& builder) const override;
};

} // namespace zeb::exception
