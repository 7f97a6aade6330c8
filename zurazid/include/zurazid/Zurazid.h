/* Zurazid: the device-service library of the 0C45:8520 keyboard.
 *
 * C ABI, 64-bit clean. Every entry point is extern "C", exported unmangled and returns
 * int32_t. The program loads the library at run time by absolute path and resolves the
 * twelve entry points by name; this header gives it the types, the function-pointer types
 * and the check value. The virtual keyboard's control functions (ZurazidVirtual...) and the
 * diagnosis (ZurazidDiagnose) are exported by the same shipped library and declared at the
 * end.
 */
#ifndef ZURAZID_ZURAZID_H
#define ZURAZID_ZURAZID_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#if defined(_WIN32)
#if defined(ZURAZID_BUILDING)
#define ZURAZID_API __declspec(dllexport)
#else
#define ZURAZID_API __declspec(dllimport)
#endif
#else
#define ZURAZID_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Types ------------------------------------------------------------------------- */

/* Unit descriptor: names one top-level collection of the keyboard. */
typedef struct ZurazidUnit {
  uint32_t kind; /* always ZURAZID_UNIT_KIND */
  uint16_t vendorId;
  uint16_t productId;
  uint16_t usagePage;
  uint16_t usage;
  uint32_t reserved; /* 0 */
} ZurazidUnit;

#define ZURAZID_UNIT_KIND 0x0000000Fu

/* State of an opened unit as the callback sees it. */
typedef struct ZurazidUnitState {
  uint8_t reserved[28];
  /* The unit's last input report without its report id byte: for the consumer unit its
   * first two bytes are the consumer code, low byte first. At least two bytes are readable
   * (zeros past the report's end). Valid during the callback. */
  const uint8_t* lastInput;
} ZurazidUnitState;

/* The request record an event refers to. */
typedef struct ZurazidRequest {
  uint32_t tag;                 /* the tag the request was made with */
  uint32_t length;              /* data event: bytes at data; presence event: keyboards present */
  const uint8_t* data;          /* data event: the report as read, report id first */
  const ZurazidUnitState* unit; /* data event: the unit's state; NULL otherwise */
} ZurazidRequest;

#define ZURAZID_EVENT_PRESENCE 0u /* the number of keyboards present changed */
#define ZURAZID_EVENT_DATA 1u     /* a report arrived on the unit */

typedef struct ZurazidEvent {
  uint32_t kind; /* ZURAZID_EVENT_... */
  const ZurazidRequest* request;
} ZurazidEvent;

/* The notification function. Called on a thread of the library, never while the library
 * holds a lock that another entry point needs: it may call any entry point except End.
 * Returns 1. */
typedef int32_t (*ZurazidCallback)(const ZurazidEvent* event);

/* ---- Entry points (resolved by name) ------------------------------------------------ */

/* Debug(level): diagnostics on standard error; 0 = none (the default). */
typedef int32_t (*ZurazidDebugFn)(int32_t level);
/* Init(flags): flags 0. More than 0 when ready. Chooses the backend: the virtual keyboard
 * when the environment variable ZURAZID_VIRTUAL names its image file, hidapi otherwise.
 * Init while ready does nothing and returns 1. */
typedef int32_t (*ZurazidInitFn)(int32_t flags);
/* End(): closes every request and stops every thread of the library. No callback runs
 * once it has returned. Never call it from a callback. */
typedef int32_t (*ZurazidEndFn)(void);
/* RequestGetDeviceCount(unit, callback, tag, check, unitId): keyboards that have the unit.
 * With a callback, a presence request is also made (its id in *unitId): it receives the
 * presence events of the unit. */
typedef int32_t (*ZurazidRequestGetDeviceCountFn)(const ZurazidUnit* unit, ZurazidCallback callback,
                                                  uint32_t tag, uint32_t check, int32_t* unitId);
/* DeleteRequestFromUnitId(unitId): closes one request; 1 when it existed. An event already
 * on its way may still reach the callback once. */
typedef int32_t (*ZurazidDeleteRequestFromUnitIdFn)(int32_t unitId);
/* DeleteRequestFromHandle(handle): closes every request made with the callback `handle`;
 * the number of requests closed. */
