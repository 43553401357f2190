#include "Base/ZEBGeneral/Source/DbLinearScaling.h"

#include <atomic>

#include "Base/ZEBBasic/Source/Singleton.h"
#include "Base/ZEBGeneral/Source/DataBaseTable.h"
#include "Base/ZEBGeneral/Source/IZEBDataBase.h"

DbLinearScaling::DbLinearScaling(ZEBDataBase* database, const DataBaseTable* table)
    : m_database(database), m_table(table) {}

void DbLinearScaling::bind(const DataBaseIdent& ident) {
    m_ident = ident;
    m_bound = ident.itemId() != -1;
}

void DbLinearScaling::setRange(double from, double to, double offset) {
    const DataBaseTable& table = m_table != nullptr ? *m_table : DataBaseTable::instance();
    const DataBaseTableItem* row = m_bound ? table.findRow(m_ident.itemId()) : nullptr;
    if (row == nullptr) {
        m_gain = 1;
        m_base = 0;
        m_offset = 0;
        m_emptyRange = false;
        return;
    }
    m_offset = offset;
    m_base = row->minValue;
    // An empty input range has no gain: writing would divide by zero, so it writes nothing.
    m_emptyRange = to == from;
    m_gain = m_emptyRange ? 0 : (row->maxValue - row->minValue) / (to - from);
}

void DbLinearScaling::setValue(double position) {
    if (!m_bound || m_emptyRange) {
        return;
    }
    IZEBDataBase(m_database, m_table).setNumber(m_ident, (position + m_offset) * m_gain + m_base);
}

namespace {
std::atomic<GlobalDbLinearScalingFactory*> s_factory{nullptr};
class Factory : public GlobalDbLinearScalingFactory {};
} // namespace

GlobalDbLinearScalingFactory& GlobalDbLinearScalingFactory::instance() {
    return createOnce(s_factory, [] { return new Factory(); });
}

IDbLinearScaling* GlobalDbLinearScalingFactory::create() {
    return new DbLinearScaling();
}
