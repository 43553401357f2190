#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/ZEBObject.h"

// Homogeneous 3-D vectors and 4 x 4 matrices of doubles for boom and hole geometry. Both
// pack as doubles or, to save room, as 4-byte floats: an object's own choice when it has
// one, else the process-wide default (float until setDefaultPackingDouble(true)).

void setDefaultPackingDouble(bool packDouble);
bool defaultPackingDouble();

class ZEB3DVector : public ZEBObject {
public:
    ZEB3DVector() = default;
    ZEB3DVector(double x, double y, double z) : m_x(x), m_y(y), m_z(z) {}

    void set(double x, double y, double z) {
        m_x = x;
        m_y = y;
        m_z = z;
        m_w = 1.0;
    }
    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    double w() const { return m_w; }
    void setW(double w) { m_w = w; }
    void addX(double d) { m_x += d; }
    void addZ(double d) { m_z += d; }

    ZEB3DVector& operator+=(const ZEB3DVector& o);
    ZEB3DVector& operator*=(double f);
    ZEB3DVector operator+(const ZEB3DVector& o) const {
        return ZEB3DVector(m_x + o.m_x, m_y + o.m_y, m_z + o.m_z);
    }
    ZEB3DVector operator-(const ZEB3DVector& o) const {
        return ZEB3DVector(m_x - o.m_x, m_y - o.m_y, m_z - o.m_z);
    }
    ZEB3DVector operator-() const { return ZEB3DVector(-m_x, -m_y, -m_z); }
    ZEB3DVector operator*(double f) const { return ZEB3DVector(m_x * f, m_y * f, m_z * f); }
    // Dot product of x, y and z.
    double dot(const ZEB3DVector& o) const { return m_x * o.m_x + m_y * o.m_y + m_z * o.m_z; }

    double length() const;
    void normalize();
    // Rotations by an angle in radians about one axis.
    void rotateX(double angle);
    void rotateY(double angle);
    void rotateZ(double angle);
    double azimuth() const;
    double angleXZ() const;
    // The angle from the z axis.
    double inclination() const;
    // All four coordinates, w included, within the tolerance.
    bool equals(const ZEB3DVector& other, double tolerance) const;

    static double distance(const ZEB3DVector& a, const ZEB3DVector& b);
    // The point where the line meets the plane; the origin with found false when the line
    // runs parallel to the plane.
    static ZEB3DVector intersectLinePlane(const ZEB3DVector& linePoint, const ZEB3DVector& lineDirection,
                                          const ZEB3DVector& planePoint, const ZEB3DVector& planeNormal,
                                          bool& found);

    // An own packing width overrides the default.
    void setOwnPacking(bool packDouble) {
        m_hasOwnPacking = true;
        m_ownPackingDouble = packDouble;
    }
    bool packsDouble() const { return m_hasOwnPacking ? m_ownPackingDouble : defaultPackingDouble(); }

    int pack(unsigned char* buffer, int size, bool write) override;
    std::int32_t serialize(ZEBText& stream, bool write) override;

    static const ZEB3DVector origin;
    static const ZEB3DVector unitX;
    static const ZEB3DVector unitY;
    static const ZEB3DVector unitZ;

private:
    bool m_ownPackingDouble = false;
    bool m_hasOwnPacking = false;
    double m_x = 0.0;
    double m_y = 0.0;
    double m_z = 0.0;
    double m_w = 1.0;
};

class ZEB3DMatrix : public ZEBObject {
public:
    // The zero matrix (all 0 except m[15] = 1).
    ZEB3DMatrix();
    // Rows (r.x, r.y, r.z, 0) and (0, 0, 0, 1).
    ZEB3DMatrix(const ZEB3DVector& r0, const ZEB3DVector& r1, const ZEB3DVector& r2);
    ZEB3DMatrix(double a, double b, double c, double d, double e, double f, double g, double h, double i);

    void setRotationX(double angle);
    void setRotationY(double angle);
    void setRotationZ(double angle);
    // Index above 3: ignored.
    void setRow(unsigned index, const ZEB3DVector& v);
    void setColumn(unsigned index, const ZEB3DVector& v);
    // Index above 3: (0, 0, 0, 1).
    ZEB3DVector row(unsigned index) const;
    ZEB3DVector column(unsigned index) const;
    ZEB3DVector transform(const ZEB3DVector& v) const;
    ZEB3DMatrix multiply(const ZEB3DMatrix& b) const;

    double at(int index) const { return index >= 0 && index < 16 ? m_m[index] : 0.0; }

    void setOwnPacking(bool packDouble) {
        m_hasOwnPacking = true;
        m_ownPackingDouble = packDouble;
    }
    bool packsDouble() const { return m_hasOwnPacking ? m_ownPackingDouble : defaultPackingDouble(); }

    int pack(unsigned char* buffer, int size, bool write) override;
    std::int32_t serialize(ZEBText& stream, bool write) override;

    static const ZEB3DMatrix identity;
    static const ZEB3DMatrix zero;

private:
    void makeIdentity();

    bool m_ownPackingDouble = false;
    bool m_hasOwnPacking = false;
    double m_m[16];
};
