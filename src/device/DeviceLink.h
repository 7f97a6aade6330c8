#pragma once
// CDeviceLink: the program's single link to the keyboard through the device-service library.
//
// Start (the main window):     Load(); OpenUnits(); StartPresenceRun(KeyboardCount());
// Commands (any thread):       every command function below is one request-answer exchange
//                              (or a chunked series of them) and returns a TransactResult;
//                              anything but kSuccess is failure and leaves the caller's
//                              buffers as the failed exchange left them (chunks that arrived
//                              are kept).
// Notifications (library's thread): OnLinkEvent dispatches answers, presence changes and the
//                              keyboard's consumer codes; the window side goes through
//                              DeviceNotificationSink and MainWindowLink, attach and detach
//                              through PresenceHandler.
//
// Groups: every change of the keyboard's settings is framed by BeginGroup() ... EndGroup().
// Reads of the device state block, key maps, macro area and default key map, and the write
// of the device state block, are made without a group. BeginGroup's result does not stop
// the group; check the results of the data commands.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>

#include "device/AnswerHandOff.h"
#include "device/DeviceLibrary.h"
#include "device/DeviceNotifications.h"
#include "device/PresenceRuns.h"
#include "device/ReportPacket.h"
#include "device/ShortThreads.h"
#include "device/TransactResult.h"
#include "platform/MainWindowLink.h"
#include "zurazid/Zurazid.h"

namespace raderu {

// Memory areas of the keyboard.
inline constexpr size_t kDeviceStateSize = 44;
// The device state block: byte 10 the current onboard profile, byte 11 the macro space in
// units of 128 bytes, bytes 12-43 the effect list.
inline constexpr size_t kStateCurrentProfileByte = 10;
inline constexpr size_t kStateMacroSpaceByte = 11;
inline constexpr uint32_t kMacroSpaceUnit = 128;
inline constexpr uint32_t MacroSpaceOf(std::span<const uint8_t, kDeviceStateSize> block) {
  return block[kStateMacroSpaceByte] * kMacroSpaceUnit;
}
inline constexpr size_t kSettingsBlockSize = 42;
inline constexpr size_t kKeyMapBytes = 378;
inline constexpr int kProfileCount = 3;

// What the program knows of the attached keyboard, kept with its link; any thread reads it.
struct KeyboardValues {
  std::atomic<int> currentProfile{-1};  // active onboard profile, -1 = unknown
  std::atomic<uint32_t> macroSpace{0};  // macro capacity in bytes
};

// The waits of a transaction. The program always uses these values; tests may pass shorter
// ones to the constructor.
struct TransactTiming {
  std::chrono::milliseconds answerWait{1000};   // per attempt
  std::chrono::milliseconds retryPause{10};     // between attempts
  std::chrono::milliseconds groupEndPause{10};  // before commands 2 and 12
};

class CDeviceLink {
 public:
  explicit CDeviceLink(TransactTiming timing = {});
  ~CDeviceLink();
  CDeviceLink(const CDeviceLink&) = delete;
  CDeviceLink& operator=(const CDeviceLink&) = delete;

  // ---- Device-service library ----------------------------------------------------------

  // Loads the library from the executable's folder (Paths().deviceLibraryPath), or from the
  // absolute path given; kReady when all twelve entry points are there and Init(0) > 0.
  LinkLoadResult Load();
  LinkLoadResult Load(const std::filesystem::path& libraryPath);
  bool Loaded() const { return loaded_.load(); }
  // LED report = 05 02; opens the consumer unit, then the control unit (the answer event
  // exists from construction, before either). From here on this link receives the
  // library's notifications (one link at a time: the library's callback carries no context).
  void OpenUnits();
  // Keyboards present (the library's count for the control unit); 0 when not loaded.
  int KeyboardCount();
  bool IsKeyboardPresent() { return KeyboardCount() > 0; }
  // Ends the library (End). The program never does; tools and tests do when they are done,
  // before the link goes. Never from a notification.
  void EndLibrary();
  // Nothing more reaches the keyboard: a request under way ends first (its attempts included),
  // every later request, report and LED write is refused (kNoKeyboard, 0) without being
  // sent. The end of the program, before it says that its shutdown is done.
  void Close();
  bool Closed() const { return closed_.load(); }
  // Another exported name of the library (the virtual keyboard's control functions).
  void* ResolveLibraryName(const char* name) const;

