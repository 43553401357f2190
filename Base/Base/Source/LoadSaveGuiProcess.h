#pragma once

#include <cstdint>
#include <deque>

#include "Base/Base/Source/CanFtpAccess.h"
#include "Base/ZEBBasic/Source/ProcessIdent.h"
#include "Base/ZEBGeneral/Source/LoadSaveMail.h"
#include "Base/ZEBGeneral/Source/Message.h"
#include "Base/ZEBGeneral/Source/ZEBFileInfo.h"
#include "Base/ZEBGeneral/Source/ZEBMail.h"
#include "Base/ZEBGeneral/Source/ZEBProcess.h"

class IDbItemAccess;

// Brackets a batch of load/save transfers. Body: one 32-bit command (1 start, 2 end).
class LoadSaveControlMail : public Message {
public:
    static constexpr std::int32_t kMessageId = -122;
    static constexpr std::int32_t kBatchStart = 1;
    static constexpr std::int32_t kBatchEnd = 2;
    LoadSaveControlMail() : Message(kMessageId) {}
    explicit LoadSaveControlMail(std::int32_t command) : Message(kMessageId), command(command) {}
    void pack(ZEBMail& mail) override { mail.writeInt32(command); }
    void unpack(ZEBMail& mail) override { command = mail.readInt32(); }

    std::int32_t command = 0;
};

// One entry of the node's load/save map: what a command button or a file box transfers.
struct LoadSaveMapEntry {
    std::int32_t operation = 0; // 0..5
    std::int32_t targetNode = -1;
    ProcessIdent server;           // the load/save server process
    std::int32_t unitItemId = -1;  // item that selects a unit; -1 none
    std::int32_t valueItemId = -1; // item that holds a value; -1 none
};

// The node's load/save map: lookups by command-button id and by file-box id.
class ILoadSaveProcessMap {
public:
    virtual ~ILoadSaveProcessMap() = default;
    virtual bool findButton(std::int32_t buttonId, LoadSaveMapEntry& entry) = 0;
    virtual bool findFileBox(std::int32_t fileBoxId, LoadSaveMapEntry& entry) = 0;
};

// Carries out the parameter-file and log-file transfers that the operator starts on the
// display and reports progress and outcome in local status items and pop-ups.
//
// Status items: -100005 / -100006 (status / done of the mail-based transfer), -100015 /
// -100014 (status / done of the CAN file transfer), -100027 (one batch step done).
// Statuses: -36 running, -32 success, -33 failed, -40 file cannot be opened, -37 result 3.
class LoadSaveGuiProcess : public ZEBProcess {
public:
    static constexpr std::int32_t kBaseProcessNumber = -1016;
    static constexpr std::int32_t kPriority = 28;
    static constexpr std::int32_t kStackSize = 16384;
    static constexpr std::int32_t kMailboxLength = 100;
    static constexpr std::int32_t kZevProcessId = -46;
    static constexpr std::int32_t kZevUnit = 7;

    static constexpr std::int32_t kLocalStatus = -100005;
    static constexpr std::int32_t kLocalDone = -100006;
    static constexpr std::int32_t kCanDone = -100014;
    static constexpr std::int32_t kCanStatus = -100015;
    static constexpr std::int32_t kBatchStepDone = -100027;
    static constexpr std::int32_t kRunning = -36;
    static constexpr std::int32_t kSuccess = -32;
    static constexpr std::int32_t kFailed = -33;

    // Collaborators are not owned; a null proxy means the node's CAN file-transfer client
    // proxy, a null database the installed one.
    explicit LoadSaveGuiProcess(ILoadSaveProcessMap& map, ICanFtpClientProxy* ftp = nullptr,
                                IDbItemAccess* database = nullptr);

    // Writes -32 into -100015, then handles mails for ever (deferred ones first).
    void run() override;
    void handleMail(ZEBMail& mail);

    // The status code of a transfer result: 0 -> -32, 1 and 7 -> -33, 2 -> -40, 3 -> -37;
    // any other result -> -33, so that the status never stays "running" after the end.
    static std::int32_t statusOf(std::int32_t result);
    // A load/save server's reply result as a transfer result: 0 -> 0, 5 -> 2, 6 -> 3, else 1.
    static std::int32_t mapReply(std::int32_t reply);

    static bool popupsEnabled();
    static void setPopupsEnabled(bool on);

private:
    void onButton(const ZEBMail& mail);
    void onFileBox(const ZEBMail& mail);
    void onControl(const ZEBMail& mail);

    LoadSaveMail::Requester resolve(const LoadSaveMapEntry& entry);
    void openCanStatus();
    void closeCanStep(std::int32_t result);
    void report(std::int32_t statusItem, std::int32_t doneItem, std::int32_t result);
    // Sends the request and waits for the reply, keeping every other mail for later.
    std::int32_t requestServer(const LoadSaveMail::Requester& descriptor, std::int32_t operation,
                               std::int32_t requestId, const ZEBFileInfo& file);
    void forward(const ZEBMail& mail, std::int32_t buttonId, const LoadSaveMapEntry& entry,
                 bool checkZevAlive);
    void remember(std::int32_t result);

    void setLong(std::int32_t item, std::int32_t value);
    void setBool(std::int32_t item, bool value);
    IDbItemAccess* database() const;
    ICanFtpClientProxy& ftp() const;

    std::int32_t m_batchResult = 0;
    bool m_batchActive = false;
    std::deque<ZEBMail> m_deferred;
    ILoadSaveProcessMap& m_map;
    ICanFtpClientProxy* m_ftp;
    IDbItemAccess* m_database;
};
