#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Base/ZEBGeneral/Source/datapoint/DatapointException.h"
#include "Base/ZEBGeneral/Source/datapoint/MultiDatapointServer.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/GroupImpl.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/ValueDatapoint.h"
#include "Base/ZEBGeneral/Source/datapoint/detail/ValueVectorDatapoint.h"

namespace {

using namespace zeb::datapoint;

// A server that accepts configurations whose name starts with its prefix and keeps one
// datapoint of each kind; every call is written to a shared journal.
class FakeServer : public IDatapointServer {
public:
    FakeServer(std::string name, std::string prefix, std::vector<std::string>& journal,
               bool givesGroup = true)
        : m_name(std::move(name)), m_prefix(std::move(prefix)), m_journal(journal), m_givesGroup(givesGroup),
          m_group(GroupConfig(m_name.c_str())) {}

    bool supportsGroup(const GroupConfig& config) const override { return accepts(config.getName()); }
    bool supports(const DatapointConfig& config) const override { return accepts(config.getName()); }

    LongDatapoint* getLong(const DatapointConfig&) override { return note("getLong", &m_long); }
    FloatDatapoint* getFloat(const DatapointConfig&) override { return note("getFloat", &m_float); }
    BoolDatapoint* getBool(const DatapointConfig&) override { return note("getBool", &m_bool); }
    StringDatapoint* getString(const DatapointConfig&) override { return note("getString", &m_string); }
    StringUCDatapoint* getStringUC(const DatapointConfig&) override {
        return note("getStringUC", &m_stringUC);
    }
    WordDatapoint* getWord(const DatapointConfig&) override { return note("getWord", &m_word); }
    DWordDatapoint* getDWord(const DatapointConfig&) override { return note("getDWord", &m_dword); }
    DoubleDatapoint* getDouble(const DatapointConfig&) override { return note("getDouble", &m_double); }
    LongVectorDatapoint* getLongVector(const VectorDatapointConfig&) override {
        return note("getLongVector", &m_longVector);
    }
    FloatVectorDatapoint* getFloatVector(const VectorDatapointConfig&) override {
        return note("getFloatVector", &m_floatVector);
    }
    BoolVectorDatapoint* getBoolVector(const VectorDatapointConfig&) override {
        return note("getBoolVector", &m_boolVector);
    }
    WordVectorDatapoint* getWordVector(const VectorDatapointConfig&) override {
        return note("getWordVector", &m_wordVector);
    }
    DWordVectorDatapoint* getDWordVector(const VectorDatapointConfig&) override {
        return note("getDWordVector", &m_dwordVector);
    }
    DoubleVectorDatapoint* getDoubleVector(const VectorDatapointConfig&) override {
        return note("getDoubleVector", &m_doubleVector);
    }
    IGroup* getGroup(const GroupConfig&) override {
        return note("getGroup", m_givesGroup ? &m_group : static_cast<IGroup*>(nullptr));
    }

private:
    bool accepts(const ZEBString& name) const { return name.toStdString().rfind(m_prefix, 0) == 0; }
    template <class T> T* note(const char* operation, T* answer) {
        m_journal.push_back(m_name + "." + operation);
        return answer;
    }

