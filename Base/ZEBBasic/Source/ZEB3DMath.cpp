#include "Base/ZEBBasic/Source/ZEB3DMath.h"

#include <atomic>
#include <cmath>

namespace {
std::atomic<bool> s_defaultPackingDouble{false};

int packValue(double& value, unsigned char* buffer, int size, bool write, bool packDouble) {
    return packDouble ? ZEBObject::packFloat64(value, buffer, size, write)
                      : ZEBObject::packFloat32(value, buffer, size, write);
}

int streamValue(double& value, ZEBText& stream, bool write, bool packDouble) {
    return packDouble ? ZEBObject::streamFloat64(value, stream, write)
                      : ZEBObject::streamFloat32(value, stream, write);
}

// Packs the values one after the other, each into what is left of the buffer.
int packAll(double* const* values, int count, unsigned char* buffer, int size, bool write, bool packDouble) {
    int used = 0;
    for (int i = 0; i < count; ++i) {
        const int left = size - used;
        used += packValue(*values[i], buffer != nullptr ? buffer + used : nullptr, left < 0 ? 0 : left, write,
                          packDouble);
    }
    return used;
}
} // namespace

void setDefaultPackingDouble(bool packDouble) {
    s_defaultPackingDouble.store(packDouble);
}
bool defaultPackingDouble() {
    return s_defaultPackingDouble.load();
}

const ZEB3DVector ZEB3DVector::origin(0.0, 0.0, 0.0);
const ZEB3DVector ZEB3DVector::unitX(1.0, 0.0, 0.0);
const ZEB3DVector ZEB3DVector::unitY(0.0, 1.0, 0.0);
const ZEB3DVector ZEB3DVector::unitZ(0.0, 0.0, 1.0);

ZEB3DVector& ZEB3DVector::operator+=(const ZEB3DVector& o) {
    m_x += o.m_x;
    m_y += o.m_y;
    m_z += o.m_z;
    return *this;
}

ZEB3DVector& ZEB3DVector::operator*=(double f) {
    m_x *= f;
    m_y *= f;
    m_z *= f;
    return *this;
}

double ZEB3DVector::length() const {
    return std::sqrt(m_x * m_x + m_y * m_y + m_z * m_z);
}

void ZEB3DVector::normalize() {
    const double l = length();
    if (l == 0.0) {
        m_x = m_y = m_z = 0.0;
        return;
    }
    m_x /= l;
    m_y /= l;
    m_z /= l;
}

void ZEB3DVector::rotateX(double a) {
    const double y = m_y * std::cos(a) - m_z * std::sin(a);
    const double z = m_y * std::sin(a) + m_z * std::cos(a);
    m_y = y;
    m_z = z;
}

void ZEB3DVector::rotateY(double a) {
    const double z = m_z * std::cos(a) - m_x * std::sin(a);
    const double x = m_z * std::sin(a) + m_x * std::cos(a);
    m_x = x;
    m_z = z;
}

void ZEB3DVector::rotateZ(double a) {
    const double x = m_x * std::cos(a) - m_y * std::sin(a);
    const double y = m_x * std::sin(a) + m_y * std::cos(a);
    m_x = x;
    m_y = y;
}

double ZEB3DVector::azimuth() const {
    return std::atan2(m_y, m_x);
}
double ZEB3DVector::angleXZ() const {
    return std::atan2(m_x, m_z);
}
double ZEB3DVector::inclination() const {
    return std::atan2(std::sqrt(m_x * m_x + m_y * m_y), m_z);
}

bool ZEB3DVector::equals(const ZEB3DVector& o, double tolerance) const {
    return std::fabs(m_x - o.m_x) <= tolerance && std::fabs(m_y - o.m_y) <= tolerance &&
           std::fabs(m_z - o.m_z) <= tolerance && std::fabs(m_w - o.m_w) <= tolerance;
}

double ZEB3DVector::distance(const ZEB3DVector& a, const ZEB3DVector& b) {
    return (a - b).length();
}

ZEB3DVector ZEB3DVector::intersectLinePlane(const ZEB3DVector& linePoint, const ZEB3DVector& lineDirection,
                                            const ZEB3DVector& planePoint, const ZEB3DVector& planeNormal,
                                            bool& found) {
    const double d = lineDirection.dot(planeNormal);
    if (d == 0.0) {
        found = false;
        return origin;
    }
    const double t = (planePoint - linePoint).dot(planeNormal) / d;
    found = true;
    return linePoint + lineDirection * t;
}

int ZEB3DVector::pack(unsigned char* buffer, int size, bool write) {
    double* values[] = {&m_x, &m_y, &m_z, &m_w};
    return packAll(values, 4, buffer, size, write, packsDouble());
}

