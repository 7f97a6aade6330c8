/*
 * Serves the keyboard through a Transport. entries_ holds the last enumeration and units_ the
 * nodes opened per usage pair; each unit may have a reader thread that hands its reports to the
 * read listeners. A watcher thread waits for hotplug notice, or on a timer when the transport
 * offers none. Rescan then refreshes entries_, retires vanished or failed units, reopens units
 * that are read and reports count changes. Writes and feature calls go through CallOnUnit, which
 * reopens a failed unit once. Threads are joined only outside mutex_.
 */
#include "hid/HidBackend.h"

#include <algorithm>
#include <array>

#include "DiagnosisRecord.h"
#include "Diagnostics.h"
#include "hid/TimerWatch.h"

namespace zurazid::hid {
namespace {

UsagePair UsageOfEntry(const DeviceEntry& e) {
  return {e.usagePage, e.usage};
}

// The number of listed interfaces carrying this usage pair, which the program sees as the keyboard
// count.
int32_t CountIn(const std::vector<DeviceEntry>& entries, UsagePair usage) {
  return static_cast<int32_t>(
      std::count_if(entries.begin(), entries.end(),
                    [usage](const DeviceEntry& e) { return UsageOfEntry(e) == usage; }));
}

}  // namespace

HidBackend::HidBackend(std::unique_ptr<Transport> transport) : transport_(std::move(transport)) {
  // Enumerated before the watcher starts, so DeviceCount has an answer right after Init.
  entries_ = transport_->Enumerate(kVendorId, kProductId);
  watch_ = transport_->WatchHotplug();
  // Without hotplug support, the keyboard list is polled every kRescanPeriod.
  if (!watch_) watch_ = std::make_unique<TimerWatch>(kRescanPeriod);
  watcher_ = std::thread([this] { WatchLoop(); });
}

HidBackend::~HidBackend() {
  Shutdown();
}

void HidBackend::Shutdown() {
  // Runs once. The destructor after an explicit Shutdown returns at once.
  if (stopping_.exchange(true)) return;
  // Wakes the watcher out of Wait, so the join does not wait for the next notice or timer tick.
  watch_->Interrupt();
  if (watcher_.joinable()) watcher_.join();
  std::vector<UnitPtr> all;
  {
    std::lock_guard lock(mutex_);
    // Taken out under the lock but closed after it: closing joins readers, whose callbacks may
    // call entry points that take mutex_.
    all.swap(units_);
  }
  Close(all);
  // Cleared only after every thread has ended, so no callback runs once Shutdown returns.
  requests_.Clear();
}

// ---- Units --------------------------------------------------------------------------

HidBackend::UnitPtr HidBackend::UnitFor(UsagePair usage, bool withReader) {
  // A unit that the program reads always gets its reader, also when a write reopens it.
  withReader = withReader || !requests_.Readers(usage).empty();
  // Units replaced here are joined after mutex_ is released.
  std::vector<UnitPtr> retired;
  UnitPtr unit;
  {
    std::lock_guard lock(mutex_);
    // Checked under the lock, so no unit or reader is started after Shutdown has emptied units_.
    if (stopping_) return nullptr;
    auto it = std::find_if(units_.begin(), units_.end(),
                           [usage](const UnitPtr& u) { return u->usage == usage; });
    // A unit marked gone is replaced by a fresh open of the same usage pair.
    if (it != units_.end() && (*it)->gone) {
      retired.push_back(*it);
      units_.erase(it);
      it = units_.end();
    }
    unit = it != units_.end() ? *it : OpenUnitLocked(usage);
    // At most one reader per unit: a reader that already exists is kept.
    if (unit && withReader && !unit->reader.joinable()) {
      // The captured shared_ptr keeps the OpenUnit alive as long as its reader runs.
      unit->reader = std::thread([this, unit] { ReadLoop(*unit); });
    }
  }
  Close(retired);
  return unit;
}

HidBackend::UnitPtr HidBackend::OpenUnitLocked(UsagePair usage) {
  auto entry = std::find_if(entries_.begin(), entries_.end(),
                            [usage](const DeviceEntry& e) { return UsageOfEntry(e) == usage; });
  // Null while the keyboard is absent. Rescan opens read units once the keyboard is listed again.
  if (entry == entries_.end()) return nullptr;
  auto handle = transport_->Open(entry->path);
  if (!handle) {
    Log(1, "cannot open %s", entry->path.c_str());
    return nullptr;
  }
  const std::vector<uint8_t> descriptor = transport_->ReportDescriptor(entry->path);
  // Without its descriptor a node is known to number its reports only when it carries
  // more than one collection.
  const bool shared = std::count_if(entries_.begin(), entries_.end(), [&](const DeviceEntry& e) {
                        return e.path == entry->path;
                      }) > 1;
  auto unit = std::make_shared<OpenUnit>();
  unit->usage = usage;
  unit->path = entry->path;
  unit->handle = std::move(handle);
  // An empty descriptor falls back to a filter that only knows whether the node numbers its
  // reports.
  unit->filter = descriptor.empty()
                     ? ReportFilter::All(shared)
                     : ReportFilter::ForUnit(ParseReportDescriptor(descriptor), usage);
  units_.push_back(unit);
  return unit;
}

template <typename Call>
int HidBackend::CallOnUnit(UsagePair usage, Call&& call) {
  // The first failure marks the unit gone, so the second UnitFor retires it and opens the node
  // again. A second failure returns -1.
  for (int attempt = 0; attempt < 2; ++attempt) {
    UnitPtr unit = UnitFor(usage, false);
    if (!unit) return -1;
    // Calls on one unit are serialized, so two threads never use its handle at the same time.
    std::lock_guard lock(unit->callMutex);
    const int result = call(*unit);
    if (result >= 0) return result;
    unit->gone = true;
  }
  return -1;
}

void HidBackend::Close(std::vector<UnitPtr>& units) {
  for (const UnitPtr& unit : units) unit->stop = true;
  for (const UnitPtr& unit : units) {
    if (!unit->reader.joinable()) continue;
    if (unit->reader.get_id() == std::this_thread::get_id()) {
      // Joining its own thread would never return.
      unit->reader.detach();  // closed from its own callback: it ends by itself
    } else {
      unit->reader.join();
    }
  }
  units.clear();
}

void HidBackend::ReadLoop(OpenUnit& unit) {
  std::array<uint8_t, 1024> report;
  ZurazidUnitState state{};
  // stop is checked between reads, and kReadWaitMs bounds each wait, so Close's join returns
  // within about that time.
  while (!unit.stop) {
    // Two bytes kept spare: lastInput of even a one-byte report has two readable bytes.
    const int n = unit.handle->Read(report.data(), report.size() - 2, kReadWaitMs);
    if (n < 0) {
      unit.gone = true;
      Log(1, "unit %04X:%04X on %s is gone", unit.usage.usagePage, unit.usage.usage,
          unit.path.c_str());
      return;
    }
    const size_t size = static_cast<size_t>(n);
    // Skips reports the filter rejects and reports with nothing past the data offset.
    if (!unit.filter.Accepts(report.data(), size) || size <= unit.filter.DataOffset()) continue;
    // With the two bytes zeroed, a report of one byte past the offset still gives lastInput[0] and
    // lastInput[1]; the second of these is 0.
    report[size] = 0;
    report[size + 1] = 0;
    state.lastInput = report.data() + unit.filter.DataOffset();
    // Listeners are fetched again for every report, so a deleted request gets nothing after the
    // report in progress.
    for (const Listener& listener : requests_.Readers(unit.usage)) {
      DeliverData(listener, report.data(), static_cast<uint32_t>(size), &state);
    }
  }
}

// ---- Presence -----------------------------------------------------------------------

void HidBackend::WatchLoop() {
  while (!stopping_) {
    watch_->Wait();
    // Interrupt wakes Wait, so stopping_ is checked again before a rescan.
    if (stopping_) return;
    Rescan();
  }
}

std::vector<DeviceEntry> HidBackend::EnumerateNow() {
  // Serializes enumeration between Rescan and DescribeInterfaces.
  std::lock_guard lock(enumerateMutex_);
  return transport_->Enumerate(kVendorId, kProductId);
}

void HidBackend::Rescan() {
  std::vector<DeviceEntry> entries = EnumerateNow();
  std::vector<UnitPtr> retired;
  {
    std::lock_guard lock(mutex_);
    entries_ = std::move(entries);
    std::erase_if(units_, [&](const UnitPtr& unit) {
      const bool listed = std::any_of(entries_.begin(), entries_.end(), [&](const DeviceEntry& e) {
        return e.path == unit->path && UsageOfEntry(e) == unit->usage;
      });
      // A unit is kept only if its path still lists its usage pair and it has not failed.
      if (listed && !unit->gone) return false;
      retired.push_back(unit);
      return true;
    });
  }
  Close(retired);
  // Units come back before the program hears of the keyboard, so it can talk at once.
  for (UsagePair usage : requests_.UnitsRead()) UnitFor(usage, true);
  std::vector<DeviceEntry> listed;
  {
    std::lock_guard lock(mutex_);
    // A copy, so the count function called under the request table's lock never takes mutex_.
    listed = entries_;
  }
  for (const PresenceChange& change : requests_.TakePresenceChanges(
           [&listed](UsagePair usage) { return CountIn(listed, usage); })) {
    // Delivered after the table lock is released, with the count for that request's usage pair.
    DeliverPresence(change.listener, change.count);
  }
}

int32_t HidBackend::CountOf(UsagePair usage) {
  std::lock_guard lock(mutex_);
  return CountIn(entries_, usage);
}

// ---- Entry points -------------------------------------------------------------------

int32_t HidBackend::DeviceCount(const ZurazidUnit& unit) {
  return NamesOurKeyboard(unit) ? CountOf(UsageOf(unit)) : 0;
}

int32_t HidBackend::WatchPresence(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                                  int32_t* unitId) {
  if (!NamesOurKeyboard(unit)) return 0;
  const int32_t id =
      requests_.Add(RequestKind::kPresence, UsageOf(unit), callback, tag, CountOf(UsageOf(unit)));
  if (unitId != nullptr) *unitId = id;
  return 1;
}

int32_t HidBackend::AsyncRead(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                              int32_t* unitId) {
  if (!NamesOurKeyboard(unit)) return 0;
  const UsagePair usage = UsageOf(unit);
  const int32_t id = requests_.Add(RequestKind::kRead, usage, callback, tag, CountOf(usage));
  // The result is ignored: an absent keyboard still leaves a valid request.
  UnitFor(usage, true);  // opened now when the keyboard is there, else when it arrives
  if (unitId != nullptr) *unitId = id;
  return 1;
}

int32_t HidBackend::WriteOne(const ZurazidUnit& unit, const uint8_t* data, uint32_t size) {
  if (!NamesOurKeyboard(unit)) return 0;
  // Zero-filled, so every write is exactly kReportSize bytes; longer data is cut to that size.
  std::array<uint8_t, kReportSize> report{};
  std::copy_n(data, std::min<size_t>(size, report.size()), report.begin());
  const int written = CallOnUnit(UsageOf(unit), [&report](OpenUnit& u) {
    return u.handle->Write(report.data(), report.size());
  });
  return written > 0 ? 1 : 0;
}

int32_t HidBackend::StatusWrite(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                                const uint8_t* data, uint32_t size, int32_t* unitId) {
  if (unitId != nullptr) *unitId = 0;
  if (!NamesOurKeyboard(unit) || size == 0) return 0;
  const int written =
      CallOnUnit(UsageOf(unit), [&](OpenUnit& u) { return u.handle->Write(data, size); });
  if (written <= 0) return 0;
  // Recorded only after a successful write. The request gets no events and exists so the program
  // has an id to delete.
  const int32_t id = requests_.Add(RequestKind::kStatus, UsageOf(unit), callback, tag, 1);
  if (unitId != nullptr) *unitId = id;
  return 1;
}

int32_t HidBackend::StatusGet(const ZurazidUnit& unit, ZurazidCallback callback, uint32_t tag,
                              const uint8_t* data, uint32_t size) {
  if (!NamesOurKeyboard(unit) || size == 0) return 0;
  // Example: size 1 gives a 3-byte buffer, so lastInput at report+1 still has two readable bytes.
  // GetFeature is still asked for size bytes, with the report id copied into byte 0.
  std::vector<uint8_t> report(std::max<size_t>(size, 3));  // lastInput: two readable bytes
  report[0] = data[0];
  const int got = CallOnUnit(UsageOf(unit), [&report, size](OpenUnit& u) {
    return u.handle->GetFeature(report.data(), size);
  });
  if (got <= 0) return 0;
  if (callback != nullptr) {
    const ZurazidUnitState state{{}, report.data() + 1};
    DeliverData(Listener{callback, tag}, report.data(), static_cast<uint32_t>(got), &state);
  }
  // Returns the byte count received, not 1.
  return got;
}

int32_t HidBackend::SetFeature(const ZurazidUnit& unit, const uint8_t* data, uint32_t size) {
  if (!NamesOurKeyboard(unit) || size == 0) return 0;
  const int sent =
      CallOnUnit(UsageOf(unit), [&](OpenUnit& u) { return u.handle->SendFeature(data, size); });
  return sent > 0 ? 1 : 0;
}

int32_t HidBackend::DeleteRequest(int32_t unitId) {
  return requests_.Remove(unitId) ? 1 : 0;
}

int32_t HidBackend::DeleteRequests(ZurazidCallback callback) {
  return requests_.RemoveAll(callback);
}

// A fresh enumeration, so that the answer shows the system as it is now.
void HidBackend::DescribeInterfaces(ZurazidDiagnosis& out) {
  const std::vector<DeviceEntry> entries = EnumerateNow();
  // Holds the full number of interfaces even when only the first ZURAZID_MAX_INTERFACES fit in the
  // array.
  out.interfaceCount = static_cast<int32_t>(entries.size());
  const size_t filled = std::min<size_t>(entries.size(), ZURAZID_MAX_INTERFACES);
  for (size_t i = 0; i < filled; ++i) {
    const DeviceEntry& entry = entries[i];
    ZurazidInterfaceInfo& info = out.interfaces[i];
    info.vendorId = entry.vendorId;
    info.productId = entry.productId;
    info.interfaceNumber = entry.interfaceNumber;
    info.usagePage = entry.usagePage;
    info.usage = entry.usage;
    // Tries each node's open afresh; openable follows from that result being 0.
    info.openError = transport_->OpenError(entry.path);
    info.openable = info.openError == 0 ? 1 : 0;
    CopyText(info.node, entry.path);
  }
}

}  // namespace zurazid::hid
