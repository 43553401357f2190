#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "Base/ZEBGeneral/Source/datastorage/ISQLStmt.h"
#include "Base/ZEBGeneral/Source/datastorage/SqlIdentifier.h"
#include "Base/ZEBGeneral/Source/datastorage/sqlite/DbFactory.h"
#include "Base/ZEBGeneral/Source/datastorage/sqlite/InMemoryDbFactory.h"
#include "Base/ZEBGeneral/Source/datastorage/sqlite/SQLite.h"
#include "Base/ZEBGeneral/Source/datastorage/sqlite/SQLiteStmt.h"
#include "Base/ZEBGeneral/Source/datastorage/sqlite/SQLiteStmtFactory.h"
#include "tests/support/AssertReportRecorder.h"
#include "tests/support/DataDiskOsShell.h"
#include "tests/support/TempFolder.h"

using namespace zeb::datastorage;
using namespace zeb::datastorage::sqlite;

namespace {

bool isDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

class SqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The library's temporary folder is set up once per process; with a test's own data
        // disk it would point into a folder removed after the test.
        zeb::test::DataDiskOsShell noDataDisk("");
        setUpSqliteTemporaryFolder(&noDataDisk);
    }

    // One statement run to its end; the last step's result.
    static int run(ISQL& sql, const std::string& text) {
        boost::shared_ptr<ISQLStmt> stmt = SQLiteStmtFactory::instance().create(&sql, text);
        int rc = stmt->prepare();
        if (rc != kSqlOk) {
            return rc;
        }
        while ((rc = stmt->step()) == kSqlRow) {
        }
        return rc;
    }

    zeb::test::AssertReportRecorder asserts;
};

} // namespace

TEST_F(SqliteTest, TheFileFactoryOpensDatabasesInItsFolderOnTheDataDisk) {
    zeb::test::TempFolder data("sqldata");
    zeb::test::DataDiskOsShell shell(data.path());
    DbFactory factory(&shell);
    std::unique_ptr<ISQL> sql(factory.openDatabase("x.db", false, 0, false));
    ASSERT_NE(nullptr, sql);
    EXPECT_TRUE(isDirectory(data.file("SQLITE-DATABASES")));
    EXPECT_EQ(kSqlOk, sql->execute("CREATE TABLE t(a INTEGER)"));
    EXPECT_TRUE(isFile(data.file("SQLITE-DATABASES/x.db")));

    // Every call is a new connection on the same file.
    std::unique_ptr<ISQL> second(factory.openDatabase("x.db", false, 3, true));
    EXPECT_EQ(kSqlDone, run(*second, "INSERT INTO t VALUES(5)"));
    EXPECT_EQ(1, second->lastInsertRowId());
    EXPECT_EQ(0, asserts.count());

    // Names that would leave the folder are refused.
    EXPECT_EQ(nullptr, factory.openDatabase("..\\escape.db", false, 0, false));
    EXPECT_EQ(nullptr, factory.openDatabase("/tmp/escape.db", false, 0, false));
    EXPECT_EQ(nullptr, factory.openDatabase("file:x.db?mode=memory", false, 0, false));
    EXPECT_EQ(3, asserts.count());
}

TEST_F(SqliteTest, WithoutADataDiskTheFileFactoryThrows) {
    zeb::test::DataDiskOsShell shell("");
    DbFactory factory(&shell);
    try {
        factory.openDatabase("x.db", false, 0, false);
        FAIL() << "no throw";
    } catch (const ooops& e) {
        EXPECT_STREQ("No data disk", e.what());
    }
}

TEST_F(SqliteTest, InMemoryDatabasesAreKeptByNameUpToTen) {
    InMemoryDbFactory factory;
    ISQL* first = factory.openDatabase("log", false, 0, false);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, factory.openDatabase("log", true, 3, true));
    ASSERT_EQ(kSqlOk, first->execute("CREATE TABLE t(a)"));
    for (int i = 1; i < InMemoryDbFactory::kNameLimit; ++i) {
        ASSERT_NE(nullptr, factory.openDatabase(("db" + std::to_string(i)).c_str(), false, 0, false));
    }
    EXPECT_EQ(0, asserts.count());
    ISQL* eleventh = factory.openDatabase("eleventh", false, 0, false);
    ASSERT_NE(nullptr, eleventh);
    EXPECT_TRUE(asserts.contains("In-memory db limit reached"));
    EXPECT_EQ(kSqlOk, eleventh->execute("CREATE TABLE u(a)")) << "the connection works";
    ISQL* again = factory.openDatabase("eleventh", false, 0, false);
    EXPECT_NE(eleventh, again) << "but it was not remembered";
    delete eleventh;
    delete again;
}

