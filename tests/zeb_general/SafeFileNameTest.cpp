#include <gtest/gtest.h>

#include "Base/ZEBGeneral/Source/file/SafeFileName.h"

TEST(SafeFileNameTest, NamesThatLeaveTheDiskAreRefused) {
    struct Case {
        const char* name;
        bool allowed;
    } cases[] = {
        {"", true},
        {"A.TXT", true},
        {"LOGS\\2024\\A.TXT", true},
        {"..A\\B..C\\D...", true}, // dots inside names are fine
        {".\\A.TXT", true},
        {"..", false},
        {"..\\SECRET.TXT", false},
        {"LOGS\\..\\..\\ETC", false},
        {"LOGS/../X", false},
        {"LOGS\\..", false},
        {"\\ETC\\PASSWD", false},
        {"/etc/passwd", false},
        {"C:\\WINDOWS", false},
        {"C:A.TXT", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zeb::file::isConfinedName(c.name), c.allowed) << c.name;
        EXPECT_EQ(*zeb::file::confinementError(c.name) == '\0', c.allowed) << c.name;
    }
    EXPECT_STREQ(zeb::file::confinementError("..\\X"), "parent folder");
    EXPECT_STREQ(zeb::file::confinementError("/X"), "absolute path");
    EXPECT_STREQ(zeb::file::confinementError("D:X"), "drive letter or device");
}