  // ---- Notifications --------------------------------------------------------------------

  void SetPresenceHandler(PresenceHandler* handler) { presenceHandler_ = handler; }
  void SetNotificationSink(DeviceNotificationSink* sink) { sink_ = sink; }
  // The main window, told of bank changes (posted); none before it starts and after it ends.
  void SetMainWindow(MainWindowLink* window) { mainWindow_ = window; }
  // The library's callback; always 1.
  int32_t OnLinkEvent(const ZurazidEvent* event);
  // Runs PresenceHandler::OnKeyboardPresence(count) on a new thread, after every run started
  // before it has ended.
  void StartPresenceRun(int count);
  // Waits until every presence run and activity update started so far has ended.
  void WaitForNotificationThreads();
  // Flips the G-key bank, writes the LED report, sends the main window the bank message and
  // shows the bank (called for consumer code 0x02FF).
  void ToggleBank();
  int CurrentBank() const { return ledState_.load() & 1; }  // 0 = A, 1 = B
  std::array<uint8_t, 2> LedReport() const { return {kLedReportId, ledState_.load()}; }
  // The request-unit identifier of the last LED report write (0 before the first).
  int32_t LedUnitId() const { return ledUnitId_.load(); }

  // ---- The keyboard's values ---------------------------------------------------------------

  KeyboardValues& Values() { return values_; }

  // ---- Report protocol -------------------------------------------------------------------

  // One request, at most three attempts. The request (padded or cut to 64 bytes) must carry
  // its checksum. kSuccess (also when the third answer still had status 0xFF / 0xFE: the
  // caller sees the status), kNoKeyboard, kWriteRefused or kNoAnswer; `received` = bytes
  // copied into `answer` (0 unless kSuccess).
  TransactResult Transact(std::span<const uint8_t> request, std::span<uint8_t> answer,
                          uint32_t& received);
  // Writes the packet (padded or cut to 64 bytes) once, without presence test, answer or
  // retry; the library's write result (1 = accepted).
  int32_t SendWithoutAnswer(std::span<const uint8_t> packet);
  // A report arrived on the control unit (the library's thread).
  void OnControlData(const uint8_t* data, uint32_t size);
  // Requests that needed a second attempt since the link was made, on any thread. An
  // answer that arrives after its attempt gave up can be taken for the answer of a later
  // request with the same command, so a write group during which this number moved is
  // read back (device/WriteCheck.h).
  uint64_t RetriedRequests() const { return retriedRequests_.load(); }

  // ---- Command set -------------------------------------------------------------------------
  // kBadArgument: nothing was sent.