TEST_F(SqliteTest, ValuesTravelAsBoundParametersAndNullsAsAbsentOptionals) {
    SQLite sql(":memory:", false, 0, false);
    ASSERT_EQ(kSqlOk, sql.execute("CREATE TABLE t(i INTEGER, b BLOB, s TEXT, d REAL, big INTEGER)"));
    {
        boost::shared_ptr<ISQLStmt> insert =
            SQLiteStmtFactory::instance().create(&sql, "INSERT INTO t VALUES(?, ?, ?, ?, ?)");
        ASSERT_EQ(kSqlOk, insert->prepare());
        // Text that would end the statement if it were spliced in is plain data here.
        const std::string hostile = "x'); DROP TABLE t; --";
        EXPECT_EQ(0, insert->bind(1, std::optional<std::int32_t>()));
        EXPECT_EQ(0, insert->bind(2, std::vector<unsigned char>()));
        EXPECT_EQ(0, insert->bind(3, hostile));
        EXPECT_EQ(0, insert->bind(4, 2.5));
        EXPECT_EQ(0, insert->bind(5, std::int64_t{1} << 40));
        ASSERT_EQ(kSqlDone, insert->step());
    }
    boost::shared_ptr<ISQLStmt> select =
        SQLiteStmtFactory::instance().create(&sql, "SELECT i, b, typeof(b), length(b), s, d, big FROM t");
    ASSERT_EQ(kSqlOk, select->prepare());
    ASSERT_EQ(kSqlRow, select->step());
    std::optional<std::int32_t> maybe = 7;
    select->get(0, maybe);
    EXPECT_FALSE(maybe.has_value());
    std::int32_t plain = 7;
    select->get(0, plain);
    EXPECT_EQ(0, plain);
    std::string blobType;
    select->get(2, blobType);
    EXPECT_EQ("blob", blobType) << "an empty vector binds a blob, not NULL";
    std::int32_t length = -1;
    select->get(3, length);
    EXPECT_EQ(0, length);
    std::string text;
    select->get(4, text);
    EXPECT_EQ("x'); DROP TABLE t; --", text);
    double d = 0;
    select->get(5, d);
    EXPECT_EQ(2.5, d);
    std::int64_t big = 0;
    select->get(6, big);
    EXPECT_EQ(std::int64_t{1} << 40, big);
    EXPECT_EQ(0, select->columnIndex("i"));
    EXPECT_EQ(4, select->columnIndex("s"));
    EXPECT_EQ(-1, select->columnIndex("bi")) << "a prefix of a column name";
    EXPECT_EQ(-1, select->columnIndex("typeof"));
    EXPECT_EQ(kSqlDone, select->step());
}

TEST_F(SqliteTest, StatementResultsOtherThanTheKnownOnesBecomeMinusOne) {
    SQLite sql(":memory:", false, 1, false);
    ASSERT_EQ(kSqlOk, sql.execute("CREATE TABLE t(a INTEGER PRIMARY KEY)"));
    boost::shared_ptr<ISQLStmt> bad = SQLiteStmtFactory::instance().create(&sql, "SELEKT 1");
    EXPECT_EQ(-1, bad->prepare());
    boost::shared_ptr<ISQLStmt> insert =
        SQLiteStmtFactory::instance().create(&sql, "INSERT INTO t VALUES(1)");
    ASSERT_EQ(kSqlOk, insert->prepare());
    EXPECT_EQ(kSqlDone, insert->step());
    insert->reset();
    EXPECT_EQ(-1, insert->step()) << "a constraint failure";
    EXPECT_FALSE(sql.lastErrorMessage().empty());
}

TEST_F(SqliteTest, TransactionsReportFailuresWithTheirTexts) {
    SQLite sql(":memory:", false, 0, false);
    EXPECT_TRUE(sql.beginTransaction());
    EXPECT_TRUE(sql.rollbackTransaction());
    EXPECT_FALSE(sql.rollbackTransaction());
    EXPECT_EQ(0, asserts.count()) << "a failed rollback is not reported";
    EXPECT_FALSE(sql.commitTransaction());
    EXPECT_TRUE(asserts.contains("Commit transaction failed: '1' : "));
    EXPECT_TRUE(sql.beginTransaction());
    EXPECT_FALSE(sql.beginTransaction());
    EXPECT_TRUE(asserts.contains("Begin transaction failed: '1' : "));
}

