#include "Base/ZEBBasic/Source/serialization/SerializationException.h"

namespace zeb::exception {

void SerializationException::describe(MessageBuilder& builder) const {
    describeLocation(builder);
    builder << " " << message() << ".";
}

} // namespace zeb::exception
