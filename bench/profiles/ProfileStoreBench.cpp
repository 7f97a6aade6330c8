// Profile files and the apply pipeline at their largest:
//  - validate + load, and save, of a file with 100 macros of 2000 events (about 1.7 MB);
//  - applying the current profile to the virtual keyboard with a macro list that fills the
//    largest macro space the keyboard can announce (state byte 11 = 255: 32640 bytes).
// The apply counts its packets: a real keyboard answers one report per millisecond, so
// packets x 1 ms is what the keyboard itself takes, beside the program's own time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "../../tests/support/TempDir.h"
#include "device/DeviceLink.h"
#include "device/ReportTrace.h"
#include "macros/MacroArea.h"
#include "platform/ExeFolder.h"
#include "profiles/KeyMap.h"
#include "profiles/KeyboardWrite.h"
#include "profiles/ProfileFile.h"
#include "profiles/StoreContext.h"
#include "profiles/StoreOperations.h"
#include "profiles/UserFolder.h"

namespace raderu {
namespace {

class QuietWindow : public StoreUi, public UserPrompts, public MainWindowLink {
 public:
  void RefreshPanel() override {}
  bool IsKeyDialogOpen() override { return false; }
  bool ProfileManagerHasChanges() override { return false; }
  void SelectProfileManagerRow(int) override {}
  bool IsModified() override { return modified; }
  void SetModified(bool value) override { modified = value; }
  void RunApply() override {}
  void RebuildProfileMenu() override {}
  void HideMainWindow() override {}
  bool WaitForInitDone(std::chrono::milliseconds) override { return true; }
  void SetTrayIcon(int) override {}
  PromptAnswer ShowPrompt(std::u16string_view, std::u16string_view, PromptKind, bool) override {
    return PromptAnswer::kOk;
  }
  intptr_t Send(uint32_t, uint32_t, intptr_t) override { return 0; }
  void Post(uint32_t, uint32_t, intptr_t) override {}

  bool modified = false;
};

double Seconds(clockid_t clock) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The processor time of the thread that writes, and the wall time, when its first report
// leaves for the keyboard.
class FirstReportTap : public ReportTap {
 public:
  FirstReportTap() { AttachReportTap(*this); }
  ~FirstReportTap() override { DetachReportTap(*this); }
  void Arm() { seen_ = false; }
  void OnReport(TraceDirection direction, TraceUnit unit, std::span<const uint8_t>,
                std::string_view) override {
    if (direction != TraceDirection::kWritten || unit != TraceUnit::kControl || seen_) return;
    seen_ = true;
    threadCpu = Seconds(CLOCK_THREAD_CPUTIME_ID);
    wall = Seconds(CLOCK_MONOTONIC);
  }
  double threadCpu = 0, wall = 0;

