#include <gtest/gtest.h>

#include <memory>

#include "Base/ZEBGeneral/Source/log/LogDatapointConfig.h"

TEST(LogDatapointConfig, ACloneThroughTheBaseIsIndependentAndKeepsTheName) {
    auto spOriginal = std::make_unique<zeb::log::LogDatapointConfig>(ZEBString("Ctx/ACEventServiceImpl"));
    const zeb::datapoint::DatapointConfig& base = *spOriginal;
    std::unique_ptr<zeb::datapoint::DatapointConfig> spClone(base.clone());
    spOriginal.reset();

    ASSERT_NE(dynamic_cast<zeb::log::LogDatapointConfig*>(spClone.get()), nullptr);
    EXPECT_EQ(spClone->getKey().getName(), "Ctx/ACEventServiceImpl");
    EXPECT_EQ(spClone->getKey().getQualifier(), zeb::datapoint::DatapointConfig::kSingleValue);

    // Called on the derived class the clone keeps its type.
    const zeb::log::LogDatapointConfig named(ZEBString("Ctx"));
    std::unique_ptr<zeb::log::LogDatapointConfig> spTyped(named.clone());
    EXPECT_EQ(spTyped->key(), named.key());
}
