#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_set>

#include "Base/ZEBGeneral/Source/datapoint/DatapointException.h"
#include "Base/ZEBGeneral/Source/datapoint/DbDatapointConfig.h"
#include "Base/ZEBGeneral/Source/datapoint/GroupConfig.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/ValueDatapoint.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/ValueVectorDatapoint.h"
#include "tests/zeb_general/DatapointTestSupport.h"

namespace {

using namespace zeb::datapoint;
using zeb::datapoint::detail::ValueDatapoint;
using zeb::datapoint::test::Values;

template <class I> class ScalarDatapointTest : public ::testing::Test {};
TYPED_TEST_SUITE(ScalarDatapointTest, zeb::datapoint::test::ScalarKinds);

TYPED_TEST(ScalarDatapointTest, AllAccessorNamesAgreeThroughTheInterface) {
    using T = typename TypeParam::ValueType;
    ValueDatapoint<TypeParam> datapoint(DatapointConfig("dp"));
    TypeParam& dp = datapoint;
    EXPECT_TRUE(dp.get() == T{}) << "a new datapoint holds the zero value or the empty text";

    dp.set(Values<TypeParam>::first());
    T out{};
    EXPECT_TRUE(dp.get(out) == Values<TypeParam>::first());
    EXPECT_TRUE(out == Values<TypeParam>::first());
    EXPECT_TRUE(dp.value() == Values<TypeParam>::first());

    dp.setValue(Values<TypeParam>::second());
    EXPECT_TRUE(dp.getValue() == Values<TypeParam>::second());

    ValueDatapoint<TypeParam> initialised(DatapointConfig("dp"), true, Values<TypeParam>::first());
    EXPECT_TRUE(initialised.get() == Values<TypeParam>::first());
    EXPECT_TRUE(initialised.isIndexed());
    EXPECT_FALSE(datapoint.isIndexed());
}

TEST(DatapointConfig, KeysCompareByNameAndQualifier) {
    DatapointConfig single("Boom");
    VectorDatapointConfig vector("Boom");
    EXPECT_EQ(single.getKey().getQualifier(), 0);
    EXPECT_EQ(vector.getKey().getQualifier(), -1);
    EXPECT_NE(single.getKey(), vector.getKey());
    EXPECT_EQ(single.getKey(), DatapointConfig("Boom", 0).getKey());
    EXPECT_NE(single.getKey(), DatapointConfig("Boom2").getKey());

    std::unordered_set<DatapointKey> keys{single.getKey(), vector.getKey(), DatapointConfig("Boom").getKey()};
    EXPECT_EQ(keys.size(), 2u);
}

TEST(DatapointConfig, CloneKeepsTheMostDerivedKindAndItsFields) {
    DataBaseIdent ident(-120, 2, 3);
    std::unique_ptr<DatapointConfig> items[] = {
        std::unique_ptr<DatapointConfig>(DatapointConfig("a").clone()),
        std::unique_ptr<DatapointConfig>(VectorDatapointConfig("b").clone()),
        std::unique_ptr<DatapointConfig>(DbDatapointConfig(ident, true).clone()),
        std::unique_ptr<DatapointConfig>(DbVectorDatapointConfig(-7, 4).clone()),
    };
    EXPECT_EQ(typeid(*items[0]), typeid(DatapointConfig));
    EXPECT_EQ(typeid(*items[1]), typeid(VectorDatapointConfig));
    auto& db = dynamic_cast<DbDatapointConfig&>(*items[2]);
    EXPECT_EQ(db.getIdent().itemId(), -120);
    EXPECT_EQ(db.getIdent().unit(), 2);
    EXPECT_EQ(db.getIdent().index(), 3);
    EXPECT_TRUE(db.isIndexed());
    auto& dbVector = dynamic_cast<DbVectorDatapointConfig&>(*items[3]);
    EXPECT_EQ(dbVector.getItemId(), -7);
    EXPECT_EQ(dbVector.getNode(), 4);
    EXPECT_EQ(dbVector.getKey().getQualifier(), -1);
    EXPECT_NE(dynamic_cast<VectorDatapointConfig*>(items[3].get()), nullptr);

    // Different item elements have different keys.
    EXPECT_NE(DbDatapointConfig(DataBaseIdent(-120, 2, 3)).getKey(),
              DbDatapointConfig(DataBaseIdent(-120, 2, 4)).getKey());
    EXPECT_EQ(DbDatapointConfig(DataBaseIdent(-120, 2, 3)).getKey(), db.getKey());
}

TEST(DatapointConfig, GroupConfigCopiesItsName) {
    GroupConfig group("Engine");
    std::unique_ptr<GroupConfig> copy(group.clone());
    EXPECT_TRUE(copy->getName() == ZEBString("Engine"));
}

// The texts end the location prefix "<file>(<line>):".
TEST(DatapointExceptions, DescribeThemselvesWithTheFixedTexts) {
    struct Case {
        std::string what;
        std::string expectedTail;
    };
    DatapointConfig config("Boom");
    const Case cases[] = {
        {DatapointException("dir/File.cpp", 12, config.getKey()).what(), "File.cpp(12):"},
        {WrongVectorSizeException("File.cpp", 3, config.getKey(), 2, 5).what(),
         "File.cpp(3): Bad vector size 2 (expected size = 5)."},
        {NotSupportedConfigException("File.cpp", 4, config).what(),
         "File.cpp(4):Configuration type \"zeb::datapoint::DatapointConfig\" is not supported by this "
         "server."},
        {NotSupportedConfigException("File.cpp", 5, DbDatapointConfig(DataBaseIdent(1, 2, 0))).what(),
         "File.cpp(5):Configuration type \"zeb::datapoint::DbDatapointConfig\" is not supported by this "
         "server."},
        {NotSupportedConfigException("File.cpp", 6, GroupConfig("g")).what(),
         "File.cpp(6):Configuration type \"zeb::datapoint::GroupConfig\" is not supported by this server."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.what, c.expectedTail);
    }
    WrongVectorSizeException e("F", 1, config.getKey(), -1, 0);
    EXPECT_EQ(e.getKey(), config.getKey());
    EXPECT_EQ(e.getGivenSize(), -1);
}

struct LongVisitor : zeb::behavior::IVisitor,
                     zeb::behavior::Visitor<LongDatapoint>,
                     zeb::behavior::Visitor<const LongDatapoint> {
    int changeable = 0;
    int constant = 0;
    void visit(LongDatapoint&) override { ++changeable; }
    void visit(const LongDatapoint&) override { ++constant; }
};
struct AnyVisitor : zeb::behavior::IVisitor,
                    zeb::behavior::Visitor<Datapoint>,
                    zeb::behavior::Visitor<VectorDatapoint> {
    int datapoints = 0;
    int vectors = 0;
    void visit(Datapoint&) override { ++datapoints; }
    void visit(VectorDatapoint&) override { ++vectors; }
};

TEST(DatapointVisit, VisitorSeesTheTypedClassFirstThenTheBases) {
    detail::LocalLongDatapoint longDp(DatapointConfig("l"));
    detail::LocalFloatDatapoint floatDp(DatapointConfig("f"));
    detail::LocalLongVectorDatapoint vectorDp(VectorDatapointConfig("v"), 2);

    LongVisitor typed;
    longDp.accept(typed);
    static_cast<const Datapoint&>(longDp).accept(typed);
    floatDp.accept(typed); // not a long: ignored
    EXPECT_EQ(typed.changeable, 1);
    EXPECT_EQ(typed.constant, 1);

    AnyVisitor any;
    floatDp.accept(any);
    vectorDp.accept(any);
    EXPECT_EQ(any.datapoints, 1);
    EXPECT_EQ(any.vectors, 1);
}

} // namespace
