#include <gtest/gtest.h>

#include <string>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/Exception/GlobalSafetyActuationConfigurationProvider.h"
#include "Base/ZEBGeneral/Source/Exception/OutputTimeoutMail.h"
#include "Base/ZEBGeneral/Source/Exception/SafetyActuationConfiguration.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "ZebGeneralTestSupport.h"

using zeb::exception::GlobalSafetyActuationConfigurationProvider;
using zeb::exception::SafetyActuationConfiguration;

TEST(SafetyActuationTest, AllowedCombinations) {
    struct Case {
        bool first, second;
    };
    for (Case c : {Case{false, false}, Case{false, true}, Case{true, true}}) {
        SafetyActuationConfiguration config(c.first, c.second);
        EXPECT_EQ(config.firstFlag(), c.first);
        EXPECT_EQ(config.secondFlag(), c.second);
    }
}

TEST(SafetyActuationTest, FirstWithoutSecondIsRefused) {
    AssertRecorder asserts;
    try {
        SafetyActuationConfiguration config(true, false);
        FAIL() << "no exception";
    } catch (const zeb::assert::AssertEqualFailure<bool>& e) {
        EXPECT_NE(std::string(e.what()).find("Not allowed combination"), std::string::npos) << e.what();
    }
    EXPECT_EQ(asserts.countStartingWith("SafetyActuationConfiguration.cpp"), 1);
}

TEST(SafetyActuationTest, ProviderCreatesTheDefaultOnceAndRefusesASecondSetting) {
    auto& provider = GlobalSafetyActuationConfigurationProvider::instance();
    provider.resetForTest();
    const SafetyActuationConfiguration& config = provider.getConfiguration();
    EXPECT_FALSE(config.firstFlag());
    EXPECT_FALSE(config.secondFlag());
    EXPECT_EQ(&provider.getConfiguration(), &config);
    EXPECT_THROW(provider.setConfiguration(SafetyActuationConfiguration(true, true)),
                 zeb::exception::IllegalStateException);

    provider.resetForTest();
    provider.setConfiguration(SafetyActuationConfiguration(true, true));
    EXPECT_TRUE(provider.getConfiguration().firstFlag());
    provider.resetForTest();
}

TEST(OutputTimeoutMailTest, CarriesItemIndexUnitInThisOrder) {
    zeb::exception::OutputTimeoutMail initial;
    EXPECT_EQ(initial.messageId(), -28);
    EXPECT_EQ(initial.identity().itemId(), -1);
    EXPECT_EQ(initial.identity().index(), 0);

    zeb::exception::OutputTimeoutMail out;
    out.setIdentity(DataBaseIdent(812, 4, 2));
    ZEBMail mail;
    out.toMail(mail);
    EXPECT_EQ(mail.getMsgId(), -28);
    EXPECT_EQ(mail.getPosition(), 12);
    mail.resetPosition();
    EXPECT_EQ(mail.readInt32(), 812);
    EXPECT_EQ(mail.readInt32(), 2);
    EXPECT_EQ(mail.readInt32(), 4);

    zeb::exception::OutputTimeoutMail in;
    in.fromMail(mail);
    EXPECT_EQ(in.identity().itemId(), 812);
    EXPECT_EQ(in.identity().unit(), 4);
    EXPECT_EQ(in.identity().index(), 2);
}