std::int32_t ZEB3DVector::serialize(ZEBText& stream, bool write) {
    const bool d = packsDouble();
    return streamValue(m_x, stream, write, d) + streamValue(m_y, stream, write, d) +
           streamValue(m_z, stream, write, d) + streamValue(m_w, stream, write, d);
}

const ZEB3DMatrix ZEB3DMatrix::identity(1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0);
const ZEB3DMatrix ZEB3DMatrix::zero;

ZEB3DMatrix::ZEB3DMatrix() : m_m{} {
    m_m[15] = 1.0;
}

ZEB3DMatrix::ZEB3DMatrix(const ZEB3DVector& r0, const ZEB3DVector& r1, const ZEB3DVector& r2)
    : ZEB3DMatrix(r0.x(), r0.y(), r0.z(), r1.x(), r1.y(), r1.z(), r2.x(), r2.y(), r2.z()) {}

ZEB3DMatrix::ZEB3DMatrix(double a, double b, double c, double d, double e, double f, double g, double h,
                         double i)
    : m_m{a, b, c, 0.0, d, e, f, 0.0, g, h, i, 0.0, 0.0, 0.0, 0.0, 1.0} {}

void ZEB3DMatrix::makeIdentity() {
    for (int i = 0; i < 16; ++i) {
        m_m[i] = (i % 5 == 0) ? 1.0 : 0.0;
    }
}

void ZEB3DMatrix::setRotationX(double a) {
    makeIdentity();
    m_m[5] = std::cos(a);
    m_m[6] = -std::sin(a);
    m_m[9] = std::sin(a);
    m_m[10] = std::cos(a);
}

void ZEB3DMatrix::setRotationY(double a) {
    makeIdentity();
    m_m[0] = std::cos(a);
    m_m[2] = std::sin(a);
    m_m[8] = -std::sin(a);
    m_m[10] = std::cos(a);
}

void ZEB3DMatrix::setRotationZ(double a) {
    makeIdentity();
    m_m[0] = std::cos(a);
    m_m[1] = -std::sin(a);
    m_m[4] = std::sin(a);
    m_m[5] = std::cos(a);
}

void ZEB3DMatrix::setRow(unsigned index, const ZEB3DVector& v) {
    if (index > 3) {
        return;
    }
    m_m[4 * index] = v.x();
    m_m[4 * index + 1] = v.y();
    m_m[4 * index + 2] = v.z();
    m_m[4 * index + 3] = v.w();
}

void ZEB3DMatrix::setColumn(unsigned index, const ZEB3DVector& v) {
    if (index > 3) {
        return;
    }
    m_m[index] = v.x();
    m_m[4 + index] = v.y();
    m_m[8 + index] = v.z();
    m_m[12 + index] = v.w();
}

ZEB3DVector ZEB3DMatrix::row(unsigned index) const {
    ZEB3DVector v;
    if (index > 3) {
        v.set(0.0, 0.0, 0.0);
        return v;
    }
    v.set(m_m[4 * index], m_m[4 * index + 1], m_m[4 * index + 2]);
    v.setW(m_m[4 * index + 3]);
    return v;
}

ZEB3DVector ZEB3DMatrix::column(unsigned index) const {
    ZEB3DVector v;
    if (index > 3) {
        v.set(0.0, 0.0, 0.0);
        return v;
    }
    v.set(m_m[index], m_m[4 + index], m_m[8 + index]);
    v.setW(m_m[12 + index]);
    return v;
}

ZEB3DVector ZEB3DMatrix::transform(const ZEB3DVector& v) const {
    double r[4];
    for (int i = 0; i < 4; ++i) {
        r[i] = m_m[4 * i] * v.x() + m_m[4 * i + 1] * v.y() + m_m[4 * i + 2] * v.z() + m_m[4 * i + 3] * v.w();
    }
    ZEB3DVector out(r[0], r[1], r[2]);
    out.setW(r[3]);
    return out;
}

ZEB3DMatrix ZEB3DMatrix::multiply(const ZEB3DMatrix& b) const {
    ZEB3DMatrix c;
    for (int r = 0; r < 4; ++r) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += m_m[4 * r + k] * b.m_m[4 * k + col];
            }
            c.m_m[4 * r + col] = sum;
        }
    }
    return c;
}

int ZEB3DMatrix::pack(unsigned char* buffer, int size, bool write) {
    double* values[16];
    for (int i = 0; i < 16; ++i) {
        values[i] = &m_m[i];
    }
    return packAll(values, 16, buffer, size, write, packsDouble());
}

std::int32_t ZEB3DMatrix::serialize(ZEBText& stream, bool write) {
    const bool d = packsDouble();
    std::int32_t used = 0;
    for (double& v : m_m) {
        used += streamValue(v, stream, write, d);
    }
    return used;
}
