// Watches an X server from outside for the windows a program maps and the moment each first
// shows content, for the start benchmark (bench/app/start_memory_bench.py).
//
// Usage: first_paint_probe
//   Prints "ready" once it watches the screen. Then reads the watched program's process id
//   from its input (one line) and prints, as they happen:
//     map <window> <x> <y> <width> <height> <seconds>
//     painted <window> <seconds> <cpu milliseconds of the process by then>
//   Seconds are on the monotonic clock (Python's time.monotonic()). A window counts as painted
//   at the first damage to it, after it was mapped, that leaves more than one colour in it:
//   the server's own background fill on mapping is one colour, a picture is not.
//   Ends when its input closes.
#include <poll.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

struct Window {
  xcb_damage_damage_t damage = 0;
  int x = 0, y = 0, width = 0, height = 0;
  bool mapped = false;
  bool painted = false;
};

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// utime + stime of the whole process, threads that ended included.
long CpuMilliseconds(long pid) {
  if (pid <= 0) return -1;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) stime = std::atol(field.c_str());
  }
  return (utime + stime) * 1000 / sysconf(_SC_CLK_TCK);
}

// More than one colour in the window: something was drawn into it.
bool HasContent(xcb_connection_t* c, xcb_window_t window, const Window& w) {
  const auto cookie =
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, static_cast<uint16_t>(w.width),
                    static_cast<uint16_t>(w.height), ~0u);
  std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> image(
      xcb_get_image_reply(c, cookie, nullptr), &free);
  if (!image) return false;
  const int length = xcb_get_image_data_length(image.get());
  if (image->depth < 24 || length < 8) return false;
  const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
  const uint32_t first = pixels[0] & 0xFFFFFFu;
  for (int i = 1; i < length / 4; ++i) {
    if ((pixels[i] & 0xFFFFFFu) != first) return true;
  }
  return false;
}

}  // namespace

int main() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "no X server\n");
    return 1;
  }
  const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(c, &xcb_damage_id);
  if (damageExt == nullptr || !damageExt->present) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    return 1;
  }
  free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  free(xcb_request_check(c,
                         xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask)));
  std::printf("ready\n");
  std::fflush(stdout);

  std::map<xcb_window_t, Window> windows;
  long pid = 0;
  std::string input;
  pollfd fds[2] = {{xcb_get_file_descriptor(c), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
  for (;;) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      const double at = Now();
      const uint8_t type = event->response_type & 0x7F;
      if (type == XCB_CREATE_NOTIFY) {
        const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
        if (e->parent == root) {
          Window& w = windows[e->window];
          w = {xcb_generate_id(c), e->x, e->y, e->width, e->height, false, false};
          // Watched from its creation, so that no drawing before the map is missed.
          xcb_damage_create(c, w.damage, e->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
          xcb_flush(c);
        }
      } else if (type == XCB_CONFIGURE_NOTIFY) {
        const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        if (auto it = windows.find(e->window); it != windows.end()) {
          it->second.x = e->x;
          it->second.y = e->y;
          it->second.width = e->width;
          it->second.height = e->height;
        }
      } else if (type == XCB_MAP_NOTIFY) {
        const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
        if (auto it = windows.find(e->window); it != windows.end()) {
          Window& w = it->second;
          w.mapped = true;
          std::printf("map %u %d %d %d %d %.6f\n", e->window, w.x, w.y, w.width, w.height, at);
          std::fflush(stdout);
        }
      } else if (type == XCB_UNMAP_NOTIFY) {
        const auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
        if (auto it = windows.find(e->window); it != windows.end()) {
          it->second.mapped = false;
          it->second.painted = false;  // a later map is measured again
        }
      } else if (type == XCB_DESTROY_NOTIFY) {
        const auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
        windows.erase(e->window);
      } else if (type == damageExt->first_event + XCB_DAMAGE_NOTIFY) {
        const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event);
        // Taken again at the next damage.
        xcb_damage_subtract(c, e->damage, XCB_NONE, XCB_NONE);
        if (auto it = windows.find(e->drawable); it != windows.end()) {
          Window& w = it->second;
          if (w.mapped && !w.painted && HasContent(c, e->drawable, w)) {
            w.painted = true;
            std::printf("painted %u %.6f %ld\n", e->drawable, at, CpuMilliseconds(pid));
            std::fflush(stdout);
          }
        }
        xcb_flush(c);
      }
      free(event);
    }
    if (xcb_connection_has_error(c)) return 1;
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char buffer[64];
      const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) break;  // input closed: done
      input.append(buffer, static_cast<size_t>(n));
      if (const size_t end = input.find('\n'); end != std::string::npos) {
        pid = std::atol(input.substr(0, end).c_str());
        input.erase(0, end + 1);
      }
    }
  }
  xcb_disconnect(c);
  return 0;
}
