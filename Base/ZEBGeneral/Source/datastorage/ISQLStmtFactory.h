#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

namespace zeb::datastorage {

class ISQL;
class ISQLStmt;

// Makes statements (not yet prepared) over a connection.
class ISQLStmtFactory {
public:
    virtual ~ISQLStmtFactory() = default;
    virtual boost::shared_ptr<ISQLStmt> create(ISQL* sql, const std::string& text) = 0;
};

} // namespace zeb::datastorage
