#pragma once
// The main window until the full one (CRaderuDlg) takes its place: a skinned window built
// from the main skin file, hidden after its start, that takes the messages of later
// instances (OPEN shows it, KILL ends the program through its shutdown).
#include <memory>
#include <optional>

#include "app/AppPaths.h"
#include "platform/qt/InstanceChannel.h"
#include "platform/qt/QtWindowLink.h"
#include "skin/BaseDialog.h"

namespace raderu {

class InterimMainWindow : public CBaseDialog {
  Q_OBJECT

 public:
  static constexpr int kResourceId = 102;

  explicit InterimMainWindow(const AppPaths& paths);
  ~InterimMainWindow() override;

  // Takes the instance mutex; from the start on, its messages reach Dispatch.
  void SetInstanceMutex(std::unique_ptr<InstanceServer> instanceMutex);

  // The window's start. kEndProgram when its skin cannot be shown.
  [[nodiscard]] SkinStatus OnInitDialog();

  // The window's private messages; other messages and codes do nothing.
  intptr_t Dispatch(uint32_t message, uint32_t wParam, intptr_t lParam);
  MainWindowLink& Link() { return link_; }

  bool InitDone() const { return initDone_; }
  // Where the desktop offers no notification area, the window opens at start instead of
  // staying invisible. Taken from the desktop unless set (tests).
  void SetTrayAvailable(bool available) { trayAvailable_ = available; }
  void OpenCommand();
  void ExitCommand();

  // Cancel (Escape) hides the window; the program goes on.
  void reject() override;

 private:
  void Shutdown();

  AppPaths paths_;
  QtWindowLink link_;
  std::unique_ptr<InstanceServer> instanceMutex_;
  bool initDone_ = false;
  std::optional<bool> trayAvailable_;
};

}  // namespace raderu
