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

TEST(SafetyActuationTest, ProviderDefaultsToBothFlagsFalseAndReportsALaterCreate) {
    AssertRecorder asserts;
    auto& provider = GlobalSafetyActuationConfigurationProvider::instance();
    provider.resetForTest();
    const SafetyActuationConfiguration& defaults = provider.getConfiguration();
    EXPECT_FALSE(defaults.firstFlag());
    EXPECT_FALSE(defaults.secondFlag());
    EXPECT_EQ(&provider.getConfiguration(), &defaults);
    EXPECT_EQ(asserts.size(), 0u);

    // Too late: reported, yet the new configuration replaces the default. What a task took
    // before stays readable and unchanged.
    provider.create(true, true);
    EXPECT_TRUE(asserts.has("GlobalSafetyActuationConfigurationProvider.cpp(Already created)"));
    EXPECT_EQ(asserts.size(), 1u);
    EXPECT_TRUE(provider.getConfiguration().firstFlag());
    EXPECT_TRUE(provider.getConfiguration().secondFlag());
    EXPECT_FALSE(defaults.firstFlag());
    provider.resetForTest();
}

TEST(SafetyActuationTest, ProviderFirstCreateIsSilent) {
    AssertRecorder asserts;
    auto& provider = GlobalSafetyActuationConfigurationProvider::instance();
    provider.resetForTest();
    provider.create(false, true);
    EXPECT_EQ(asserts.size(), 0u);
    EXPECT_FALSE(provider.getConfiguration().firstFlag());
    EXPECT_TRUE(provider.getConfiguration().secondFlag());
    provider.resetForTest();
}

TEST(SafetyActuationTest, ProviderRefusesFirstWithoutSecondAndKeepsWhatItHad) {
    AssertRecorder asserts;
    auto& provider = GlobalSafetyActuationConfigurationProvider::instance();
    provider.resetForTest();
    EXPECT_THROW(provider.create(true, false), zeb::assert::AssertEqualFailure<bool>);
    EXPECT_EQ(asserts.countStartingWith("SafetyActuationConfiguration.cpp"), 1);
    // Nothing was created: the default comes on first read, without an "Already created".
    EXPECT_FALSE(provider.getConfiguration().firstFlag());
    EXPECT_FALSE(provider.getConfiguration().secondFlag());
    EXPECT_EQ(asserts.countStartingWith("GlobalSafetyActuationConfigurationProvider"), 0);
    provider.resetForTest();
}

TEST(SafetyActuationTest, SafetyProcessIsNoneUntilSet) {
    auto& provider = GlobalSafetyActuationConfigurationProvider::instance();
    provider.resetForTest();
    ProcessIdent out(7, 7, 7);
    EXPECT_FALSE(provider.getSafetyProcess(out));
    EXPECT_EQ(out.processId(), 7);
    provider.setSafetyProcess(ProcessIdent(-11, 2, 4));
    ASSERT_TRUE(provider.getSafetyProcess(out));
    EXPECT_EQ(out.processId(), -11);
    EXPECT_EQ(out, ProcessIdent(-11, 2, 4));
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