 private:
  std::atomic<bool> seen_{true};
};

MacroRecord MacroOf(uint16_t id, int events, std::u16string_view name) {
  MacroRecord m;
  SetMacroName(m, name);
  m.macroId = id;
  m.repeatCount = 1;
  m.eventCount = static_cast<uint16_t>(events);
  for (int i = 0; i < events; ++i) {
    m.events[i] = {static_cast<uint32_t>(10 * (i % 50)), static_cast<uint16_t>(0x10 + i % 26),
                   static_cast<uint16_t>(i % 2)};
  }
  return m;
}

// 100 macros of 2000 events and a text on every fourth key of profile 0.
ProfileStore LargestStore() {
  ProfileStore store;
  CreateEmptyProfile(store);
  for (uint16_t id = 1; id <= kMaxMacros; ++id) {
    store.Macros().push_back(MacroOf(id, kMaxMacroEvents, u"A recorded macro"));
  }
  for (int r = 0; r < 256; r += 4) {
    store.Header()->records[static_cast<size_t>(r)].type = 6;
    store.SetText(r, u"A text block typed by the key");
  }
  return store;
}

void BM_ValidateAndLoad(benchmark::State& state) {
  test::TempDir folder;
  ProfileStore store = LargestStore();
  const auto path = folder / "largest.vkp";
  SaveProfileFile(path, store, false);
  QuietWindow prompts;
  for (auto _ : state) {
    ProfileStore loaded;
    if (ValidateProfileFile(path, prompts) != 1 || LoadProfileFile(path, loaded) != 1 ||
        loaded.Count() != kMaxMacros || loaded.Macros().back().eventCount != kMaxMacroEvents) {
      state.SkipWithError("the file did not load");
      break;
    }
    benchmark::DoNotOptimize(loaded.Count());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ValidateAndLoad)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
  test::TempDir folder;
  ProfileStore store = LargestStore();
  const auto path = folder / "largest.vkp";
  for (auto _ : state) {
    if (!SaveProfileFile(path, store, false)) {
      state.SkipWithError("the file was not written");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

constexpr uint8_t kLargestSpaceUnits = 255;
constexpr uint32_t kLargestSpace = kLargestSpaceUnits * 128u;  // 32640

// 100 macros of 80 events, and twelve one-letter names: 16 + 200 + 100 x 324 + 24 bytes,
// exactly the largest space, names included.
MacroList ListFillingTheLargestSpace() {
  MacroList list;
  for (uint16_t id = 1; id <= kMaxMacros; ++id) {
    const char16_t name[2] = {static_cast<char16_t>(id <= 12 ? u'A' + id - 1 : 0), 0};
    list.push_back(MacroOf(id, 80, name));
  }
  return list;
}

// The store's Apply of the current profile to the virtual keyboard in a temporary image.
class VirtualKeyboardApply {
 public:
  VirtualKeyboardApply() {
    ::setenv("ZURAZID_VIRTUAL", (folder_ / "keyboard.img").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    ready_ = link_.Load(ExecutableFolder() / "libZurazid.so") == LinkLoadResult::kReady;
    if (!ready_) return;
    link_.OpenUnits();
    writeArea_ = reinterpret_cast<ZurazidVirtualWriteAreaFn>(
        link_.ResolveLibraryName("ZurazidVirtualWriteArea"));
    auto writeArea = writeArea_;
    takeRequests_ = reinterpret_cast<ZurazidVirtualTakeRequestsFn>(
        link_.ResolveLibraryName("ZurazidVirtualTakeRequests"));
    const uint8_t units = kLargestSpaceUnits;
    writeArea(ZURAZID_AREA_DEVICE_STATE, 11, &units, 1);
    link_.Values().macroSpace = kLargestSpace;
    link_.Values().currentProfile = 0;
    CreateEmptyProfile(store_);
    store_.Macros() = ListFillingTheLargestSpace();
    store_.Block(0)[30] = {4, 1, 100, 0, 0};  // A plays the last macro
    // The working file the window keeps: Apply replaces it before writing the keyboard.
    ready_ = EnsureUserFolder() && SaveProfileFile(WorkingFilePath(), store_, false);
  }
  ~VirtualKeyboardApply() {
    link_.EndLibrary();
    link_.WaitForNotificationThreads();
    ::unsetenv("ZURAZID_VIRTUAL");
    ::unsetenv("XDG_DATA_HOME");
  }
  bool Ready() const { return ready_; }
  int Apply() { return WriteToKeyboard(context_, false); }
  // Apply as the window runs it: the working file saved, then the keyboard written.
  int ApplyChanges() {
    window_.modified = true;
    return raderu::ApplyChanges(context_);
  }
  // The keyboard's macro area and key maps cleared, so that every report of the next Apply
  // changes the keyboard (and its image must be saved).
  void ClearWrittenAreas() {
    const std::vector<uint8_t> zeros(kLargestSpace, 0);
    writeArea_(ZURAZID_AREA_MACROS, 0, zeros.data(), kLargestSpace);
    writeArea_(ZURAZID_AREA_KEY_MAPS, 0, zeros.data(), 3 * 378);
  }
  int TakePackets() {
    std::vector<uint8_t> requests(64 * 1024);
    return takeRequests_(requests.data(), 1024);
  }

 private:
  test::TempDir folder_;
  CDeviceLink link_;
  ProfileStore store_;
  StoreSnapshot snapshot_;
  QuietWindow window_;
  StoreContext context_{store_, snapshot_, link_, window_, window_, window_};
  ZurazidVirtualTakeRequestsFn takeRequests_ = nullptr;
  ZurazidVirtualWriteAreaFn writeArea_ = nullptr;
  bool ready_ = false;
};

void BM_ApplyCurrentProfile(benchmark::State& state) {
  VirtualKeyboardApply keyboard;
  if (!keyboard.Ready()) {
    state.SkipWithError("libZurazid.so not found beside the benchmark");
    return;
  }
  keyboard.TakePackets();
  if (keyboard.Apply() != 1) {
    state.SkipWithError("the apply failed");
    return;
  }
  const int packets = keyboard.TakePackets();
  for (auto _ : state) {
    if (keyboard.Apply() != 1) {
      state.SkipWithError("the apply failed");
      break;
    }
  }
  state.counters["packets"] = packets;
  state.counters["keyboard_ms"] = packets * 1.0;  // one report per millisecond
  state.counters["macro_area_bytes"] = MeasureMacroArea(ListFillingTheLargestSpace()).withNames;
}
BENCHMARK(BM_ApplyCurrentProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same Apply when every report changes the keyboard: the virtual keyboard saves its image
// at each one, and flushes it to the disk once per group.
void BM_ApplyChangingEveryReport(benchmark::State& state) {
  VirtualKeyboardApply keyboard;
  if (!keyboard.Ready()) {
    state.SkipWithError("libZurazid.so not found beside the benchmark");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    keyboard.ClearWrittenAreas();
    keyboard.TakePackets();
    state.ResumeTiming();
    if (keyboard.Apply() != 1) {
      state.SkipWithError("the apply failed");
      break;
    }
  }
  state.counters["packets"] = keyboard.TakePackets();
}
BENCHMARK(BM_ApplyChangingEveryReport)->Unit(benchmark::kMillisecond)->UseRealTime();

// Apply as the window's worker runs it (the working file saved with its fsync, then the
// keyboard written), 100 macros of 80 events: the writing thread's processor time up to the
// first report and in all, against the keyboard's own time (one report per millisecond), and
// how long the wait for the disk took before the first report.
void BM_ApplyChanges(benchmark::State& state) {
  VirtualKeyboardApply keyboard;
  if (!keyboard.Ready()) {
    state.SkipWithError("libZurazid.so not found beside the benchmark");
    return;
  }
  FirstReportTap tap;
  double firstCpu = 0, firstWall = 0, totalCpu = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    keyboard.TakePackets();
    tap.Arm();
    const double cpu0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double wall0 = Seconds(CLOCK_MONOTONIC);
    if (keyboard.ApplyChanges() != 1) {
      state.SkipWithError("the apply failed");
      break;
    }
    totalCpu += Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
    firstCpu += tap.threadCpu - cpu0;
    firstWall += tap.wall - wall0;
    ++runs;
  }
  if (runs == 0) return;
  const int packets = keyboard.TakePackets();
  const double n = static_cast<double>(runs);
  state.counters["packets"] = packets;
  state.counters["own_cpu_ms"] = 1000 * totalCpu / n;
  state.counters["own_share_of_usb_pct"] = 100 * (1000 * totalCpu / n) / packets;
  state.counters["first_report_cpu_ms"] = 1000 * firstCpu / n;
  state.counters["first_report_disk_wait_ms"] = 1000 * (firstWall - firstCpu) / n;
}
BENCHMARK(BM_ApplyChanges)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's side of an apply alone: snapshot, macro area and key map, nothing sent.
void BM_PrepareApply(benchmark::State& state) {
  ProfileStore store;
  CreateEmptyProfile(store);
  store.Macros() = ListFillingTheLargestSpace();
  StoreSnapshot snapshot;
  const KeyMapBlock defaultMap = BuiltInDefaultKeyMap();
  for (auto _ : state) {
    MakeSnapshot(store, snapshot);
    const MacroAreaSize size = MeasureMacroArea(snapshot.macros);
    std::vector<uint8_t> area(size.withNames);
    BuildMacroArea(snapshot.macros, area, true);
    const ConstAssignmentBlock block(snapshot.headerBlock->records.data(), kRecordsPerBlock);
    benchmark::DoNotOptimize(EncodeKeyMap(block, defaultMap, snapshot.macros));
    benchmark::DoNotOptimize(area.data());
  }
}
BENCHMARK(BM_PrepareApply)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace raderu
