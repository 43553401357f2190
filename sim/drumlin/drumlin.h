/*
 * drumlin: the simulated CAN bus of the PC build.
 *
 * A node loads libdrumlin.so with dlopen and looks the entry points up by name; this header
 * gives their calling form, the frame record, the result codes and a function-pointer type
 * for each entry point so that the binding and the library cannot drift apart.
 *
 * A net is named by the text given to DrumlinConnect ("MAIN/0", "BOOM/2", ...). Every process
 * of this machine and user that connects to the same name is on the same bus. There is no
 * daemon: the first process creates the net, later ones join, and a net left behind by a
 * crashed run is taken over (dead nodes' places are reclaimed, a half-made net is replaced).
 *
 * A frame sent by one attachment reaches every OTHER attachment of the net, in send order.
 * The sender never gets its own frame back, exactly like a CAN controller: a node that wants
 * its own receivers to see a frame loops it back itself.
 *
 * Calling sequence: DrumlinConnect -> DrumlinInit -> DrumlinSend ... -> DrumlinDisconnect.
 * All entry points are thread-safe. The receive call-back runs on a thread of the library,
 * one per initialised attachment; it may call DrumlinSend (and even DrumlinDisconnect of its
 * own attachment). A call-back that blocks holds up only its own attachment: once it falls
 * behind by more than DRUMLIN_RING_FRAMES frames it loses the oldest ones, and the loss is
 * counted (DrumlinGetStatistics) and reported once per gap through the error call-back.
 */
#ifndef DRUMLIN_H
#define DRUMLIN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DRUMLIN_API __attribute__((visibility("default")))
#else
#define DRUMLIN_API
#endif

/* File name under which the node loads the library (dlopen). */
#define DRUMLIN_LIBRARY_NAME "libdrumlin.so"

/* One CAN frame, 16 bytes, the same record the node's CAN device and mailbox carry. */
typedef struct DrumlinFrame {
    uint32_t id;     /* 11-bit standard or 29-bit extended identifier (at most 0x1FFFFFFF) */
    uint16_t length; /* 0 to 8 */
    uint8_t data[8]; /* the first `length` bytes are the payload */
    uint16_t unused; /* zero */
} DrumlinFrame;

/* Receive call-back: one frame sent by another attachment of the net, and the context given
 * to DrumlinInit. The frame is valid only during the call; bytes beyond length arrive as 0. */
typedef void (*DrumlinReceiveFn)(const DrumlinFrame* frame, void* context);

/* Error call-back: one of the DRUMLIN_ERROR_* codes below. Runs on the library's thread. */
typedef void (*DrumlinErrorFn)(int32_t error);

/* What DrumlinInit hands back (and DrumlinGetClientData returns): valid until disconnect. */
typedef struct DrumlinClientData {
    int32_t handle;      /* the attachment's handle */
    int32_t bitRateCode; /* the bit rate as passed to DrumlinInit */
    int32_t bitRateKbit; /* the bit rate it stands for, in kbit/s */
    int32_t a;           /* the two values passed to DrumlinInit, kept as they stand */
    int32_t b;
    void* receiveContext; /* the context passed to DrumlinInit */
    const char* netName;  /* the net name passed to DrumlinConnect */
} DrumlinClientData;

/* Counters of one attachment (DrumlinGetStatistics). */
typedef struct DrumlinStatistics {
    uint64_t framesSent;     /* accepted by DrumlinSend */
    uint64_t framesReceived; /* handed to the receive call-back */
    uint64_t framesLost;     /* overwritten before this attachment's reader got to them */
    uint32_t overruns;       /* separate gaps in which frames were lost */
    uint32_t attachedNodes;  /* live attachments of the net, this one included */
} DrumlinStatistics;

/* Result codes of DrumlinInit, DrumlinSend, DrumlinDisconnect, DrumlinSetErrorTextCallback
 * and DrumlinGetStatistics. Every failure is negative. */
#define DRUMLIN_OK 0
#define DRUMLIN_ERR_HANDLE (-1)      /* unknown or already disconnected handle */
#define DRUMLIN_ERR_ARGUMENT (-2)    /* null pointer or a bit rate that means nothing */
#define DRUMLIN_ERR_LENGTH (-3)      /* frame length above 8 */
#define DRUMLIN_ERR_IDENTIFIER (-4)  /* identifier wider than 29 bits */
#define DRUMLIN_ERR_INITIALISED (-5) /* DrumlinInit called twice on one attachment */
#define DRUMLIN_ERR_SYSTEM (-6)      /* the operating system refused (thread, memory) */

