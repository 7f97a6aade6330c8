// The key setting dialog's controls: created once, placed and skinned by their layout
// records, and given their language texts.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include "keycodes/KeyLists.h"
#include "keycodes/KeyNames.h"
#include "keys/CompositeDialog.h"
#include "keys/CompositeIds.h"
#include "keys/CompositeStyle.h"
#include "keys/KeyDialogHost.h"
#include "keys/MacroPanel.h"
#include "platform/LangText.h"
#include "platform/TextCodec.h"
#include "platform/qt/QtText.h"
#include "skin/ColorStatic.h"
#include "skin/PngButton.h"
#include "skin/SkinPlacing.h"

namespace raderu {
namespace {

using namespace composite;

// Converts the language text of key to a QString; nothing is kept, so every ApplyTexts call reads
// the texts again.
QString Text(const char* key) {
  return ToQString(LangText(key));
}

}  // namespace

// One set of pictures for the whole process, held in a function-local static so
// LoadCompositePictures, both release functions and DecodeCompositeFirstView share it; it starts
// empty.
std::unique_ptr<CompositePictures>& PictureCache() {
  static std::unique_ptr<CompositePictures> pictures;
  return pictures;
}

// The first call that finds the cache empty fixes the sizes and the pixel ratio; later calls
// return the same sets whatever clientSize and devicePixelRatio they pass, until
// ReleaseCompositePictures empties the cache.
const CompositePictures* LoadCompositePictures(const std::filesystem::path& skinFolder,
                                               QSize clientSize, qreal devicePixelRatio) {
  std::unique_ptr<CompositePictures>& pictures = PictureCache();
  if (pictures != nullptr) return pictures.get();
  auto loaded = std::make_unique<CompositePictures>();
  // Cuts one set from the skin pictures named by prefix; the macro and recording sets are the only
  // ones made with ownDisabled true.
  const auto cut = [&](const char* prefix, bool ownDisabled) {
    return MakeCutSurfaces(skinFolder, prefix, clientSize, devicePixelRatio, ownDisabled);
  };
  loaded->key = cut("key", false);
  loaded->macro = cut("macro", true);
  loaded->recording = cut("macro2", true);
  loaded->media = cut("media", false);
  loaded->function = cut("function", false);
  // Stored only after all five sets are made, so if a cut throws, the cache stays empty and the
  // next call starts over.
  pictures = std::move(loaded);  // the surfaces (which rectangles are drawn) for the whole run
  return pictures.get();
}

void ReleaseCompositePictures() {
  PictureCache().reset();
}

// Keeps the sets and their rectangles but releases the pixels of each cut in all five; with no
// sets loaded it does nothing.
void ReleaseCompositePixels() {
  if (const std::unique_ptr<CompositePictures>& p = PictureCache()) {
    for (const ButtonSurfaces* set : {&p->key, &p->macro, &p->recording, &p->media, &p->function}) {
      ForEachCut(*set, [](CutSurface& cut) { cut.Release(); });
    }
  }
}

void DecodeCompositeFirstView() {
  if (const std::unique_ptr<CompositePictures>& p = PictureCache()) {
    // What an opening dialog shows at once: the key view's picture and the buttons.
    for (const SkinSurface* s : {&p->key.normal, &p->macro.normal, &p->macro.disabled}) {
      // A surface without a cut has nothing to decode and is skipped; the macro set is the one
      // every button made by MakeButton wears.
      if (CutSurface* cut = s->Cut()) cut->StartDecoding();
    }
  }
}

// Every button, tabs and pictures included, is registered under id so ControlAs finds it, and
// placed by its layoutKey record in the skin file's BUTTONINFO section with the macro set's
// pictures.
CPngButton* Raderu_DlgComposite::MakeButton(int id, const char* layoutKey) {
  const CompositePictures& p = *LoadCompositePictures(SkinFolder(), size(), devicePixelRatioF());
  auto* button = new CPngButton(this);
  AddControl(id, button);
  PlaceSkinButton(*button, SkinFile(), u"BUTTONINFO", AsciiToUtf16(layoutKey), p.macro.normal,
                  p.macro.over, p.macro.down, p.macro.disabled, p.macro.down);
  return button;
}

// Runs once per dialog object: Initialise calls it only while controlsMade_ is false, which the
// last line sets, so no connection below is made twice.
void Raderu_DlgComposite::CreateControls() {
  const CompositePictures& p = *LoadCompositePictures(SkinFolder(), size(), devicePixelRatioF());
  const std::pair<int, const char*> tabs[] = {{kTabKey, "CONTROL_KEY"},
                                              {kTabMacro, "CONTROL_MACRO"},
                                              {kTabMedia, "CONTROL_MEDIA"},
                                              {kTabFunction, "CONTROL_FUNCTION"}};
  for (const auto& [id, key] : tabs) {
    CPngButton* tab = MakeButton(id, key);
    tab->SetKind(CPngButton::Kind::kOneOfMany);  // the shown view's tab is chosen
    connect(tab, &QAbstractButton::clicked, this, [this, id = id] { OnTab(id); });
  }
  connect(MakeButton(kClear, "CONTROL_CLEAR"), &QAbstractButton::clicked, this,
          &Raderu_DlgComposite::OnClear);
  connect(MakeButton(kOnScreenKeyboard, "CONTROL_OSK"), &QAbstractButton::clicked, this,
          &Raderu_DlgComposite::OnOnScreenKeyboard);
  connect(MakeButton(kOk, "CONTROL_OK"), &QAbstractButton::clicked, this,
          &Raderu_DlgComposite::OnOk);
  connect(MakeButton(kCancel, "CONTROL_CANCEL"), &QAbstractButton::clicked, this,
          &Raderu_DlgComposite::OnCancel);
  connect(MakeButton(kApply, "CONTROL2_APPLY"), &QAbstractButton::clicked, this,
          &Raderu_DlgComposite::OnApply);
  // Pictures only: the view shown, and the title.
  for (const auto& [id, key] :
       {std::pair{kViewPicture, "CONTROL_MASK"}, std::pair{kTitlePicture, "CONTROL_TITLE"}}) {
    CPngButton* picture = MakeButton(id, key);
    picture->setEnabled(false);
    // Disabled so they take no clicks, both show the key set's normal picture in every state;
    // ShowView later swaps the view picture's set as the view changes, while the title keeps this
    // one.
    picture->SetPictures(picture->PictureOffset().x(), picture->PictureOffset().y(), p.key.normal,
                         p.key.normal, p.key.normal, p.key.normal, p.key.normal);
  }

  keyInput_ = new QLineEdit(this);
  // Its text comes from ShowCaptured, not from typing.
  keyInput_->setReadOnly(true);
  keyInput_->installEventFilter(this);  // a click on it starts capturing again
  AddControl(kKeyInput, keyInput_);
  PlaceControl(*keyInput_, SkinFile(), u"BUTTONINFO", u"FUNC_KEY_INPUT");

  keyboardCheck_ = new QCheckBox(this);
  AddControl(kKeyboardCheck, keyboardCheck_);
  PlaceControl(*keyboardCheck_, SkinFile(), u"BUTTONINFO", u"FUNC_KEY_RADIO_KB");
  // The two boxes act as one choice: a click on the checked keyboard box unchecks it, then
  // KeyboardMode checks it again and unchecks the mouse box; the mouse box works the same way the
  // other way round.
  connect(keyboardCheck_, &QCheckBox::clicked, this, &Raderu_DlgComposite::OnKeyboardCheck);
  mouseCheck_ = new QCheckBox(this);
  AddControl(kMouseCheck, mouseCheck_);
  PlaceControl(*mouseCheck_, SkinFile(), u"BUTTONINFO", u"FUNC_KEY_RADIO_MOU");
  connect(mouseCheck_, &QCheckBox::clicked, this, &Raderu_DlgComposite::OnMouseCheck);

  mouseList_ = new QComboBox(this);
  AddControl(kMouseList, mouseList_);
  PlaceControl(*mouseList_, SkinFile(), u"BUTTONINFO", u"FUNC_KEY_COMBO_MOU");
  mediaList_ = new QListWidget(this);
  AddControl(kMediaList, mediaList_);
  PlaceControl(*mediaList_, SkinFile(), u"BUTTONINFO", u"FUNC_MEDIA_SELECT");
  functionList_ = new QListWidget(this);
  AddControl(kFunctionList, functionList_);
  PlaceControl(*functionList_, SkinFile(), u"BUTTONINFO", u"FUNC_FUNCTION_SELECT");
  // A choice made by the user, with the mouse or the keyboard, is a change to apply (the
  // program's own choices block the lists' signals).
  connect(mouseList_, &QComboBox::activated, this, [this] { SetModified(true); });
  // currentRowChanged catches moves with the arrow keys, itemClicked a click on the row already
  // current, which changes no row; FillLists and ShowView block these signals while they set rows.
  for (QListWidget* list : {mediaList_.data(), functionList_.data()}) {
    connect(list, &QListWidget::itemClicked, this, [this] { SetModified(true); });
    connect(list, &QListWidget::currentRowChanged, this, [this] { SetModified(true); });
  }

  const std::pair<int, const char*> labels[] = {{kKeyboardLabel, "FUNC_KEY_RADIO_KB_STATIC"},
                                                {kMouseLabel, "FUNC_KEY_RADIO_MOU_STATIC"},
                                                {kHeading, "KEY_SETTING"},
                                                {kSingleLabel, "TISHI_SINGLE_STATIC"},
                                                {kMacroLabel, "MARCO_NAME_SETTING"},
                                                {kMediaLabel, "MEDIA_SETTING_TISHI"},
                                                {kFunctionLabel, "FUNCTION_KEY_SETTING_TISHI"}};
  for (const auto& [id, key] : labels) {
    // Each label takes the label colour and wraps at its placed width, so a long language text
    // breaks into lines.
    auto* label = new ColorStatic(this);
    label->SetTextColor(LabelColour());
    label->setWordWrap(true);
    AddControl(id, label);
    PlaceControl(*label, SkinFile(), u"BUTTONINFO", AsciiToUtf16(key));
  }

  macroPanel_->CreateControls(p.macro, p.recording);
  controlsMade_ = true;
}

// Runs at every opening, so the entries take the language current then; OnLanguage only reruns
// ApplyTexts, which leaves these entries as they are. The blockers keep setCurrentRow from
// reaching SetModified; the mouse list needs none, as activated comes only from the user.
void Raderu_DlgComposite::FillLists() {
  const QSignalBlocker mediaBlocker(mediaList_.data());
  const QSignalBlocker functionBlocker(functionList_.data());
  mouseList_->clear();
  for (int i = 0; i < kMouseChoiceCount; ++i) mouseList_->addItem(ToQString(MouseChoiceName(i)));
  mediaList_->clear();
  for (int i = 0; i < kMediaCount; ++i) mediaList_->addItem(ToQString(KeyName(MediaAt(i).key)));
  functionList_->clear();
  for (int i = 0; i < kKeyboardFunctionCount; ++i) {
    functionList_->addItem(ToQString(KeyboardFunctionName(i)));
  }
  // Each list starts at its first entry; ShowView(true) then moves the loaded view's list to the
  // stored row.
  mouseList_->setCurrentIndex(0);
  mediaList_->setCurrentRow(0);
  functionList_->setCurrentRow(0);
}

// Gives the label font to every control whose id lies from kHeading to kFunctionLabel and is a
// ColorStatic; other ids in that range are skipped.
void Raderu_DlgComposite::SetLabelFonts() {
  for (int id = kHeading; id <= kFunctionLabel; ++id) {
    if (auto* label = ControlAs<ColorStatic>(id)) label->setFont(LabelFont());
  }
}

void Raderu_DlgComposite::ApplyTexts() {
  const ButtonTextColors colors = CaptionColors();
  for (int id : {kTabKey, kTabMacro, kTabMedia, kTabFunction, kOk, kCancel, kApply}) {
    if (auto* b = ControlAs<CPngButton>(id)) b->SetTextStyle(true, 9, CaptionFace(), colors);
  }
  for (int id : {kKeyboardLabel, kMouseLabel}) {
    if (auto* label = ControlAs<ColorStatic>(id)) label->setFont(LabelFont());
  }
  SetLabelFonts();
  const auto label = [this](int id, const QString& text) {
    if (auto* l = ControlAs<ColorStatic>(id)) l->setText(text);
  };
  const auto caption = [this](int id, const QString& text) {
    if (auto* b = ControlAs<CPngButton>(id)) b->SetCaption(text);
  };
  label(kKeyboardLabel, Text("IDS_MACRO_KB_KEY"));
  label(kMouseLabel, Text("IDS_MACRO_MOU_KEY"));
  label(kSingleLabel, Text("SINGLE_STATIC"));
  label(kMacroLabel, Text("MACRO_NAME_SETTING"));
  label(kMediaLabel, Text("MEDIA_EDIT_TISHI"));
  label(kFunctionLabel, Text("FUNCTION_TISHI"));
  // In the macro-only dialog the key, media and function tabs lose their captions; Initialise also
  // disables them, so only the macro tab reads and works.
  if (macroOnly_) {
    label(kHeading, Text("MACRO_EDIT_TISHI"));
    caption(kTabKey, {});
    caption(kTabMedia, {});
    caption(kTabFunction, {});
  } else {
    label(kHeading, Text("KEY_SETTING_TISHI"));
    caption(kTabKey, Text("SINGLE_KEY"));
    caption(kTabMedia, Text("MULTI_MEDIA"));
    caption(kTabFunction, Text("FUNCTION_KEY"));
  }
  caption(kTabMacro, Text("MACRO_SETTING"));
  caption(kOk, Text("MACRO_OK"));
  caption(kCancel, Text("MACRO_CANCLE"));
  caption(kApply, Text("COMPOSITE_APPLY"));
  // The two pictures say nothing the heading does not: they are read as it.
  for (int id : {kViewPicture, kTitlePicture}) {
    if (auto* b = ControlAs<CPngButton>(id)) {
      // The heading's text is set above, so both pictures get the current language's heading; the
      // heading label is made in CreateControls and is used here without a null check.
      b->setAccessibleName(ControlAs<ColorStatic>(kHeading)->text());
    }
  }
  if (auto* b = ControlAs<CPngButton>(kClear)) b->SetTooltipText(Text("COMPOSITE_PROMPT_CLEAR"));
  if (auto* b = ControlAs<CPngButton>(kOnScreenKeyboard)) {
    b->SetTooltipText(Text("COMPOSITE_PROMPT_OSK"));
  }
  // The check boxes carry no text (Initialise empties it), so they and the other inputs take their
  // labels' texts as accessible names.
  keyboardCheck_->setAccessibleName(Text("IDS_MACRO_KB_KEY"));
  mouseCheck_->setAccessibleName(Text("IDS_MACRO_MOU_KEY"));
  mouseList_->setAccessibleName(Text("IDS_MACRO_MOU_KEY"));
  keyInput_->setAccessibleName(Text("SINGLE_STATIC"));
  mediaList_->setAccessibleName(Text("MEDIA_EDIT_TISHI"));
  functionList_->setAccessibleName(Text("FUNCTION_TISHI"));
  macroPanel_->ApplyTexts();
}

}  // namespace raderu
