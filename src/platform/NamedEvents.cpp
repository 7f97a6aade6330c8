/*
 * Creates and removes the named semaphores, either on the calling thread or on one background
 * thread that Count and Close join before they touch events_.
 */
#include "platform/NamedEvents.h"

#include <fcntl.h>
#include <semaphore.h>

#include <cstdio>

#include "platform/ThreadPriority.h"

namespace raderu {

std::string NamedEventName(int number) {
  char name[64];
  // Number 7 gives "Raderu_Event_Main_07". %02d only pads, so 123 gives "Raderu_Event_Main_123".
  std::snprintf(name, sizeof name, "%sMain_%02d", "Raderu_Event_", number);
  return name;
}

int NamedEvents::Create() {
  Close();
  CreateAll();
  return Count();
}

void NamedEvents::CreateInBackground() {
  // Close first joins any earlier creating thread and removes its events, so a second call never
  // runs two creators on events_.
  Close();
  creating_ = std::thread([this] {
    LowerThisThreadPriority();  // nobody waits for them
    CreateAll();
  });
}

void NamedEvents::CreateAll() {
  for (int number = 1; number <= kNamedEventCount; ++number) {
    std::string name = "/" + NamedEventName(number);
    sem_t* event = sem_open(name.c_str(), O_CREAT, 0600, 0);
    if (event == SEM_FAILED) continue;
    events_.push_back({std::move(name), event});
  }
}

void NamedEvents::WaitCreated() {
  if (creating_.joinable()) creating_.join();
}

int NamedEvents::Count() {
  WaitCreated();
  return static_cast<int>(events_.size());
}

void NamedEvents::Close() {
  WaitCreated();
  for (const Event& event : events_) {
    sem_close(static_cast<sem_t*>(event.handle));
    sem_unlink(event.name.c_str());
  }
  events_.clear();
}

}  // namespace raderu