  TransactResult BeginGroup();                                                 // command 1
  TransactResult EndGroup();                                                   // 2, after 10 ms
  TransactResult ReadDeviceState(std::span<uint8_t, kDeviceStateSize> block);  // 3
  TransactResult WriteDeviceState(std::span<const uint8_t, kDeviceStateSize> block);  // 4
  // Command 5: `count` bytes (callers pass 56) at `address` of the settings area (profile p's
  // block at p x 42); answer bytes 8-63 into `out`.
  TransactResult ReadSettings(uint16_t address, std::span<uint8_t, kMaxPayload> out,
                              uint8_t count = kMaxPayload);
  // Command 6: at most 56 bytes at `address` of the settings area.
  TransactResult WriteSettings(uint16_t address, std::span<const uint8_t> bytes);
  // The two-byte forms of commands 5 and 6: a u16 at address 0.
  TransactResult ReadSettingsWord(uint16_t& value);
  TransactResult WriteSettingsWord(uint16_t value);
  // Commands 7 and 8: the 378-byte key map of profile 0-2 (kBadArgument for others).
  TransactResult ReadKeyMap(int profile, std::span<uint8_t, kKeyMapBytes> keyMap);
  TransactResult WriteKeyMap(int profile, std::span<const uint8_t, kKeyMapBytes> keyMap);
  // Commands 9 and 10: the first area.size() bytes of the macro area (size 0: kSuccess,
  // nothing sent).
  TransactResult ReadMacroArea(std::span<uint8_t> area);
  TransactResult WriteMacroArea(std::span<const uint8_t> area);
  TransactResult Command11();
  TransactResult Command12();    // after a 10 ms pause
  TransactResult TestCommand();  // command 13
  TransactResult Command14();
  TransactResult ReadDefaultKeyMap(std::span<uint8_t, kKeyMapBytes> keyMap);  // 15
  // Commands 16 and 17: key colours from key slot `slot` of profile `profile` (address
  // profile x 512 + slot x 3); at most 56 bytes.
  TransactResult ReadKeyColours(int profile, int slot, std::span<uint8_t> out);
  TransactResult WriteKeyColours(int profile, int slot, std::span<const uint8_t> colours);
  // Command 0xEE: the keyboard goes to its boot mode. Checksum bytes stay 0; written with
  // SendWithoutAnswer. The library's write result (1 = accepted).
  int32_t EnterBootMode();

 private:
  static constexpr uint8_t kLedReportId = 5;
  static constexpr uint8_t kInitialLedState = 2;
  static constexpr int kAttempts = 3;

  uint32_t CheckValue(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                      const uint8_t* data, uint32_t size) const;
  TransactResult Run(ReportPacket& request, ReportPacket& answer);
  TransactResult RunSimple(uint8_t command);
  TransactResult ChunkedRead(uint8_t command, uint16_t base, std::span<uint8_t> out);
  TransactResult ChunkedWrite(uint8_t command, uint16_t base, std::span<const uint8_t> data);
  TransactResult ReadAt(uint8_t command, uint16_t address, uint8_t count, std::span<uint8_t> out);
  TransactResult WriteAt(uint8_t command, uint16_t address, std::span<const uint8_t> data);
  void OpenUnit(const ZurazidUnit& unit, uint32_t tag, std::atomic<int32_t>& unitId);
  void WriteLedReport(uint8_t state);
  void OnConsumerCode(uint16_t code);
  void StartActivity(bool on);

  // The library's notification function: hands the event to the link that opened the units.
  static int32_t LinkCallback(const ZurazidEvent* event);

  const TransactTiming timing_;
  KeyboardValues values_;
  LinkFunctions functions_;  // written by Load before any other thread uses the link
  std::atomic<bool> loaded_{false};

  // Transaction state.
  std::mutex transactionLock_;  // held by one transaction from its first write to its return
  AnswerHandOff answer_;
  std::atomic<uint64_t> retriedRequests_{0};
  // Set under transactionLock_ and gateLock_; the writes without an answer check it under
  // gateLock_ (the library's thread writes the LED report, and must never wait for a
  // transaction: the answer it waits for comes on that thread).
  std::atomic<bool> closed_{false};
  std::mutex gateLock_;

  // Notification state.
  std::atomic<uint8_t> ledState_{kInitialLedState};
  std::atomic<PresenceHandler*> presenceHandler_{nullptr};
  std::atomic<DeviceNotificationSink*> sink_{nullptr};
  std::atomic<MainWindowLink*> mainWindow_{nullptr};
  // Request-unit identifiers returned by the library.
  std::atomic<int32_t> consumerUnitId_{0};
  std::atomic<int32_t> controlUnitId_{0};
  std::atomic<int32_t> ledUnitId_{0};
  std::mutex activityLock_;  // serialises the tray updates of the activity codes
  // Last: their destructors wait for the threads that use the members above.
  ShortThreads activityThreads_;
  PresenceRuns presenceRuns_;
};

}  // namespace raderu
