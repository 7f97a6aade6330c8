#include "app/KeyboardJobs.h"

#include <QEventLoop>
#include <QTimer>

namespace raderu {

KeyboardJobs::KeyboardJobs(KeyboardWorker& worker, QObject* parent)
    : QObject(parent), worker_(worker) {}

KeyboardJobs::~KeyboardJobs() {
  Stop();
}

bool KeyboardJobs::Run(KeyboardJob kind, std::function<int()> work, std::function<void(int)> then) {
  if (stopped_) return false;
  Entry entry{kind, std::move(work), std::move(then), {}};
  if (insertFront_ != nullptr) {
    insertFront_->push_back(std::move(entry));
  } else {
    queue_.push_back(std::move(entry));
  }
  Pump();
  SetBusy();
  return true;
}

bool KeyboardJobs::Hold(std::function<void()> input) {
  if (stopped_) return true;  // after the stop, input is dropped
  // Held input that runs now has had its turn.
  if (insertFront_ != nullptr || !Busy()) return false;
  queue_.push_back(Entry{KeyboardJob::kLighting, {}, {}, std::move(input)});
  return true;
}

bool KeyboardJobs::Pending(KeyboardJob kind) const {
  if (out_ && outKind_ == kind) return true;
  for (const Entry& entry : queue_) {
    if (entry.work && entry.kind == kind) return true;
  }
  return false;
}

void KeyboardJobs::Pump() {
  if (pumping_) return;
  pumping_ = true;
  while (!out_ && !stopped_ && !queue_.empty()) {
    Entry entry = std::move(queue_.front());
    queue_.pop_front();
    if (entry.work) {
      StartJob(std::move(entry));
      break;
    }
    // Held input runs now; the jobs it asks for go first.
    std::deque<Entry> asked;
    insertFront_ = &asked;
    entry.input();
    insertFront_ = nullptr;
    while (!asked.empty()) {
      queue_.push_front(std::move(asked.back()));
      asked.pop_back();
    }
  }
  pumping_ = false;
  SetBusy();
}

void KeyboardJobs::StartJob(Entry entry) {
  out_ = true;
  outKind_ = entry.kind;
  emit Started(entry.kind);
  // This object outlives the worker's thread (Stop joins it), and the queued call is dropped
  // when this object goes before the window's thread takes it.
  const bool posted = worker_.Post([this, kind = entry.kind, work = std::move(entry.work),
                                    then = std::move(entry.then)]() mutable {
    const int result = work();
    QMetaObject::invokeMethod(
        this,
        [this, kind, result, then = std::move(then)]() mutable {
          JobEnded(kind, result, std::move(then));
        },
        Qt::QueuedConnection);
  });
  if (!posted) {
    out_ = false;
    stopped_ = true;
  }
}

void KeyboardJobs::JobEnded(KeyboardJob kind, int result, std::function<void(int)> then) {
  out_ = false;
  if (then) then(result);
  emit Finished(kind, result);
  Pump();
}

void KeyboardJobs::SetBusy() {
  const bool busy = Busy();
  if (busy == busyShown_) return;
  busyShown_ = busy;
  emit BusyChanged(busy);
}

bool KeyboardJobs::WaitUntilIdle(int limitMs) {
  if (!Busy()) return true;
  QEventLoop wait;
  QTimer limit;
  limit.setSingleShot(true);
  connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
  connect(this, &KeyboardJobs::BusyChanged, &wait, [&wait](bool busy) {
    if (!busy) wait.quit();
  });
  limit.start(limitMs);
  wait.exec();
  return !Busy();
}

void KeyboardJobs::Refuse() {
  stopped_ = true;
  queue_.clear();
  SetBusy();
}

void KeyboardJobs::Stop() {
  stopped_ = true;
  queue_.clear();
  // The job out ends on the worker with the window's events running: its work may be waiting
  // for the window's thread (what the lighting model shows, a question). Its result is still
  // taken, so the window learns how the last write ended.
  if (out_) {
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &wait, &QEventLoop::quit);
    connect(this, &KeyboardJobs::Finished, &wait, &QEventLoop::quit);
    limit.start(kStopLimitMs);
    if (out_) wait.exec();
  }
  worker_.Stop();
  SetBusy();
}

}  // namespace raderu
