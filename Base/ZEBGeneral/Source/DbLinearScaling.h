#pragma once

#include <cstdint>

#include "Base/ZEBBasic/Source/DataBaseIdent.h"

class DataBaseTable;
class ZEBDataBase;

// Maps a position in an input range onto a database item's range and writes it: progress
// bars and scaled inputs drive items through it.
class IDbLinearScaling {
public:
    virtual ~IDbLinearScaling() = default;
    // Aims at an item (id -1: at nothing).
    virtual void bind(const DataBaseIdent& ident) = 0;
    // Writes (position + offset) x gain + base, converted to the item's type.
    virtual void setValue(double position) = 0;
    // The input range from..to and an offset; the output range is the item's minimum..maximum.
    virtual void setRange(double from, double to, double offset) = 0;
};

class DbLinearScaling : public IDbLinearScaling {
public:
    // database/table: none for the installed database and the process-wide table.
    explicit DbLinearScaling(ZEBDataBase* database = nullptr, const DataBaseTable* table = nullptr);

    void bind(const DataBaseIdent& ident) override;
    // Nothing is written while no item is bound or while the input range is empty.
    void setValue(double position) override;
    void setRange(double from, double to, double offset) override;

    double gain() const { return m_gain; }
    double base() const { return m_base; }

private:
    ZEBDataBase* m_database;
    const DataBaseTable* m_table;
    DataBaseIdent m_ident;
    bool m_bound = false;
    bool m_emptyRange = false;
    double m_gain = 1;
    double m_base = 0;
    double m_offset = 0;
};

// Ignores every call.
class DummyDbLinearScaling : public IDbLinearScaling {
public:
    void bind(const DataBaseIdent&) override {}
    void setValue(double) override {}
    void setRange(double, double, double) override {}
};

// The process-wide factory of scalings handed to every disk.
class GlobalDbLinearScalingFactory {
public:
    static GlobalDbLinearScalingFactory& instance();
    // A new scaling on the installed database (owned by the caller).
    virtual IDbLinearScaling* create();
    // A scaling that ignores every call (shared, not to be deleted).
    IDbLinearScaling& dummy() { return m_dummy; }
    virtual ~GlobalDbLinearScalingFactory() = default;

protected:
    GlobalDbLinearScalingFactory() = default;

private:
    DummyDbLinearScaling m_dummy;
};
