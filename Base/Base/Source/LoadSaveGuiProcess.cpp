#include "Base/Base/Source/LoadSaveGuiProcess.h"

#include <atomic>

#include "Base/Base/Source/BaseMails.h"
#include "Base/Base/Source/DbItemAccess.h"
#include "Base/Base/Source/ModuleInfo.h"
#include "Base/Base/Source/SystemConfiguration.h"
#include "Base/ZEBBasic/Source/AssertHandler.h"
#include "Base/ZEBGeneral/Source/ProcessMap.h"

namespace {
std::atomic<bool> g_popups{true};

// The bool item that tells whether the ZEV wants a copy of the button.
std::int32_t forwardFlagItem(std::int32_t buttonId) {
    switch (buttonId) {
    case -43:
        return -211; // DBI_LS_EXCEPTION_STACK_TRACE_D
    case -27:
        return -210; // DBI_LS_MBOX_INFO_D
    case -25:
        return -202; // DBI_LS_QUALITY_D
    case -23:
        return -174; // DBI_LS_STAT_D
    case -22:
        return -178; // DBI_LS_EVENT_D
    case -16:
        return -182; // DBI_LS_PARAM_D
    case -15:
        return -198; // DBI_LS_CAN_D
    case -14:
        return -194; // DBI_LS_DEVELOP_D
    case -13:
        return -190; // DBI_LS_AUTO_D
    case -12:
        return -186; // DBI_LS_ASSERT_D
    default:
        return 0;
    }
}

DataBaseIdent own(std::int32_t item) {
    return DataBaseIdent(item, DataBaseIdent::kOwnUnit, 0);
}

bool isAlive(std::int32_t unit) {
    return SystemConfiguration::instance().isHwUnitAlive(unit);
}

void popup(std::int32_t kind) {
    if (!LoadSaveGuiProcess::popupsEnabled()) {
        return;
    }
    switch (kind) {
    case -7:
        sendPopupKind7();
        break;
    case -6:
        sendPopupKind6();
        break;
    default:
        sendPopupKind18();
        break;
    }
}
} // namespace

bool LoadSaveGuiProcess::popupsEnabled() {
    return g_popups.load();
}

void LoadSaveGuiProcess::setPopupsEnabled(bool on) {
    g_popups.store(on);
}

LoadSaveGuiProcess::LoadSaveGuiProcess(ILoadSaveProcessMap& map, ICanFtpClientProxy* ftp,
                                       IDbItemAccess* database)
    : ZEBProcess(ProcessMap::instance()->processIdOf(kBaseProcessNumber), kPriority, kStackSize,
                 kMailboxLength, "LoadSaveGuiProcess"),
      m_map(map), m_ftp(ftp), m_database(database) {
    if (m_ftp == nullptr) {
        CanFtpAccess::proxy();
    }
    if (ownModuleKind() == 6) {
        // The ZEV has no display of its own.
        setPopupsEnabled(false);
    }
}

ICanFtpClientProxy& LoadSaveGuiProcess::ftp() const {
    return m_ftp != nullptr ? *m_ftp : CanFtpAccess::proxy();
}

IDbItemAccess* LoadSaveGuiProcess::database() const {
    return m_database != nullptr ? m_database : installedDbItemAccess();
}

void LoadSaveGuiProcess::setLong(std::int32_t item, std::int32_t value) {
    if (IDbItemAccess* db = database(); db != nullptr) {
        db->setLong(own(item), value);
    }
}

void LoadSaveGuiProcess::setBool(std::int32_t item, bool value) {
    if (IDbItemAccess* db = database(); db != nullptr) {
        db->setBool(own(item), value);
    }
}

std::int32_t LoadSaveGuiProcess::statusOf(std::int32_t result) {
    switch (result) {
    case 0:
        return kSuccess;
    case 2:
        return -40;
    case 3:
        return -37;
    default:
        return kFailed;
    }
}

