#pragma once

#include "Base/ZEBBasic/Source/ZEBString.h"
#include "Base/ZEBBasic/Source/time/ZEBTimeProvider.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"

class DualFileHandler;
class StorageMail;

// Turns logged mails into text for a dual-file log. Subclasses decode their own mail kinds
// and leave the rest to this one.
class IMailDataExtract {
public:
    virtual ~IMailDataExtract() = default;

    // Replaces the text with a description of the mail's data: a string mail as "\t<text>",
    // any other as "\t MessageId = <id>, Not implemented".
    virtual void extract(ZEBMail& mail, ZEBString& text);

    // Writes one entry: an empty line, "<hh:mm:ss> <tick>", "\tSender<pid> <instance> <unit>",
    // "\tReciever<pid> <instance> <unit>", then the extracted description. Leaves the file open.
    void logMail(const StorageMail& stored, DualFileHandler& file);

private:
    ZEBTimeProvider m_timeProvider;
    ZEBString m_line;
    ZEBMail m_mail;
};
