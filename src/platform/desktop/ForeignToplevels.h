#pragma once
// The compositor's list of open windows (toplevels) over the wlr foreign-toplevel protocol,
// on a connection of this program's own: each toplevel's app id and whether it is the
// activated one. A toplevel's changes take effect at its `done` event; when a toplevel
// becomes activated there (or the activated one changes its app id), Activated is called.
// Input from the compositor is taken as untrusted: app ids are cut to a bounded length and
// the number of toplevels kept is bounded.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/WaylandConnection.h"

struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

namespace raderu {

inline constexpr const char* kForeignToplevelManager = "zwlr_foreign_toplevel_manager_v1";
// The longest app id kept (longer ones are cut at a character boundary).
inline constexpr std::size_t kLongestAppId = 255;
// More open windows than a desktop shows; further ones are let go at once.
inline constexpr std::size_t kMostToplevels = 1024;

class ForeignToplevels {
 public:
  // Connects to the compositor and asks for its toplevels, within timeoutMs; nothing when
  // there is no compositor or it does not offer the protocol (`answered` then tells which).
  static std::unique_ptr<ForeignToplevels> Connect(const char* display, const char* runtimeFolder,
                                                   int timeoutMs, bool* answered = nullptr);
  ~ForeignToplevels();
  ForeignToplevels(const ForeignToplevels&) = delete;
  ForeignToplevels& operator=(const ForeignToplevels&) = delete;

  // Called with the app id of the toplevel that became activated ("" when it has none).
  std::function<void(const std::string& appId)> activated;

  // To watch for readability; Dispatch then reads without waiting.
  int Fd() const { return connection_->Fd(); }
  // Handles what the compositor sent. False once the connection has ended: the compositor
  // went away (then nothing more comes, and Watching is false).
  bool Dispatch();
  // The compositor still tells about its toplevels: connected, and the list not finished.
  bool Watching() const { return manager_ != nullptr && !connection_->Ended(); }
  // The app ids of the open toplevels, each once, in the order they appeared.
  std::vector<std::string> AppIds() const;
  // The app id of the activated toplevel; nothing when none is.
  const std::string* ActivatedAppId() const;

  struct Toplevel;

 private:
  explicit ForeignToplevels(std::unique_ptr<WaylandConnection> connection);
  void Add(zwlr_foreign_toplevel_handle_v1* handle);
  void Done(Toplevel& toplevel);
  void Closed(Toplevel& toplevel);
  void Finished();

  std::unique_ptr<WaylandConnection> connection_;
  zwlr_foreign_toplevel_manager_v1* manager_ = nullptr;
  std::vector<std::unique_ptr<Toplevel>> toplevels_;

  friend struct ForeignToplevelEvents;
};

// Cuts an app id the compositor sent to at most kLongestAppId bytes, at a UTF-8 character
// boundary.
std::string BoundedAppId(const char* text);

}  // namespace raderu