    std::string m_name;
    std::string m_prefix;
    std::vector<std::string>& m_journal;
    bool m_givesGroup;
    DatapointConfig m_config{"x"};
    VectorDatapointConfig m_vectorConfig{"x"};
    detail::LocalLongDatapoint m_long{m_config};
    detail::LocalFloatDatapoint m_float{m_config};
    detail::LocalBoolDatapoint m_bool{m_config};
    detail::LocalStringDatapoint m_string{m_config};
    detail::LocalStringUCDatapoint m_stringUC{m_config};
    detail::LocalWordDatapoint m_word{m_config};
    detail::LocalDWordDatapoint m_dword{m_config};
    detail::LocalDoubleDatapoint m_double{m_config};
    detail::LocalLongVectorDatapoint m_longVector{m_vectorConfig, 1};
    detail::LocalFloatVectorDatapoint m_floatVector{m_vectorConfig, 1};
    detail::LocalBoolVectorDatapoint m_boolVector{m_vectorConfig, 1};
    detail::LocalWordVectorDatapoint m_wordVector{m_vectorConfig, 1};
    detail::LocalDWordVectorDatapoint m_dwordVector{m_vectorConfig, 1};
    detail::LocalDoubleVectorDatapoint m_doubleVector{m_vectorConfig, 1};
    detail::GroupImpl<> m_group;
};

// Every datapoint operation of the server, by name.
using Operation = std::function<Datapoint*(IDatapointServer&, const char* name)>;
const std::vector<std::pair<std::string, Operation>>& operations() {
    static const std::vector<std::pair<std::string, Operation>> all = {
        {"getLong", [](IDatapointServer& s, const char* n) { return s.getLong(DatapointConfig(n)); }},
        {"getFloat", [](IDatapointServer& s, const char* n) { return s.getFloat(DatapointConfig(n)); }},
        {"getBool", [](IDatapointServer& s, const char* n) { return s.getBool(DatapointConfig(n)); }},
        {"getString", [](IDatapointServer& s, const char* n) { return s.getString(DatapointConfig(n)); }},
        {"getStringUC", [](IDatapointServer& s, const char* n) { return s.getStringUC(DatapointConfig(n)); }},
        {"getWord", [](IDatapointServer& s, const char* n) { return s.getWord(DatapointConfig(n)); }},
        {"getDWord", [](IDatapointServer& s, const char* n) { return s.getDWord(DatapointConfig(n)); }},
        {"getDouble", [](IDatapointServer& s, const char* n) { return s.getDouble(DatapointConfig(n)); }},
        {"getLongVector",
         [](IDatapointServer& s, const char* n) { return s.getLongVector(VectorDatapointConfig(n)); }},
        {"getFloatVector",
         [](IDatapointServer& s, const char* n) { return s.getFloatVector(VectorDatapointConfig(n)); }},
        {"getBoolVector",
         [](IDatapointServer& s, const char* n) { return s.getBoolVector(VectorDatapointConfig(n)); }},
        {"getWordVector",
         [](IDatapointServer& s, const char* n) { return s.getWordVector(VectorDatapointConfig(n)); }},
        {"getDWordVector",
         [](IDatapointServer& s, const char* n) { return s.getDWordVector(VectorDatapointConfig(n)); }},
        {"getDoubleVector",
         [](IDatapointServer& s, const char* n) { return s.getDoubleVector(VectorDatapointConfig(n)); }},
    };
    return all;
}

struct MultiFixture : ::testing::Test {
    std::vector<std::string> journal;
    FakeServer engine{"engine", "Eng", journal};
    FakeServer anyE{"anyE", "E", journal};
    FakeServer boom{"boom", "Boom", journal};
    MultiDatapointServer multi;
};

TEST_F(MultiFixture, FirstSupportingServerInListOrderAnswersEveryKind) {
    multi.addServer(&boom);
    multi.addServer(&engine);
    multi.addServer(&anyE);
    for (const auto& [name, operation] : operations()) {
        journal.clear();
        Datapoint* fromMulti = operation(multi, "EngineSpeed");
        Datapoint* direct = operation(engine, "EngineSpeed");
        EXPECT_EQ(fromMulti, direct) << name;
        EXPECT_EQ(journal, (std::vector<std::string>{"engine." + name, "engine." + name})) << name;
    }
    journal.clear();
    multi.getLong(DatapointConfig("Exhaust"));
    EXPECT_EQ(journal, (std::vector<std::string>{"anyE.getLong"}));
}

TEST_F(MultiFixture, NoSupportingServerThrowsNamingTheConfigurationType) {
    multi.addServer(&boom);
    for (const auto& [name, operation] : operations()) {
        try {
            operation(multi, "Track");
            ADD_FAILURE() << name;
        } catch (const NotSupportedConfigException& e) {
            const bool vector = name.find("Vector") != std::string::npos;
            const std::string type =
                vector ? "zeb::datapoint::VectorDatapointConfig" : "zeb::datapoint::DatapointConfig";
            std::string what = e.what();
            EXPECT_NE(what.find("Configuration type \"" + type + "\" is not supported by this server."),
                      std::string::npos)
                << what;
            EXPECT_EQ(e.getConfigTypeName(), type);
        }
    }
    EXPECT_TRUE(journal.empty());
    MultiDatapointServer empty;
    EXPECT_THROW(empty.getBool(DatapointConfig("x")), NotSupportedConfigException);
    EXPECT_THROW(empty.getGroup(GroupConfig("x")), NotSupportedConfigException);
}

TEST_F(MultiFixture, SupportsWhenAnyListedServerDoes) {
    EXPECT_FALSE(multi.supports(DatapointConfig("Eng")));
    multi.addServer(&boom);
    multi.addServer(&engine);
    EXPECT_TRUE(multi.supports(DatapointConfig("Engine")));
    EXPECT_TRUE(multi.supports(DatapointConfig("Boom")));
    EXPECT_FALSE(multi.supports(DatapointConfig("Track")));
    EXPECT_TRUE(multi.supportsGroup(GroupConfig("Boom")));
    EXPECT_FALSE(multi.supportsGroup(GroupConfig("Track")));
}

TEST_F(MultiFixture, GroupIsAskedOfSupportingServersLastToFirstAndTheFirstIsGiven) {
    FakeServer noGroup{"noGroup", "E", journal, false};
    multi.addServer(&noGroup);
    multi.addServer(&engine);
    multi.addServer(&boom);
    multi.addServer(&anyE);
    IGroup* group = multi.getGroup(GroupConfig("Engine"));
    EXPECT_EQ(journal, (std::vector<std::string>{"anyE.getGroup", "engine.getGroup", "noGroup.getGroup"}));
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->getConfig().getName() == ZEBString("engine"));
}

TEST_F(MultiFixture, AddTwiceKeepsOneAndRemoveKeepsTheOrder) {
    multi.addServer(&engine);
    multi.addServer(&anyE);
    multi.add(&engine);
    multi.addServer(&boom);
    EXPECT_EQ(multi.getServers(), (std::vector<IDatapointServer*>{&engine, &anyE, &boom}));
    multi.removeServer(&anyE);
    EXPECT_EQ(multi.getServers(), (std::vector<IDatapointServer*>{&engine, &boom}));
    multi.remove(&anyE);
    EXPECT_EQ(multi.getServers(), (std::vector<IDatapointServer*>{&engine, &boom}));
    multi.removeServer(&engine);
    multi.addServer(&engine);
    EXPECT_EQ(multi.getServers(), (std::vector<IDatapointServer*>{&boom, &engine}));
    EXPECT_THROW(multi.addServer(nullptr), zeb::assert::AssertNotNullFailure);
}

TEST(MultiDatapointServerInstance, IsOneProcessWideServer) {
    MultiDatapointServer& first = MultiDatapointServer::instance();
    EXPECT_EQ(&first, &MultiDatapointServer::instance());
    std::vector<std::string> journal;
    FakeServer server{"s", "S", journal};
    first.addServer(&server);
    EXPECT_EQ(MultiDatapointServer::instance().getLong(DatapointConfig("Speed")),
              server.getLong(DatapointConfig("Speed")));
    first.removeServer(&server);
    EXPECT_FALSE(MultiDatapointServer::instance().supports(DatapointConfig("Speed")));
}

} // namespace
