#include "profiles/KeyboardWrite.h"

#include <mutex>
#include <new>
#include <vector>

#include "device/WriteCheck.h"
#include "macros/MacroArea.h"
#include "platform/LangText.h"
#include "profiles/CurrentProfile.h"
#include "profiles/KeyMap.h"
#include "profiles/ProfileFileFormat.h"
#include "profiles/StoreLocks.h"

namespace raderu {
namespace {

struct EncodedWrite {
  std::vector<uint8_t> macroArea;
  bool withNames = true;
  std::vector<int> profiles;
  std::vector<KeyMapBlock> keyMaps;  // one per profile, in the same order
};

void ShowTopmost(StoreContext& context, std::string_view textKey) {
  context.prompts.ShowPrompt(LangText(textKey), u"", PromptKind::kOk, true);
}

// Everything the keyboard will be sent, worked out before the first command. False when
// nothing may be sent.
bool Encode(StoreContext& context, bool allProfiles, EncodedWrite& out) {
  const StoreSnapshot& snapshot = context.snapshot;
  const MacroAreaSize size = MeasureMacroArea(snapshot.macros);
  const uint32_t space = context.link.Values().macroSpace.load();
  if (space < size.withoutNames) {
    ShowTopmost(context, "EXTRA_MACRO_TOO_LONG");
    return false;
  }
  out.withNames = size.withNames <= space;
  out.macroArea.resize(out.withNames ? size.withNames : size.withoutNames);
  if (BuildMacroArea(snapshot.macros, out.macroArea, out.withNames) != 1) return false;

  if (allProfiles) {
    out.profiles = {0, 1, 2};
  } else {
    const int current = GetCurrentProfile(context.link);
    if (current < 0 || current >= kProfileCount) return false;
    out.profiles = {current};
  }
  const KeyMapBlock defaultMap = KeyboardDefaultKeyMap();
  for (int p : out.profiles) {
    const ConstAssignmentBlock block(
        snapshot.headerBlock->records.data() + static_cast<size_t>(p) * kRecordsPerBlock,
        kRecordsPerBlock);
    out.keyMaps.push_back(EncodeKeyMap(block, defaultMap, snapshot.macros));
  }
  return true;
}

// After a group in which some request needed a second attempt, whether the keyboard holds
// what was sent (device/WriteCheck.h).
bool ReadsBack(CDeviceLink& link, const EncodedWrite& write) {
  if (!MacroAreaReadsBack(link, write.macroArea)) return false;
  for (size_t i = 0; i < write.profiles.size(); ++i) {
    if (!KeyMapReadsBack(link, write.profiles[i], KeyMapBytes(write.keyMaps[i]))) return false;
  }
  return true;
}

// A write is done only when every data command and the closing command 2 succeeded, and,
// after a retry, the keyboard reads back what was sent.
bool Send(CDeviceLink& link, const EncodedWrite& write) {
  const RetryWatch retries(link);
  link.BeginGroup();  // its result does not stop the group
  TransactResult result = link.WriteMacroArea(write.macroArea);
  for (size_t i = 0; i < write.profiles.size() && Succeeded(result); ++i) {
    result = link.WriteKeyMap(write.profiles[i], KeyMapBytes(write.keyMaps[i]));
  }
  const TransactResult end = link.EndGroup();
  if (!Succeeded(result) || !Succeeded(end)) return false;
  return !retries.Retried() || ReadsBack(link, write);
}

}  // namespace

bool MakeSnapshot(ProfileStore& store, StoreSnapshot& snapshot) {
  snapshot.Free();
  if (!store.HasHeaderBlock()) return false;
  std::vector<uint8_t> strings = PackTexts(store);
  auto block = std::make_unique<HeaderBlock>(*store.Header());
  block->fileHeader = MakeFileHeader(store.Count(), store.StringBytes());
  snapshot.macros = store.Macros();
  snapshot.stringArea = std::move(strings);
  snapshot.headerBlock = std::move(block);
  return true;
}

int WriteKeyMaps(StoreContext& context, bool allProfiles) {
  std::lock_guard lock(SnapshotLock());
  if (!context.snapshot.headerBlock) return 0;
  EncodedWrite write;
  try {
    if (!Encode(context, allProfiles, write)) return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const bool written = Send(context.link, write);
  if (!write.withNames) ShowTopmost(context, "EXTRA_PROFILE_SPACE_TIGHT");
  return written ? 1 : 0;
}

int WriteToKeyboard(StoreContext& context, bool allProfiles) {
  std::unique_lock storeLock(StoreLock());
  return WriteToKeyboard(context, allProfiles, storeLock);
}

int WriteToKeyboard(StoreContext& context, bool allProfiles,
                    std::unique_lock<std::recursive_mutex>& storeLock) {
  // Held from the snapshot to the end of the write: no other write's snapshot comes between.
  std::lock_guard snapshotLock(SnapshotLock());
  try {
    if (!MakeSnapshot(context.store, context.snapshot)) return 0;
  } catch (const std::bad_alloc&) {
    context.snapshot.Free();
    return 0;
  }
  // The encoder reads the snapshot alone, macro positions included: the store is free for
  // other threads while the keyboard is written.
  storeLock.unlock();
  return WriteKeyMaps(context, allProfiles);
}

}  // namespace raderu
