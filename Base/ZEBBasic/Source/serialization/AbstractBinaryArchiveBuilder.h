#pragma once

#include <cstdint>

namespace zeb::serialization {

// Holds the archive flags given to every archive a builder creates. The system sets 3 (no
// header, no code conversion) on every builder before use.
class AbstractBinaryArchiveBuilder {
public:
    virtual ~AbstractBinaryArchiveBuilder();

    void setFlags(unsigned flags) { m_flags = flags; }
    unsigned getFlags() const { return m_flags; }

private:
    std::uint32_t m_flags = 0;
};

} // namespace zeb::serialization
