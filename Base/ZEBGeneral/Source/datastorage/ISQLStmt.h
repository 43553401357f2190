#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zeb::datastorage {

// One prepared statement of a connection. Bind indices count from 1, columns from 0; an
// absent optional is SQL NULL in both directions. Every bind returns the library's code.
class ISQLStmt {
public:
    // 0, 11 (damaged database) or -1.
    virtual int prepare() = 0;
    virtual int reset() = 0;
    // 0, 11, 100 (row), 101 (done) or -1.
    virtual int step() = 0;
    virtual int bind(int index, std::optional<unsigned char> value) = 0;
    virtual int bind(int index, unsigned char value) = 0;
    virtual int bind(int index, std::optional<bool> value) = 0;
    virtual int bind(int index, bool value) = 0;
    virtual int bind(int index, const std::optional<std::vector<unsigned char>>& value) = 0;
    virtual int bind(int index, const std::vector<unsigned char>& value) = 0;
    virtual int bind(int index, const std::optional<std::string>& value) = 0;
    virtual int bind(int index, const std::string& value) = 0;
    virtual int bind(int index, std::optional<std::int64_t> value) = 0;
    virtual int bind(int index, std::int64_t value) = 0;
    virtual int bind(int index, std::optional<std::int32_t> value) = 0;
    virtual int bind(int index, std::int32_t value) = 0;
    virtual int bind(int index, double value) = 0;
    // The first result column named exactly `name`, else -1.
    virtual int columnIndex(const std::string& name) = 0;
    virtual void get(int column, std::optional<unsigned char>& out) = 0;
    virtual void get(int column, unsigned char& out) = 0;
    virtual void get(int column, std::optional<bool>& out) = 0;
    virtual void get(int column, bool& out) = 0;
    virtual void get(int column, std::optional<std::vector<unsigned char>>& out) = 0;
    virtual void get(int column, std::vector<unsigned char>& out) = 0;
    virtual void get(int column, std::optional<std::int64_t>& out) = 0;
    virtual void get(int column, std::optional<std::string>& out) = 0;
    virtual void get(int column, std::string& out) = 0;
    virtual void get(int column, double& out) = 0;
    virtual void get(int column, std::int64_t& out) = 0;
    virtual void get(int column, std::optional<std::int32_t>& out) = 0;
    virtual void get(int column, std::int32_t& out) = 0;
    virtual ~ISQLStmt() = default;
};

} // namespace zeb::datastorage
