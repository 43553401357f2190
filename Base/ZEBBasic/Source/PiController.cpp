#include "Base/ZEBBasic/Source/PiController.h"

#include <cmath>

namespace {
constexpr double kNoIntegral = 1e100;
}

PiController::PiController(double cycleFactor, double integralTime, double gain, bool incremental)
    : m_parameters(new PiParameters{integralTime, gain}), m_ownParameters(true), m_cycleFactor(cycleFactor),
      m_incremental(incremental) {}

PiController::PiController(double cycleFactor, PiParameters* shared, bool incremental)
    : m_parameters(shared), m_ownParameters(false), m_cycleFactor(cycleFactor), m_incremental(incremental) {
    if (m_parameters == nullptr) {
        m_parameters = new PiParameters();
        m_ownParameters = true;
    }
}

PiController::~PiController() {
    if (m_ownParameters) {
        delete m_parameters;
    }
}

void PiController::setParameters(const PiParameters& p) {
    m_parameters->integralTime =
        (p.integralTime == 0.0 || !(p.integralTime < 1000000.0)) ? kNoIntegral : p.integralTime;
    m_parameters->gain = p.gain;
}

void PiController::setLimits(double maximum, double minimum) {
    m_maximum = maximum;
    m_minimum = minimum;
}

void PiController::reset() {
    m_previous = 0.0;
    m_output = 0.0;
    m_integral = 0.0;
}

double PiController::step(double e) {
    const double gain = m_parameters->gain;
    const double i = m_cycleFactor / m_parameters->integralTime * e;
    if (m_incremental) {
        double u = m_output + gain * ((e - m_previous) + i);
        if (u > m_maximum) {
            u = m_maximum;
        } else if (u < m_minimum) {
            u = m_minimum;
        }
        m_previous = e;
        m_output = u;
        return m_output;
    }
    m_integral += i;
    const double p = gain * e;
    const double u = m_integral + p;
    if (u > m_maximum) {
        if (p >= m_maximum) {
            m_integral = 0.0;
        } else if (m_integral > m_maximum) {
            m_integral = m_maximum;
        }
        m_output = m_maximum;
    } else if (u < m_minimum) {
        if (p <= m_minimum) {
            m_integral = 0.0;
        } else if (m_integral < m_minimum) {
            m_integral = m_minimum;
        }
        m_output = m_minimum;
    } else {
        m_output = u;
    }
    return m_output;
}

namespace zeb {
double log2(double x) {
    static const double kInvLn2 = 1.0 / std::log(2.0);
    return std::log(x) * kInvLn2;
}
} // namespace zeb
