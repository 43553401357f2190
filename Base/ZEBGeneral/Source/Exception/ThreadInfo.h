#pragma once

#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBBasic/Source/ZEBString.h"

namespace zeb::exception {

// The name and ident of a framework thread, for error reports.
class ThreadInfo {
public:
    ThreadInfo() = default;

    void setName(const ZEBString& name) { m_name = name; }
    void setIdent(const ProcessIdent& ident) { m_ident = ident; }
    const ZEBString& name() const { return m_name; }
    const ProcessIdent& ident() const { return m_ident; }

    // "PId=%d HwU=%d Inst=%d".
    ZEBString identText() const;

private:
    ZEBString m_name;
    ProcessIdent m_ident;
};

} // namespace zeb::exception
