#pragma once

namespace zeb::exception {

// How framework threads react to errors. The first flag makes them protected: errors are
// caught and reported and the thread stays alive.
class ISafetyActuationConfiguration {
public:
    virtual ~ISafetyActuationConfiguration() = default;
    virtual bool firstFlag() const = 0;
    virtual bool secondFlag() const = 0;
};

class SafetyActuationConfiguration : public ISafetyActuationConfiguration {
public:
    // The first flag set with the second clear is refused: the second flag is set, an
    // assertion is reported and an equality assertion failure is thrown.
    SafetyActuationConfiguration(bool firstFlag, bool secondFlag);

    bool firstFlag() const override { return m_firstFlag; }
    bool secondFlag() const override { return m_secondFlag; }

private:
    bool m_firstFlag;
    bool m_secondFlag;
};

} // namespace zeb::exception
