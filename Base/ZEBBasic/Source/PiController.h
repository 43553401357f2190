#pragma once

// Proportional-integral controller with output limits, for the rig's control loops.
struct PiParameters {
    double integralTime = 1000000.0;
    double gain = 0.0;
};

class PiController {
public:
    // Own parameter pair.
    PiController(double cycleFactor, double integralTime, double gain, bool incremental);
    // Parameters shared with other controllers; not owned.
    PiController(double cycleFactor, PiParameters* shared, bool incremental);
    ~PiController();
    PiController(const PiController&) = delete;
    PiController& operator=(const PiController&) = delete;

    // An integral time of 0, or of 1 000 000 and above, switches the integral action off.
    void setParameters(const PiParameters& p);
    void setLimits(double maximum, double minimum);
    void reset();
    double step(double e);

    double output() const { return m_output; }
    double integral() const { return m_integral; }
    const PiParameters& parameters() const { return *m_parameters; }

private:
    PiParameters* m_parameters;
    bool m_ownParameters;
    double m_maximum = 1.0;
    double m_minimum = -1.0;
    double m_previous = 0.0;
    double m_output = 0.0;
    double m_cycleFactor;
    bool m_incremental;
    double m_integral = 0.0;
};

namespace zeb {
// Logarithm to base 2 (kept in the namespace so as not to clash with the C library's).
double log2(double x);
} // namespace zeb