typedef int32_t (*ZurazidDeleteRequestFromHandleFn)(void* handle);
/* The data calls: (unit, callback, tag, data, size, check, unitId).
 * RequestWrite:            writes data as consecutive 64-byte reports; 1 when all accepted.
 * RequestWriteOne:         writes one 64-byte report (shorter data padded with zeros,
 *                          longer cut); 1 when accepted, 0 when not (no keyboard).
 * RequestStatusWrite:      writes the unit's output report (report id first) and makes a
 *                          request (*unitId); 1 when written.
 * RequestStatusGet:        reads the feature report whose id is data[0] (size bytes) and
 *                          hands it to the callback as a data event before returning;
 *                          the bytes read, 0 on failure.
 * RequestStatusSetFeature: sends data as a feature report; 1 when sent. */
typedef int32_t (*ZurazidDataCallFn)(const ZurazidUnit* unit, ZurazidCallback callback,
                                     uint32_t tag, const uint8_t* data, uint32_t size,
                                     uint32_t check, int32_t* unitId);
/* RequestAsyncRead(unit, callback, tag, check, unitId): opens the unit; every input report
 * of it becomes a data event, every change of the keyboard count a presence event, each
 * with the tag. 1 when the request was made (also while no keyboard is present: the unit
 * is opened when one arrives). */
typedef int32_t (*ZurazidRequestAsyncReadFn)(const ZurazidUnit* unit, ZurazidCallback callback,
                                             uint32_t tag, uint32_t check, int32_t* unitId);

/* ---- Check value ---------------------------------------------------------------------
 * Every call that takes a check value is refused (result 0, nothing done) when the value
 * is not the sum of ZurazidWeight over: the 16 descriptor bytes (zeros without one), the
 * bytes of the callback pointer as stored (zeros without one), the tag (4 bytes, low byte
 * first) and the data bytes passed. */
static inline uint32_t ZurazidWeight(uint8_t b) {
  return (uint32_t)((b * 167u + 13u) & 0xFFu);
}

static inline uint32_t ZurazidWeightSum(const void* bytes, size_t count) {
  const uint8_t* p = (const uint8_t*)bytes;
  uint32_t sum = 0;
  size_t i;
  for (i = 0; i < count; ++i) sum += ZurazidWeight(p == NULL ? 0 : p[i]);
  return sum;
}

static inline uint32_t ZurazidCheckValue(const ZurazidUnit* unit, ZurazidCallback callback,
                                         uint32_t tag, const uint8_t* data, uint32_t size) {
  uint8_t callbackBytes[sizeof(ZurazidCallback)];
  uint8_t tagBytes[4];
  uint32_t sum = ZurazidWeightSum(unit, sizeof(ZurazidUnit));
  memcpy(callbackBytes, &callback, sizeof callbackBytes);
  sum += ZurazidWeightSum(callbackBytes, sizeof callbackBytes);
  tagBytes[0] = (uint8_t)(tag & 0xFFu);
  tagBytes[1] = (uint8_t)((tag >> 8) & 0xFFu);
  tagBytes[2] = (uint8_t)((tag >> 16) & 0xFFu);
  tagBytes[3] = (uint8_t)(tag >> 24);
  sum += ZurazidWeightSum(tagBytes, sizeof tagBytes);
  if (data != NULL) sum += ZurazidWeightSum(data, size);
  return sum;
}

/* ---- Virtual keyboard ----------------------------------------------------------------
 * Active when Init found ZURAZID_VIRTUAL naming its memory image file (created with factory
 * contents when missing; an existing file that is not an image, and a name that is a pipe,
 * device or folder, make Init fail and are left alone).
 *
 * The image is one keyboard for every process that uses it, as the real keyboard is for the
 * window and the command line: each request (and each control function below) runs under
 * an advisory lock on "<image>.lock" beside the image; the image is read again when another
 * process changed it, so a change answered to one process is seen by the next request of any
 * other. A change is on disk before it is answered: written to a new temporary file beside
 * the image ("<image>.~<pid>-<n>", created exclusively, never through a link), flushed to the
 * disk and renamed over the image, so the file always holds a whole image and an answered
 * change survives the process being killed. An image name that is a symbolic link stays one:
 * the file it names is replaced. Temporary files left by a process killed while saving are
 * removed by the next save. A change that cannot be saved (the name now a pipe or device, a
 * full disk) is answered with status 0xFE. Deleting the image resets the keyboard to factory
 * contents at the next request.
 *
 * The keyboard answers every request of the control unit on a thread of the library with
 * the request's echo (bytes 3-6), status 0 and the data asked for. Status 0xFF: the
 * request's checksum is wrong. Status 0xFE: the keyboard refuses the request (unknown
 * command, address or length outside the area, profile outside 0-2); nothing changes.
 * Request 0xEE sends it to its boot mode: it leaves (presence 0) until told to attach.
 *
 * Every function below returns 0 when the virtual keyboard is not active. */

