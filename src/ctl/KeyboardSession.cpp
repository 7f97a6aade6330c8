/*
 * Runs the keyboard side of one command. Open loads the device library, opens the units and looks
 * for a keyboard; ReportNotReady turns a state other than kReady into a message and
 * kExitNoKeyboard. ReadAttachState and ProfileOrCurrent are checks a command makes before it acts,
 * and each writes its reason to the console instead of going on. The destructor ends the library
 * and waits for the notification threads in its body, before any member is destroyed.
 */
#include "ctl/KeyboardSession.h"

#include "ctl/ExitCodes.h"
#include "platform/AppPaths.h"
#include "platform/TextCodec.h"
#include "profiles/CurrentProfile.h"
#include "profiles/StorePresence.h"

namespace raderu::ctl {

// context_ refers to store_, snapshot_, link_ and ui_, with ui_ passed three times; they are
// declared before it, so each already exists when it is built.
KeyboardSession::KeyboardSession(Console& console)
    : console_(console), ui_(console), context_{store_, snapshot_, link_, ui_, ui_, ui_} {}

KeyboardSession::~KeyboardSession() {
  link_.EndLibrary();
  link_.WaitForNotificationThreads();
}

SessionState KeyboardSession::Open() {
  // Kept so that ReportNotReady and LoadResult can say why loading failed. Before Open runs it
  // reads kLibraryMissing.
  loadResult_ = link_.Load();
  if (loadResult_ != LinkLoadResult::kReady) return SessionState::kLibraryNotLoaded;
  // Units are opened only after a successful load, and the keyboard's presence is judged only
  // after that.
  link_.OpenUnits();
  return link_.IsKeyboardPresent() ? SessionState::kReady : SessionState::kNoKeyboard;
}

int KeyboardSession::ReportNotReady(SessionState state) {
  if (state == SessionState::kLibraryNotLoaded) {
    console_.Message("cannot use the device library " + Paths().deviceLibraryPath.string() + ": " +
                     LinkLoadResultText(loadResult_));
  } else {
    console_.Message(MessageText("MAIN_NO_DEVICE_PROMPT", "No keyboard found."));
  }
  return kExitNoKeyboard;
}

bool KeyboardSession::ReadAttachState() {
  // Stricter than the window's attach: a command that would work on stale values stops.
  const AttachReads reads = ReadAttachValues(link_);
  if (!reads.defaultKeyMap) {
    console_.Message(MessageText("MAIN_DEFAULT_MATRIX_PROMPT",
                                 "The keyboard's default key map could not be read."));
    return false;
  }
  if (!reads.deviceState) {
    console_.Message("the keyboard's device state cannot be read");
    return false;
  }
  return true;
}

int KeyboardSession::ProfileOrCurrent(std::optional<int> chosen) {
  if (chosen) return *chosen;
  const int current = GetCurrentProfile(link_);
  if (current < 0) {
    console_.Message("the keyboard's current profile cannot be read");
    return -1;
  }
  if (current >= kProfileCount) {
    console_.Message("the keyboard names profile " + std::to_string(current) +
                     " as current; give --profile 0, 1 or 2");
    return -1;
  }
  return current;
}

}  // namespace raderu::ctl
