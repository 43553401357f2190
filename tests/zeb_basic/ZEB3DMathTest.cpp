#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Base/ZEBBasic/Source/ZEB3DMath.h"
#include "tests/support/AssertReportRecorder.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-12;

void expectVector(const ZEB3DVector& v, double x, double y, double z, double w = 1.0) {
    EXPECT_NEAR(v.x(), x, kEps);
    EXPECT_NEAR(v.y(), y, kEps);
    EXPECT_NEAR(v.z(), z, kEps);
    EXPECT_NEAR(v.w(), w, kEps);
}
} // namespace

TEST(ZEB3DVector, ArithmeticAndNormalize) {
    ZEB3DVector a(1, 2, 3);
    ZEB3DVector b(4, 5, 6);
    expectVector(a + b, 5, 7, 9);
    expectVector(b - a, 3, 3, 3);
    expectVector(-a, -1, -2, -3);
    expectVector(a * 2, 2, 4, 6);
    a.setW(0.5);
    a += b; // w unchanged
    expectVector(a, 5, 7, 9, 0.5);
    EXPECT_NEAR(ZEB3DVector(3, 4, 12).length(), 13.0, kEps);
    EXPECT_NEAR(ZEB3DVector::distance(ZEB3DVector(1, 1, 1), ZEB3DVector(4, 5, 1)), 5.0, kEps);

    ZEB3DVector n(0, 3, 4);
    n.normalize();
    expectVector(n, 0, 0.6, 0.8);
    ZEB3DVector zero;
    zero.setW(0.25);
    zero.normalize();
    expectVector(zero, 0, 0, 0, 0.25);
}

TEST(ZEB3DVector, RotationsAndAngles) {
    struct Case {
        int axis;
        ZEB3DVector in;
        double x, y, z;
    };
    const Case cases[] = {
        {2, ZEB3DVector(1, 0, 0), 0, 1, 0}, // about z: x goes to y
        {0, ZEB3DVector(0, 1, 0), 0, 0, 1}, // about x: y goes to z
        {1, ZEB3DVector(0, 0, 1), 1, 0, 0}, // about y: z goes to x
    };
    for (const Case& c : cases) {
        ZEB3DVector v = c.in;
        ZEB3DMatrix m;
        if (c.axis == 0) {
            v.rotateX(kPi / 2);
            m.setRotationX(kPi / 2);
        } else if (c.axis == 1) {
            v.rotateY(kPi / 2);
            m.setRotationY(kPi / 2);
        } else {
            v.rotateZ(kPi / 2);
            m.setRotationZ(kPi / 2);
        }
        expectVector(v, c.x, c.y, c.z);
        expectVector(m.transform(c.in), c.x, c.y, c.z);
    }
    EXPECT_NEAR(ZEB3DVector(0, 1, 0).azimuth(), kPi / 2, kEps);
    EXPECT_NEAR(ZEB3DVector(1, 0, 1).angleXZ(), kPi / 4, kEps);
    EXPECT_NEAR(ZEB3DVector(0, 0, 1).inclination(), 0.0, kEps);
    EXPECT_NEAR(ZEB3DVector(1, 1, 0).inclination(), kPi / 2, kEps);
}

TEST(ZEB3DVector, EqualsComparesW) {
    ZEB3DVector a(1, 2, 3);
    ZEB3DVector b(1, 2, 3);
    b.setW(0);
    EXPECT_FALSE(a.equals(b, 0.5));
    EXPECT_TRUE(a.equals(b, 1.0));
    EXPECT_TRUE(a.equals(ZEB3DVector(1.05, 2, 3), 0.1));
}

TEST(ZEB3DVector, LinePlaneIntersection) {
    bool found = false;
    ZEB3DVector p = ZEB3DVector::intersectLinePlane(ZEB3DVector(1, 2, 10), ZEB3DVector(0, 0, -2),
                                                    ZEB3DVector(0, 0, 3), ZEB3DVector(0, 0, 1), found);
    EXPECT_TRUE(found);
    expectVector(p, 1, 2, 3);
    found = true;
    p = ZEB3DVector::intersectLinePlane(ZEB3DVector(1, 2, 10), ZEB3DVector(1, 0, 0), ZEB3DVector(0, 0, 3),
                                        ZEB3DVector(0, 0, 1), found);
    EXPECT_FALSE(found);
    expectVector(p, 0, 0, 0);
}

TEST(ZEB3DMatrix, ConstructionRowsColumnsAndProducts) {
    expectVector(ZEB3DMatrix::identity.transform(ZEB3DVector(7, 8, 9)), 7, 8, 9);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(ZEB3DMatrix::zero.at(i), i == 15 ? 1.0 : 0.0);
    }
    ZEB3DMatrix m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    expectVector(m.row(1), 4, 5, 6, 0);
    expectVector(m.column(2), 3, 6, 9, 0);
    expectVector(m.row(4), 0, 0, 0, 1);
    expectVector(m.column(7), 0, 0, 0, 1);
    ZEB3DVector translation(10, 20, 30);
    m.setColumn(3, translation);
    expectVector(m.transform(ZEB3DVector(1, 0, 0)), 11, 24, 37);
    m.setRow(9, ZEB3DVector(5, 5, 5)); // ignored
    expectVector(m.row(3), 0, 0, 0, 1);

    ZEB3DMatrix rz;
    rz.setRotationZ(kPi / 2);
    ZEB3DMatrix rx;
    rx.setRotationX(kPi / 2);
    const ZEB3DVector v(0, 1, 0);
    // (Rz . Rx) v = Rz (Rx v)
    const ZEB3DVector combined = rz.multiply(rx).transform(v);
    const ZEB3DVector stepwise = rz.transform(rx.transform(v));
    EXPECT_TRUE(combined.equals(stepwise, 1e-12));
    expectVector(ZEB3DMatrix(ZEB3DVector(1, 0, 0), ZEB3DVector(0, 1, 0), ZEB3DVector(0, 0, 1)).transform(v),
                 0, 1, 0);
}

TEST(ZEB3DMath, PackingWidths) {
    zeb::test::AssertReportRecorder asserts;
    setDefaultPackingDouble(false);
    unsigned char buffer[128] = {};
    ZEB3DVector v(0.1, 2.5, -3.0);
    EXPECT_EQ(v.pack(buffer, sizeof buffer, true), 16);
    ZEB3DVector back;
    EXPECT_EQ(back.pack(buffer, 16, false), 16);
    EXPECT_DOUBLE_EQ(back.x(), static_cast<double>(0.1f)); // float width loses precision
    EXPECT_DOUBLE_EQ(back.z(), -3.0);

    v.setOwnPacking(true);
    EXPECT_EQ(v.pack(buffer, sizeof buffer, true), 32);
    double x = 0;
    std::memcpy(&x, buffer, 8);
    EXPECT_EQ(x, 0.1);
    EXPECT_EQ(asserts.count(), 0);

    ZEB3DVector shortOne(1, 2, 3);
    std::memset(buffer, 0xAB, sizeof buffer);
    EXPECT_EQ(shortOne.pack(buffer, 15, true), 12);
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_EQ(buffer[12], 0xAB);

    ZEB3DMatrix m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(m.pack(buffer, sizeof buffer, true), 64);
    setDefaultPackingDouble(true);
    EXPECT_EQ(m.pack(buffer, sizeof buffer, true), 128);
    ZEB3DMatrix mBack;
    EXPECT_EQ(mBack.pack(buffer, 128, false), 128);
    EXPECT_EQ(mBack.at(7), 0.0);
    EXPECT_EQ(mBack.at(8), 7.0);
    setDefaultPackingDouble(false);
}
