#pragma once

#include "Base/ZEBBasic/Include/ZEBMap.h"
#include "Base/ZEBBasic/Source/ZEBString.h"

// A text of alternating keys and values ("PartType 12 CheckSum 0A") as a lookup table.
// Keys compare exactly; a repeated key keeps its last value.
class ZEBCommandLine {
public:
    static constexpr int kCapacity = 30;

    ZEBCommandLine(const char* text, const char* separators);
    virtual ~ZEBCommandLine() = default;
    virtual void destroy() {}

    // False (out unchanged) when the key is absent.
    bool value(const ZEBString& key, ZEBString& out) const;
    int count() const { return m_values.count(); }

private:
    ZEBMap<ZEBString, ZEBString> m_values;
};