std::int32_t LoadSaveGuiProcess::mapReply(std::int32_t reply) {
    switch (reply) {
    case 0:
        return 0;
    case 5:
        return 2;
    case 6:
        return 3;
    default:
        return 1;
    }
}

void LoadSaveGuiProcess::run() {
    setLong(kCanStatus, kSuccess);
    ZEBMail mail;
    for (;;) {
        if (!m_deferred.empty()) {
            mail = m_deferred.front();
            m_deferred.pop_front();
        } else {
            waitMail(mail);
        }
        handleMail(mail);
    }
}

void LoadSaveGuiProcess::handleMail(ZEBMail& mail) {
    switch (mail.getMsgId()) {
    case CmdButtonMail::kMessageId:
        onButton(mail);
        break;
    case FileBoxMail::kMessageId:
        onFileBox(mail);
        break;
    case LoadSaveControlMail::kMessageId:
        onControl(mail);
        break;
    default:
        ZEB_ASSERT_VALUE(mail.getMsgId());
        break;
    }
}

LoadSaveMail::Requester LoadSaveGuiProcess::resolve(const LoadSaveMapEntry& entry) {
    LoadSaveMail::Requester descriptor;
    descriptor.process = entry.server;
    descriptor.first = -1;
    descriptor.second = 0;
    IDbItemAccess* db = database();
    if (entry.unitItemId != -1 && db != nullptr) {
        std::int32_t unit = -1;
        if (db->getLong(own(entry.unitItemId), unit) && isAlive(unit)) {
            descriptor.first = unit;
        }
    }
    if (entry.valueItemId != -1 && db != nullptr) {
        std::int32_t value = 0;
        if (db->getLong(own(entry.valueItemId), value)) {
            descriptor.second = value;
        }
    }
    return descriptor;
}

void LoadSaveGuiProcess::report(std::int32_t statusItem, std::int32_t doneItem, std::int32_t result) {
    setLong(statusItem, statusOf(result));
    setBool(doneItem, true);
}

void LoadSaveGuiProcess::openCanStatus() {
    if (m_batchActive) {
        setBool(kBatchStepDone, false);
    } else {
        setLong(kCanStatus, kRunning);
        setBool(kCanDone, false);
        popup(-6);
    }
}

void LoadSaveGuiProcess::remember(std::int32_t result) {
    // The first failure of a batch is its result: a later success must not hide it.
    if (m_batchResult == 0) {
        m_batchResult = result;
    }
}

void LoadSaveGuiProcess::closeCanStep(std::int32_t result) {
    if (m_batchActive) {
        setBool(kBatchStepDone, true);
        remember(result);
    } else {
        report(kCanStatus, kCanDone, result);
    }
}

std::int32_t LoadSaveGuiProcess::requestServer(const LoadSaveMail::Requester& descriptor,
                                               std::int32_t operation, std::int32_t requestId,
                                               const ZEBFileInfo& file) {
    LoadSaveMail request;
    request.setRequest(operation, requestId, descriptor, file);
    sendMail(descriptor.process, request);
    ZEBMail mail;
    for (;;) {
        waitMail(mail);
        if (mail.getMsgId() == LoadSaveReplyMail::kMessageId) {
            LoadSaveReplyMail reply;
            reply.fromMail(mail);
            return reply.result;
        }
        m_deferred.push_back(mail);
    }
}

void LoadSaveGuiProcess::forward(const ZEBMail& mail, std::int32_t buttonId, const LoadSaveMapEntry& entry,
                                 bool checkZevAlive) {
    const std::int32_t flagItem = forwardFlagItem(buttonId);
    if (flagItem == 0 || entry.targetNode == kZevUnit || processIdent().processId() == kZevProcessId) {
        return;
    }
    if (!SystemConfiguration::instance().isCciConfigured() || (checkZevAlive && !isAlive(kZevUnit))) {
        return;
    }
    bool flag = false;
    IDbItemAccess* db = database();
    if (db == nullptr || !db->getBool(own(flagItem), flag) || !flag) {
        return;
    }
    CmdButtonMail copy;
    ZEBMail image = mail;
    copy.fromMail(image);
    sendMail(ProcessIdent(kZevProcessId, 0, kZevUnit), copy);
}

