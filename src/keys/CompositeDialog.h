#pragma once
// Raderu_DlgComposite: the key setting dialog, in which a key of the current onboard profile
// gets its function — another key or a mouse action (captured from the keyboard or chosen),
// a macro (edited in the dialog's macro panel), a multimedia or a keyboard function. Its
// Apply stores the key's record in the profile store and puts the main window into its
// modified state; the main window's Apply writes to the keyboard.
#include <QPointer>
#include <QRect>
#include <filesystem>
#include <mutex>

#include "keycodes/KeyCatalogue.h"
#include "keys/KeyEventId.h"
#include "keys/StoreEdits.h"
#include "skin/BaseDialog.h"
#include "skin/SkinPictures.h"
#include "skin/SkinSurface.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSettings;

namespace raderu {

class CPngButton;
class KeyDialogHost;
class MacroPanel;
class ProfileStore;

// The dialog's five picture sets: key, macro, macro while recording, multimedia, function.
struct CompositePictures {
  ButtonSurfaces key, macro, recording, media, function;
};

class Raderu_DlgComposite : public CBaseDialog {
  Q_OBJECT

 public:
  struct Links {
    std::filesystem::path skinFile;    // Skins/Composite.ini
    std::filesystem::path skinFolder;  // Skins/
    StoreEdits& store;                 // the profile store, which locks itself
    KeyDialogHost& host;
    QSettings* settings = nullptr;  // application settings (the recorder's delay option)
    QWidget* parent = nullptr;
  };

  explicit Raderu_DlgComposite(Links links);
  ~Raderu_DlgComposite() override;

  // The keyboard panel's click on a key button: -1 for an id that is neither a G button nor
  // one of the 104 main key buttons, 0 after flipping a colour-view mark, otherwise the
  // dialog's end code once it has closed (it runs modally).
  int OpenForKey(int controlId);
  // The first half of OpenForKey: everything up to the modal run, which the caller starts
  // (exec(), or show() in tests). 1 when the dialog is ready to run.
  int PrepareForKey(int controlId);
  // Closes as Cancel does when the dialog is open (the keyboard went away, the program ends).
  void CloseIfOpen();
  // The language message: the dialog's texts anew while it is open.
  void OnLanguage(int languageIndex);

  // Dialog commands.
  void OnTab(int tabId);
  void OnClear();
  void OnKeyboardCheck();
  void OnMouseCheck();
  void OnOnScreenKeyboard();
  void OnApply();
  void OnOk();
  void OnCancel();

  enum ViewType : uint16_t { kNone = 0, kSingleKey = 2, kMacro = 4, kMedia = 7, kFunction = 8 };

  // State for tests and the host.
  int OpenCount() const { return openCount_; }
  bool IsOpen() const { return openCount_ > 0; }
  bool Modified() const { return modified_; }
  uint16_t ViewType() const { return viewType_; }
  KeyId CapturedKey() const { return capturedKey_; }
  int RecordIndex() const { return recordIndex_; }
  bool MacroOnly() const { return macroOnly_; }
  bool CaptureInstalled() const { return capture_ != nullptr && capture_->Installed(); }
  // The key field waits for a key (it takes the next one, Tab and Escape included).
  bool Capturing() const { return capturing_; }
  MacroPanel& Macros() { return *macroPanel_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // A closed dialog gives its pictures' pixels back.
  void hideEvent(QHideEvent* event) override;
  void reject() override;

 private:
  bool Initialise();  // the initialisation of every opening; false ends the program
  void CreateControls();
  CPngButton* MakeButton(int id, const char* layoutKey);
  void ApplyTexts();
  void FillLists();
  void SetLabelFonts();
  void ShowView(bool initial);
  void ShowControlsOf(uint16_t view);
  void KeyboardMode();
  void MouseMode();
  void SetModified(bool on);
  bool OnCapturedKey(const KeyEventFacts& facts);
  bool WouldSwallowKey(const KeyEventFacts& facts) const;
  // Enter on the key field, or a click on it, starts capturing again.
  bool StartsCapture(const KeyEventFacts& facts) const;
  void SetCapturing(bool on);
  void ShowCaptured(KeyId key);
  void PlaceNextToButton();
  void Close(int code);
  void StoreRecord();

  Links links_;
  MacroPanel* macroPanel_ = nullptr;
  KeyEventHook* capture_ = nullptr;
  bool controlsMade_ = false;

  int buttonId_ = 0;
  int recordIndex_ = -1;
  bool macroOnly_ = false;
  uint16_t viewType_ = 0;
  uint32_t loadedValue_ = 0;
  uint16_t loadedAux_ = 0;
  uint16_t loadedType_ = 0;
  KeyId capturedKey_ = 0;
  int openCount_ = 0;
  bool modified_ = false;
  bool macroViewShown_ = false;  // the macro view was shown since the dialog opened
  bool capturing_ = false;
  KeyId heldTaken_ = 0;  // the key just taken, until its release: its repeats are no new keys

  QPointer<QLineEdit> keyInput_;
  QPointer<QCheckBox> keyboardCheck_;
  QPointer<QCheckBox> mouseCheck_;
  QPointer<QComboBox> mouseList_;
  QPointer<QListWidget> mediaList_;
  QPointer<QListWidget> functionList_;
};

// The five picture sets, made the first time a key setting dialog initialises and kept for
// the rest of the run, from the picture set for the device pixel ratio of that first dialog.
// They keep only the rectangles the dialog's buttons draw, decoded when first drawn.
const CompositePictures* LoadCompositePictures(const std::filesystem::path& skinFolder,
                                               QSize clientSize, qreal devicePixelRatio = 1.0);
// Frees them (at the end of the run); the next dialog to initialise loads them again.
void ReleaseCompositePictures();
// Frees their pixels (a closed dialog); they are decoded again when next drawn.
void ReleaseCompositePixels();
// Starts decoding, on worker threads, the pictures an opening dialog shows first.
void DecodeCompositeFirstView();

}  // namespace raderu
