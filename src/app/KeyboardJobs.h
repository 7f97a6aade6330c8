#pragma once
// KeyboardJobs: the windows' side of the keyboard worker. Every keyboard transaction a window
// starts is handed over here as a job: its `work` runs on the worker's thread, its `then` on
// the window's thread with the work's result. One job is out at a time and jobs run in the
// order they were asked for, so a job may read and change the models its work left behind
// without racing the next job.
//
// Input that would change what is being written waits: Hold() keeps it until the jobs asked
// for before it have ended, then runs it on the window's thread; the jobs it asks for run
// before those asked for after it.
#include <QObject>
#include <deque>
#include <functional>

#include "device/KeyboardWorker.h"

namespace raderu {

enum class KeyboardJob {
  kApply,
  kRestore,
  kLighting,
  kReadBack,
  kProfileSwitch,
  kReportRate,
  kAttachRefresh,
  // A window's other keyboard work: the profile manager's Apply, the boot-mode command, the
  // test command.
  kWindowRequest,
};

class KeyboardJobs : public QObject {
  Q_OBJECT

 public:
  explicit KeyboardJobs(KeyboardWorker& worker, QObject* parent = nullptr);
  ~KeyboardJobs() override;

  // Queues a job; false, and nothing queued, once Stop() was called.
  bool Run(KeyboardJob kind, std::function<int()> work, std::function<void(int)> then = {});
  // While a job is out or queued: keeps `input` until they have ended and returns true. When
  // nothing is under way: false, and the caller goes on at once.
  bool Hold(std::function<void()> input);
  bool Busy() const { return out_ || !queue_.empty(); }
  // A job of this kind is out or queued.
  bool Pending(KeyboardJob kind) const;
  // True on the worker's thread: a job's work that needs another write does it in place.
  bool OnWorkerThread() const { return worker_.OnWorkerThread(); }

  // Waits, with the window's events running, until nothing is under way or `limitMs` passed.
  // True when idle.
  bool WaitUntilIdle(int limitMs);
  // The job out finishes (its `then` still runs), every queued job and held input is dropped,
  // and nothing new is taken. Returns when the worker has ended.
  void Stop();
  // The program's end was asked for: queued jobs and held input are dropped and nothing new is
  // taken; the job out goes on (Stop waits for it).
  void Refuse();
  // Far longer than three attempts of every packet of the longest write.
  static constexpr int kStopLimitMs = 60000;
  bool Stopped() const { return stopped_; }

 signals:
  void Started(raderu::KeyboardJob kind);
  void Finished(raderu::KeyboardJob kind, int result);
  // Busy() changed.
  void BusyChanged(bool busy);

 private:
  struct Entry {
    KeyboardJob kind{};
    std::function<int()> work;      // empty: held input
    std::function<void(int)> then;  // jobs
    std::function<void()> input;    // held input
  };
  void Pump();
  void StartJob(Entry entry);
  void JobEnded(KeyboardJob kind, int result, std::function<void(int)> then);
  void SetBusy();

  KeyboardWorker& worker_;
  std::deque<Entry> queue_;
  // Jobs asked for while held input runs: they go before everything queued behind it.
  std::deque<Entry>* insertFront_ = nullptr;
  bool out_ = false;
  KeyboardJob outKind_{};
  bool pumping_ = false;
  bool stopped_ = false;
  bool busyShown_ = false;
};

}  // namespace raderu