void LoadSaveGuiProcess::onButton(const ZEBMail& mail) {
    ZEBMail image = mail;
    CmdButtonMail button;
    button.fromMail(image);
    LoadSaveMapEntry entry;
    if (!m_map.findButton(button.buttonId, entry)) {
        return;
    }
    const LoadSaveMail::Requester descriptor = resolve(entry);
    const ZEBFileInfo noFile;
    switch (entry.operation) {
    case 0:
        setLong(kLocalStatus, kRunning);
        setBool(kLocalDone, false);
        popup(-7);
        report(kLocalStatus, kLocalDone,
               ftp().loadSave(ICanFtpClientProxy::kLoadSaveLoad, entry.targetNode, descriptor,
                              button.buttonId, noFile));
        break;
    case 1: {
        openCanStatus();
        const std::int32_t result = isAlive(entry.targetNode)
                                        ? ftp().loadSave(ICanFtpClientProxy::kLoadSaveSave, entry.targetNode,
                                                         descriptor, button.buttonId, noFile)
                                        : 1;
        closeCanStep(result);
        forward(mail, button.buttonId, entry, true);
        break;
    }
    case 2:
        ftp().loadSave(ICanFtpClientProxy::kLoadSaveOnly, entry.targetNode, descriptor, button.buttonId,
                       noFile);
        break;
    case 4: {
        openCanStatus();
        const std::int32_t result = mapReply(requestServer(descriptor, 1, button.buttonId, ZEBFileInfo()));
        closeCanStep(result);
        forward(mail, button.buttonId, entry, false);
        break;
    }
    case 5:
        mapReply(requestServer(descriptor, 4, button.buttonId, ZEBFileInfo()));
        popup(-18);
        break;
    default:
        ZEB_ASSERT_VALUE(entry.operation);
        break;
    }
}

void LoadSaveGuiProcess::onFileBox(const ZEBMail& mail) {
    ZEBMail image = mail;
    FileBoxMail box;
    box.fromMail(image);
    LoadSaveMapEntry entry;
    if (!m_map.findFileBox(box.fileBoxId, entry)) {
        return;
    }
    const LoadSaveMail::Requester descriptor = resolve(entry);
    switch (entry.operation) {
    case 1:
        setLong(kCanStatus, kRunning);
        setBool(kCanDone, false);
        popup(-6);
        report(kCanStatus, kCanDone,
               ftp().loadSave(ICanFtpClientProxy::kLoadSaveSave, entry.targetNode, descriptor, box.fileBoxId,
                              box.file));
        break;
    case 2:
        ftp().loadSave(ICanFtpClientProxy::kLoadSaveOnly, entry.targetNode, descriptor, box.fileBoxId,
                       ZEBFileInfo());
        break;
    case 3:
        setLong(kLocalStatus, kRunning);
        setBool(kLocalDone, false);
        popup(-7);
        report(kLocalStatus, kLocalDone, mapReply(requestServer(descriptor, 0, box.fileBoxId, box.file)));
        break;
    case 0:
        // No transfer is defined for this request: mark nothing as running (nothing would
        // ever end it) and only tell the display that it need not wait.
        setBool(kLocalDone, true);
        break;
    default:
        ZEB_ASSERT_VALUE(entry.operation);
        break;
    }
}

void LoadSaveGuiProcess::onControl(const ZEBMail& mail) {
    ZEBMail image = mail;
    LoadSaveControlMail control;
    control.fromMail(image);
    if (control.command == LoadSaveControlMail::kBatchStart) {
        m_batchResult = 0;
        m_batchActive = true;
        setLong(kCanStatus, kRunning);
        setBool(kCanDone, false);
        popup(-6);
    } else if (control.command == LoadSaveControlMail::kBatchEnd) {
        m_batchActive = false;
        report(kCanStatus, kCanDone, m_batchResult);
    }
}