TEST_F(SqliteTest, ADamagedFileIsReportedAndRecreatedKeepingTheOldOneAsBackup) {
    zeb::test::TempFolder data("sqlcorrupt");
    zeb::test::DataDiskOsShell shell(data.path());
    DbFactory factory(&shell);
    const std::string file = data.file("SQLITE-DATABASES/events.db");
    {
        std::unique_ptr<ISQL> sql(factory.openDatabase("events.db", false, 0, false));
        ASSERT_EQ(kSqlOk, sql->execute("CREATE TABLE e(a); INSERT INTO e VALUES(1);"));
    }
    // The file's header is overwritten with rubbish.
    {
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        const std::string rubbish(100, '\x5A');
        out.write(rubbish.data(), static_cast<std::streamsize>(rubbish.size()));
    }
    // A previous backup is replaced.
    std::ofstream(file + ".backup") << "old backup";

    std::unique_ptr<ISQL> sql(factory.openDatabase("events.db", false, 0, false));
    ASSERT_NE(nullptr, sql);
    boost::shared_ptr<ISQLStmt> select = SQLiteStmtFactory::instance().create(sql.get(), "SELECT a FROM e");
    int rc = select->prepare();
    if (rc == kSqlOk) {
        rc = select->step();
    }
    ASSERT_EQ(kSqlCorrupt, rc) << "the damage is reported so that the caller can recreate";
    select.reset();

    sql->recreate(true);
    EXPECT_TRUE(isFile(file + ".backup"));
    std::ifstream backup(file + ".backup", std::ios::binary);
    std::string head(100, '\0');
    backup.read(head.data(), 100);
    EXPECT_EQ(std::string(100, '\x5A'), head) << "the damaged file is kept as the backup";
    EXPECT_EQ(kSqlOk, sql->execute("CREATE TABLE e(a)")) << "an empty database in its place";
    EXPECT_EQ(kSqlDone, run(*sql, "INSERT INTO e VALUES(2)"));
    EXPECT_EQ(0, asserts.count());
}

TEST_F(SqliteTest, RecreateInMemoryTouchesNoFileAndWithoutBackupDeletesTheFile) {
    SQLite memory(":memory:", false, 0, false);
    ASSERT_EQ(kSqlOk, memory.execute("CREATE TABLE t(a)"));
    memory.recreate(true);
    EXPECT_EQ(kSqlOk, memory.execute("CREATE TABLE t(a)")) << "a fresh in-memory database";
    EXPECT_FALSE(isFile(":memory:.backup"));

    zeb::test::TempFolder data("sqlrecreate");
    const std::string path = data.file("plain.db");
    SQLite sql(path.c_str(), true, 0, true);
    ASSERT_EQ(kSqlOk, sql.execute("CREATE TABLE t(a); INSERT INTO t VALUES(1);"));
    sql.recreate(false);
    EXPECT_FALSE(isFile(path + ".backup"));
    EXPECT_EQ(kSqlOk, sql.execute("CREATE TABLE t(a)"));
    EXPECT_EQ(0, asserts.count());
}

TEST(SqlIdentifierTest, OnlyPlainNamesMayBeSplicedIntoStatements) {
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"EventLog", true},
        {"_t1", true},
        {"a_b_C9", true},
        {"", false},
        {"1table", false},
        {"t; DROP", false},
        {"t\"x", false},
        {"t'x", false},
        {"t-x", false},
        {"t.x", false},
        {"t x", false},
        {"a234567890123456789012345678901234567890123456789012345678901234", true},
        {"a2345678901234567890123456789012345678901234567890123456789012345", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.safe, isSafeSqlIdentifier(c.name)) << c.name;
    }
}

TEST(SqliteTemporaryFolderTest, TheDataDiskHoldsAFreshTemporaryFolder) {
    // In a child process: the library's temporary folder is set once per process.
    zeb::test::TempFolder data("sqltemp");
    const std::string folder = data.file("SQLITE-TEMPORARY");
    ASSERT_EQ(0, mkdir(folder.c_str(), 0777));
    std::ofstream(folder + "/stale.tmp") << "left from the last run";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        zeb::test::DataDiskOsShell shell(data.path());
        resetSqliteTemporaryFolderForTest();
        setUpSqliteTemporaryFolder(&shell);
        const bool ok = sqlite3_temp_directory != nullptr && folder == sqlite3_temp_directory;
        _exit(ok ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the library uses the folder on the data disk";
    EXPECT_TRUE(isDirectory(folder));
    EXPECT_FALSE(isFile(folder + "/stale.tmp")) << "the folder is emptied at set-up";
}
