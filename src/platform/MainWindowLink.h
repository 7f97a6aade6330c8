#pragma once
// Private messages of the main window, and the way threads of the core reach it.
// A message is (number, wParam code, lParam); a wParam code is four letters packed into a
// u32, first letter in the most significant byte. The window implements MainWindowLink;
// tests replace it with a recording fake.
#include <chrono>
#include <cstdint>

namespace raderu {

constexpr uint32_t FourLetterCode(char a, char b, char c, char d) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(d));
}

namespace msg {
constexpr uint32_t kStart = 0x4D4E;           // wParam kInit: finish the start
constexpr uint32_t kOpen = 0x5350;            // wParam kOpen: show the window (kVer does nothing)
constexpr uint32_t kKill = 0x4D4B;            // wParam kKill: exit
constexpr uint32_t kProfile = 0x5452;         // wParam kProf: refresh after attach
constexpr uint32_t kDetach = 0x4753;          // any wParam: close sub-dialogs after detach
constexpr uint32_t kLedBank = 0x5045;         // wParam kLed: show the G keys of the bank
constexpr uint32_t kLanguage = 0x5041;        // wParam kLang, lParam language index
constexpr uint32_t kSliderPosition = 0x28D1;  // wParam control id, lParam position
}  // namespace msg

namespace code {
constexpr uint32_t kInit = FourLetterCode('I', 'N', 'I', 'T');
constexpr uint32_t kOpen = FourLetterCode('O', 'P', 'E', 'N');
// KILL is kept as the number other instances have always sent: its letters sit the other
// way round ("LLIK" read from the most significant byte).
constexpr uint32_t kKill = FourLetterCode('L', 'L', 'I', 'K');
constexpr uint32_t kProf = FourLetterCode('P', 'R', 'O', 'F');
constexpr uint32_t kLang = FourLetterCode('L', 'A', 'N', 'G');
constexpr uint32_t kLed = 0x004C4544;  // "LED" in the three low bytes
constexpr uint32_t kVer = 0x564552;    // "VER": sent with kOpen by the first attach; does nothing
constexpr uint32_t kMainMark = FourLetterCode('M', 'A', 'I', 'N');  // the main window's mark
static_assert(kInit == 0x494E4954 && kOpen == 0x4F50454E && kKill == 0x4C4C494B);
static_assert(kProf == 0x50524F46 && kLang == 0x4C414E47 && kMainMark == 0x4D41494E);
}  // namespace code

// The rule for threads that are not the window's (the device library's reader thread,
// presence runs, activity updates, Apply or any worker the window starts):
//  - Post whatever needs no answer. A notification thread never Sends: the window's thread
//    may be waiting for it (the library's end, CDeviceLink::WaitForNotificationThreads), and
//    a Send would then wait for the window's thread for ever.
//  - Where an answer is needed, Send waits a bounded time (kSendLimit) and then gives 0; a
//    caller must treat 0 as "not handled".
//  - Every other wait of such a thread for the window's thread is bounded too (the tray's
//    wait for the window's start, StoreUi::WaitForInitDone), and the window's thread never
//    waits for such a thread while holding something that thread needs.
inline constexpr std::chrono::milliseconds kSendLimit{5000};

class MainWindowLink {
 public:
  virtual ~MainWindowLink() = default;
  // Runs the message on the window's thread and returns when it has been handled (a direct
  // call when the caller already is that thread); from another thread at most kSendLimit,
  // then 0. Never from a notification thread (the rule above).
  virtual intptr_t Send(uint32_t message, uint32_t wParam, intptr_t lParam) = 0;
  // Queues the message for the window's thread and returns at once.
  virtual void Post(uint32_t message, uint32_t wParam, intptr_t lParam) = 0;
};

}  // namespace raderu
