#pragma once
// A sub-dialog the main window owns (the key setting dialog, the profile manager, the firmware
// update dialog): the detach message and the shutdown close it. Called on the window's thread.

namespace raderu {

class SubDialog {
 public:
  virtual ~SubDialog() = default;
  virtual bool IsOpen() const = 0;
  // Closes the dialog when it is open (as its Cancel would).
  virtual void Close() = 0;
};

}  // namespace raderu
