#include "platform/ThreadPriority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace raderu {

void LowerThisThreadPriority() {
  // On Linux a nice value belongs to a thread, named by its thread id. Failing is harmless:
  // the thread then runs at the priority it had.
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
}

}  // namespace raderu
