#include "Base/ZEBBasic/Source/commandline/ZEBCommandLine.h"

#include "Base/ZEBBasic/Source/ZEBTokenizer.h"

ZEBCommandLine::ZEBCommandLine(const char* text, const char* separators) {
    m_values.reserve(kCapacity);
    ZEBTokenizer tokens(text != nullptr ? text : "", separators != nullptr ? separators : " ", ';');
    ZEBString key;
    ZEBString value;
    bool more = tokens.first(key);
    while (more && tokens.next(value)) {
        // A full table asserts in the map and the pair is lost.
        m_values.insert(key, value);
        more = tokens.next(key);
    }
}

bool ZEBCommandLine::value(const ZEBString& key, ZEBString& out) const {
    return m_values.find(key, out);
}
