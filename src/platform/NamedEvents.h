#pragma once
// The main window's 208 named events "Raderu_Event_Main_01" ... "Raderu_Event_Main_208":
// auto-reset events, initially not set, that exist for other processes; the program itself
// never waits on them. Here they are POSIX named semaphores ("/Raderu_Event_Main_NN", count
// 0, owner-only), unlinked when closed.
#include <string>
#include <thread>
#include <vector>

namespace raderu {

inline constexpr int kNamedEventCount = 208;

// "%sMain_%02d" with the prefix "Raderu_Event_" and number 1-208.
std::string NamedEventName(int number);

class NamedEvents {
 public:
  NamedEvents() = default;
  ~NamedEvents() { Close(); }
  NamedEvents(const NamedEvents&) = delete;
  NamedEvents& operator=(const NamedEvents&) = delete;

  // Creates all 208; one that cannot be created is left out. The number created.
  int Create();
  // Creates them on a thread of its own: 208 files in /dev/shm are a few milliseconds that
  // the window's start need not wait for. Close and Count wait for that thread.
  void CreateInBackground();
  // Closes and unlinks every event this object created.
  void Close();
  int Count();

 private:
  struct Event {
    std::string name;
    void* handle;
  };
  void CreateAll();
  void WaitCreated();

  std::vector<Event> events_;  // written by the creating thread until it is joined
  std::thread creating_;
};

}  // namespace raderu