/* Faults for the next requests the keyboard receives, queued in the order injected. */
#define ZURAZID_FAULT_NONE 0        /* answered as usual (places later faults further on) */
#define ZURAZID_FAULT_NO_ANSWER 1   /* the request is lost: no answer, nothing done */
#define ZURAZID_FAULT_LATE_ANSWER 2 /* carried out, answered delayMs later */
#define ZURAZID_FAULT_WRONG_ECHO 3  /* carried out, the answer echoes another command */
#define ZURAZID_FAULT_STATUS_FE 4   /* not carried out, answered with status 0xFE */
#define ZURAZID_FAULT_STATUS_FF 5   /* not carried out, answered with status 0xFF */

/* Memory areas, as the commands address them. */
#define ZURAZID_AREA_DEVICE_STATE 1    /* 44 bytes */
#define ZURAZID_AREA_SETTINGS 2        /* 3 x 42 bytes */
#define ZURAZID_AREA_KEY_MAPS 3        /* 3 x 378 bytes */
#define ZURAZID_AREA_DEFAULT_KEY_MAP 4 /* 378 bytes */
#define ZURAZID_AREA_MACROS 5          /* macro space: device state byte 11 x 128 bytes */
#define ZURAZID_AREA_KEY_COLOURS 6     /* 3 x 512 bytes */
#define ZURAZID_AREA_LED_REPORT 7      /* 2 bytes: report id 5, state (bit 0 = bank B) */

/* 1 when the virtual keyboard is the backend. */
ZURAZID_API int32_t ZurazidVirtualActive(void);
/* The next `count` requests suffer `fault` (delayMs for ZURAZID_FAULT_LATE_ANSWER). */
ZURAZID_API int32_t ZurazidVirtualInjectFault(int32_t fault, int32_t count, int32_t delayMs);
/* Removal and attachment, with their presence events. 1 when the presence changed. */
ZURAZID_API int32_t ZurazidVirtualDetach(void);
ZURAZID_API int32_t ZurazidVirtualAttach(void);
/* The keyboard reports a consumer code (0x02FF bank key, 0x0401 lighting key, 0x1811 /
 * 0x1810 activity) on the consumer unit. */
ZURAZID_API int32_t ZurazidVirtualSendConsumer(uint32_t code);
/* Copies size bytes of an area from offset; the bytes copied (0 when outside the area). */
ZURAZID_API int32_t ZurazidVirtualReadArea(int32_t area, uint32_t offset, uint8_t* out,
                                           uint32_t size);
/* Changes an area as a test or tool describes the keyboard; saved before it returns (0 when
 * it could not be saved). */
ZURAZID_API int32_t ZurazidVirtualWriteArea(int32_t area, uint32_t offset, const uint8_t* data,
                                            uint32_t size);
/* Back to factory contents (saved before it returns); faults and the request log of this
 * process are cleared. */
ZURAZID_API int32_t ZurazidVirtualReset(void);
/* Moves the requests received so far (64 bytes each, oldest first, at most the last 1024)
 * into out; the number moved. */
ZURAZID_API int32_t ZurazidVirtualTakeRequests(uint8_t* out, int32_t maxRequests);
/* RequestWriteOne calls accepted by the check value since Init, whether or not a keyboard
 * was there to receive them. */
ZURAZID_API int32_t ZurazidVirtualWriteCalls(void);
/* Waits until every answer and event due (late answers too) has been delivered; 1 when
 * idle within timeoutMs. */
ZURAZID_API int32_t ZurazidVirtualWaitIdle(int32_t timeoutMs);

/* ---- Diagnosis -----------------------------------------------------------------------
 * What the library sees of the system, for a self-check such as `radeructl diagnose`: the
 * backend that answers and, for real keyboards, every HID collection of the keyboard's
 * vendor and product with whether this process may open its node. Nothing is written to a
 * keyboard and no unit of the program is touched. */

#define ZURAZID_BACKEND_HIDAPI 1  /* real keyboards through hidapi */
#define ZURAZID_BACKEND_VIRTUAL 2 /* the virtual keyboard (ZURAZID_VIRTUAL) */

