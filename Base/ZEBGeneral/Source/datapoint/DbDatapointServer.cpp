#include "Base/ZEBGeneral/Source/datapoint/DbDatapointServer.h"

#include <atomic>

#include "Base/ZEBBasic/Source/BaseException.h"
#include "Base/ZEBGeneral/Source/datapoint/DatapointException.h"
#include "Base/ZEBGeneral/Source/mail/IMailService.h"
#include "Base/ZEBGeneral/Source/mail/MailEvent.h"

namespace zeb::datapoint {

namespace {
std::atomic<DbOrderDecoder> s_decoder{nullptr};
}

void DbDatapointServer::setOrderDecoder(DbOrderDecoder decoder) {
    s_decoder.store(decoder);
}

DbOrderDecoder DbDatapointServer::getOrderDecoder() {
    return s_decoder.load();
}

DbDatapointServer::DbDatapointServer(const IZEBDataBase& db, const ProcessIdent& owner,
                                     zeb::mail::IMailService* mailService)
    : m_db(db), m_owner(owner), m_mailService(mailService), m_longs(db, owner), m_floats(db, owner),
      m_bools(db, owner), m_strings(db, owner), m_wideStrings(db, owner), m_words(db, owner),
      m_dwords(db, owner), m_doubles(db, owner), m_longVectors(db), m_floatVectors(db), m_boolVectors(db),
      m_wordVectors(db), m_dwordVectors(db), m_doubleVectors(db) {
    if (m_mailService != nullptr) {
        m_mailService->addMailHandler(this);
    }
}

DbDatapointServer::~DbDatapointServer() {
    if (m_mailService != nullptr) {
        m_mailService->removeMailHandler(this);
    }
}

bool DbDatapointServer::supportsGroup(const GroupConfig&) const {
    return false;
}

bool DbDatapointServer::supports(const DatapointConfig& config) const {
    return dynamic_cast<const DbDatapointConfig*>(&config) != nullptr ||
           dynamic_cast<const DbVectorDatapointConfig*>(&config) != nullptr;
}

const DbDatapointConfig& DbDatapointServer::checked(const DatapointConfig& config) const {
    const auto* dbConfig = dynamic_cast<const DbDatapointConfig*>(&config);
    if (dbConfig == nullptr) {
        ZEB_THROW(NotSupportedConfigException, config);
    }
    return *dbConfig;
}

const DbVectorDatapointConfig& DbDatapointServer::checkedVector(const VectorDatapointConfig& config) const {
    const auto* dbConfig = dynamic_cast<const DbVectorDatapointConfig*>(&config);
    if (dbConfig == nullptr) {
        ZEB_THROW(NotSupportedConfigException, config);
    }
    return *dbConfig;
}

LongDatapoint* DbDatapointServer::getLong(const DatapointConfig& config) {
    return m_longs.get(checked(config));
}
FloatDatapoint* DbDatapointServer::getFloat(const DatapointConfig& config) {
    return m_floats.get(checked(config));
}
BoolDatapoint* DbDatapointServer::getBool(const DatapointConfig& config) {
    return m_bools.get(checked(config));
}
StringDatapoint* DbDatapointServer::getString(const DatapointConfig& config) {
    return m_strings.get(checked(config));
}
StringUCDatapoint* DbDatapointServer::getStringUC(const DatapointConfig& config) {
    return m_wideStrings.get(checked(config));
}
WordDatapoint* DbDatapointServer::getWord(const DatapointConfig& config) {
    return m_words.get(checked(config));
}
DWordDatapoint* DbDatapointServer::getDWord(const DatapointConfig& config) {
    return m_dwords.get(checked(config));
}
DoubleDatapoint* DbDatapointServer::getDouble(const DatapointConfig& config) {
    return m_doubles.get(checked(config));
}

LongVectorDatapoint* DbDatapointServer::getLongVector(const VectorDatapointConfig& config) {
    return m_longVectors.get(checkedVector(config));
}
FloatVectorDatapoint* DbDatapointServer::getFloatVector(const VectorDatapointConfig& config) {
    return m_floatVectors.get(checkedVector(config));
}
BoolVectorDatapoint* DbDatapointServer::getBoolVector(const VectorDatapointConfig& config) {
    return m_boolVectors.get(checkedVector(config));
}
WordVectorDatapoint* DbDatapointServer::getWordVector(const VectorDatapointConfig& config) {
    return m_wordVectors.get(checkedVector(config));
}
DWordVectorDatapoint* DbDatapointServer::getDWordVector(const VectorDatapointConfig& config) {
    return m_dwordVectors.get(checkedVector(config));
}
DoubleVectorDatapoint* DbDatapointServer::getDoubleVector(const VectorDatapointConfig& config) {
    return m_doubleVectors.get(checkedVector(config));
}

IGroup* DbDatapointServer::getGroup(const GroupConfig& config) {
    ZEB_THROW(NotSupportedConfigException, config);
}

namespace {
template <class Provider> void report(Provider& provider, const DbOrderNotice& notice) {
    if (auto* point = provider.find(notice.ident)) {
        point->valueReported(notice.value);
    }
}
} // namespace

void DbDatapointServer::handleOrder(const DbOrderNotice& notice) {
    switch (notice.type) {
    case DBT_LONG:
        report(m_longs, notice);
        break;
    case DBT_FLOAT:
        report(m_floats, notice);
        break;
    case DBT_BOOL:
        report(m_bools, notice);
        break;
    case DBT_STRING:
        report(m_strings, notice);
        break;
    case DBT_WSTRING:
        report(m_wideStrings, notice);
        break;
    case DBT_WORD:
        report(m_words, notice);
        break;
    case DBT_DWORD:
        report(m_dwords, notice);
        break;
    case DBT_DOUBLE:
        report(m_doubles, notice);
        break;
    default:
        break;
    }
}

bool DbDatapointServer::handleMail(zeb::mail::MailEvent& event) {
    DbOrderDecoder decoder = s_decoder.load();
    DbOrderNotice notice;
    if (decoder == nullptr || !decoder(event.mail(), notice)) {
        return false;
    }
    handleOrder(notice);
    return true;
}

} // namespace zeb::datapoint