/* DrumlinConnect result. Success: the handle, 0 to 0xFFFE. Failure: low 16 bits 0xFFFF (the
 * node reads it as handle 0xFFFF = "not connected"), the high 16 bits say why. */
#define DRUMLIN_CONNECT_FAILED(result) ((((uint32_t)(result)) & 0xFFFFu) == 0xFFFFu)
#define DRUMLIN_CONNECT_BAD_NAME ((int32_t)0x0001FFFF) /* null, empty or longer than 255 bytes */
#define DRUMLIN_CONNECT_NET_FULL ((int32_t)0x0002FFFF) /* DRUMLIN_MAX_NODES live attachments */
#define DRUMLIN_CONNECT_TOO_MANY ((int32_t)0x0003FFFF) /* this process holds 255 attachments */
#define DRUMLIN_CONNECT_SYSTEM ((int32_t)0x0004FFFF)   /* shared memory could not be had */

/* Error call-back codes. */
#define DRUMLIN_ERROR_RECEIVE_OVERRUN 1 /* this attachment lost frames (see framesLost) */

/* Bit-rate code for 250 kbit/s; any value from 1 to 1000 is taken as kbit/s itself. */
#define DRUMLIN_BITRATE_250K 0x2503

#define DRUMLIN_MAX_NAME 255     /* bytes of a net name */
#define DRUMLIN_MAX_NODES 64     /* attachments of one net */
#define DRUMLIN_RING_FRAMES 4096 /* frames a reader may fall behind before it loses any */

DRUMLIN_API int32_t DrumlinConnect(const char* netName);
/* Stops delivery (waits for a call-back in progress, unless called from that call-back) and
 * gives the attachment's place in the net back; the handle and its client data are dead after. */
DRUMLIN_API int32_t DrumlinDisconnect(int32_t handle);
/* Starts delivery to `receive` (may be null for a node that only sends). On success
 * *clientData points at the attachment's client data; on any failure it is set to null. */
DRUMLIN_API int32_t DrumlinInit(int32_t handle, int32_t bitRate, int32_t a, int32_t b,
                                DrumlinReceiveFn receive, void* context, DrumlinErrorFn error,
                                DrumlinClientData** clientData);
DRUMLIN_API int32_t DrumlinSend(int32_t handle, const DrumlinFrame* frame);
DRUMLIN_API int32_t DrumlinSetErrorTextCallback(int32_t handle, DrumlinErrorFn error);
/* Null for an unknown handle or before DrumlinInit. */
DRUMLIN_API DrumlinClientData* DrumlinGetClientData(int32_t handle);
/* Library version, (major << 16) | minor. */
DRUMLIN_API int32_t DrumlinVersion(void);
/* Version of the shared bus layout; processes with different values cannot share a net. */
DRUMLIN_API int32_t DrumlinDriverVersion(void);
/* Extra entry point: the attachment's counters, including the frames it lost. */
DRUMLIN_API int32_t DrumlinGetStatistics(int32_t handle, DrumlinStatistics* statistics);

typedef int32_t (*DrumlinConnectFn)(const char*);
typedef int32_t (*DrumlinDisconnectFn)(int32_t);
typedef int32_t (*DrumlinInitFn)(int32_t, int32_t, int32_t, int32_t, DrumlinReceiveFn, void*, DrumlinErrorFn,
                                 DrumlinClientData**);
typedef int32_t (*DrumlinSendFn)(int32_t, const DrumlinFrame*);
typedef int32_t (*DrumlinSetErrorTextCallbackFn)(int32_t, DrumlinErrorFn);
typedef DrumlinClientData* (*DrumlinGetClientDataFn)(int32_t);
typedef int32_t (*DrumlinVersionFn)(void);
typedef int32_t (*DrumlinDriverVersionFn)(void);
typedef int32_t (*DrumlinGetStatisticsFn)(int32_t, DrumlinStatistics*);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(DrumlinFrame) == 16, "the frame record is 16 bytes");
#endif

#endif