#define ZURAZID_MAX_INTERFACES 16
#define ZURAZID_TEXT_SIZE 256

typedef struct ZurazidInterfaceInfo {
  uint16_t vendorId;
  uint16_t productId;
  int32_t interfaceNumber; /* -1 when the system does not say */
  uint16_t usagePage;      /* of the top-level collection */
  uint16_t usage;
  int32_t openable;             /* 1 when this process may open the node for reading and writing */
  int32_t openError;            /* when not: the system's error number (EACCES: no permission) */
  char node[ZURAZID_TEXT_SIZE]; /* the hidraw node, NUL-terminated */
} ZurazidInterfaceInfo;

typedef struct ZurazidDiagnosis {
  uint32_t size;                         /* set by the caller: sizeof(ZurazidDiagnosis) */
  int32_t backend;                       /* ZURAZID_BACKEND_... */
  char backendDetail[ZURAZID_TEXT_SIZE]; /* hidapi: its version; virtual: the image file */
  int32_t interfaceCount; /* collections found; entries filled: at most ZURAZID_MAX_INTERFACES */
  ZurazidInterfaceInfo interfaces[ZURAZID_MAX_INTERFACES];
} ZurazidDiagnosis;

/* Fills *out (out->size must be sizeof(ZurazidDiagnosis)); 1 when filled, 0 before Init or
 * with a wrong size. The virtual keyboard lists no interfaces. */
ZURAZID_API int32_t ZurazidDiagnose(ZurazidDiagnosis* out);
typedef int32_t (*ZurazidDiagnoseFn)(ZurazidDiagnosis*);

typedef int32_t (*ZurazidVirtualFaultFn)(int32_t, int32_t, int32_t);
typedef int32_t (*ZurazidVirtualVoidFn)(void);
typedef int32_t (*ZurazidVirtualConsumerFn)(uint32_t);
typedef int32_t (*ZurazidVirtualReadAreaFn)(int32_t, uint32_t, uint8_t*, uint32_t);
typedef int32_t (*ZurazidVirtualWriteAreaFn)(int32_t, uint32_t, const uint8_t*, uint32_t);
typedef int32_t (*ZurazidVirtualTakeRequestsFn)(uint8_t*, int32_t);
typedef int32_t (*ZurazidVirtualWaitIdleFn)(int32_t);

#ifdef __cplusplus
} /* extern "C" */
#endif

/* ---- Layout checks ------------------------------------------------------------------- */
#ifdef __cplusplus
#define ZURAZID_STATIC_ASSERT static_assert
#else
#define ZURAZID_STATIC_ASSERT _Static_assert
#endif
ZURAZID_STATIC_ASSERT(sizeof(ZurazidUnit) == 16, "unit descriptor is 16 bytes");
ZURAZID_STATIC_ASSERT(offsetof(ZurazidUnit, usagePage) == 8, "usage page at 8");
ZURAZID_STATIC_ASSERT(offsetof(ZurazidUnit, reserved) == 12, "reserved at 12");
ZURAZID_STATIC_ASSERT(sizeof(ZurazidInterfaceInfo) == 276, "interface record is 276 bytes");
ZURAZID_STATIC_ASSERT(offsetof(ZurazidInterfaceInfo, node) == 20, "node at 20");
ZURAZID_STATIC_ASSERT(offsetof(ZurazidDiagnosis, interfaceCount) == 264, "count at 264");
ZURAZID_STATIC_ASSERT(offsetof(ZurazidDiagnosis, interfaces) == 268, "interfaces at 268");
#if UINTPTR_MAX == UINT64_MAX
ZURAZID_STATIC_ASSERT(offsetof(ZurazidEvent, request) == 8, "request at 8");
ZURAZID_STATIC_ASSERT(offsetof(ZurazidRequest, data) == 8, "data at 8");
ZURAZID_STATIC_ASSERT(offsetof(ZurazidRequest, unit) == 16, "unit at 16");
ZURAZID_STATIC_ASSERT(offsetof(ZurazidUnitState, lastInput) == 32, "lastInput at 32");
#else
ZURAZID_STATIC_ASSERT(offsetof(ZurazidRequest, length) == 4, "length at 4");
ZURAZID_STATIC_ASSERT(offsetof(ZurazidUnitState, lastInput) == 28, "lastInput at 28");
#endif

#endif /* ZURAZID_ZURAZID_H */
