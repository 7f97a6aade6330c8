/*
 * Supplies Qt with accessible interfaces for the picture buttons and picture sliders. Qt asks the
 * installed factory for each object's class name, and the factory hands back a wrapper. The button
 * wrapper reads its role, name, description, state and actions from the button each time it is
 * asked. The slider wrapper exposes the value interface, so a screen reader can read and set the
 * position. InstallSkinAccessibility registers the factory once per process.
 */
#include "skin/SkinAccessible.h"

#include <QAccessibleWidget>
#include <mutex>

#include "skin/BitmapSlider.h"
#include "skin/PngButton.h"

namespace raderu {
namespace {

class PngButtonAccessible : public QAccessibleWidget {
 public:
  // The role given here is the one at creation; role() below reads the kind again, so a later
  // SetKind is reported.
  explicit PngButtonAccessible(CPngButton* button)
      : QAccessibleWidget(button, RoleOf(button->ButtonKind())) {}

  QAccessible::Role role() const override { return RoleOf(Button()->ButtonKind()); }

  QString text(QAccessible::Text t) const override {
    const CPngButton* b = Button();
    switch (t) {
      case QAccessible::Name:
        if (!b->accessibleName().isEmpty()) return b->accessibleName();
        // The caption is copied before '&' is removed, because remove changes the string; "&Open"
        // becomes "Open".
        if (!b->text().isEmpty()) return QString(b->text()).remove(QLatin1Char('&'));
        return b->TooltipText();
      case QAccessible::Description: {
        if (!b->accessibleDescription().isEmpty()) return b->accessibleDescription();
        const QString tip = b->TooltipText();
        // For example, a button with no caption and the tooltip "Save" has the name "Save" and an
        // empty description, so the text is not read twice.
        return tip == text(QAccessible::Name) ? QString() : tip;
      }
      default:
        return QAccessibleWidget::text(t);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    const CPngButton* b = Button();
    s.pressed = b->isDown();
    // Only toggles and one-of-many buttons are checkable; a push button never reports checked.
    if (b->ButtonKind() != CPngButton::Kind::kPush) {
      s.checkable = true;
      s.checked = b->Chosen();
    }
    return s;
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Button()->isEnabled()) {
      // The button's own action comes first in the list; a disabled button offers none.
      names.prepend(Button()->ButtonKind() == CPngButton::Kind::kPush ? pressAction()
                                                                      : toggleAction());
    }
    return names;
  }

  void doAction(const QString& name) override {
    CPngButton* b = Button();
    // Both action names are accepted whatever the kind, and each one clicks the button.
    if ((name == pressAction() || name == toggleAction()) && b->isEnabled()) {
      b->click();  // as a click does: the owner decides what it means
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 private:
  CPngButton* Button() const { return static_cast<CPngButton*>(widget()); }

  static QAccessible::Role RoleOf(CPngButton::Kind kind) {
    switch (kind) {
      case CPngButton::Kind::kOneOfMany:
        return QAccessible::RadioButton;
      case CPngButton::Kind::kToggle:
        return QAccessible::CheckBox;
      case CPngButton::Kind::kPush:
        break;
    }
    return QAccessible::Button;
  }
};

class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SliderAccessible(CBitmapSlider* slider)
      : QAccessibleWidget(slider, QAccessible::Slider) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    // Qt asks for extra interfaces through this cast; without it, the value methods below would
    // never be reached.
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QVariant currentValue() const override { return Slider()->Position(); }
  // A screen reader's change is the person's: it goes to the keyboard like a click.
  void setCurrentValue(const QVariant& value) override { Slider()->GivePosition(value.toInt()); }
  QVariant maximumValue() const override { return Slider()->Maximum(); }
  QVariant minimumValue() const override { return Slider()->Minimum(); }
  // The value moves in whole steps of 1.
  QVariant minimumStepSize() const override { return 1; }

 private:
  CBitmapSlider* Slider() const { return static_cast<CBitmapSlider*>(widget()); }
};

QAccessibleInterface* SkinAccessibleFactory(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  // The names carry the namespace, because Qt uses the fully qualified class name; the static
  // casts rely on these names matching.
  if (className == QLatin1String("raderu::CPngButton")) {
    return new PngButtonAccessible(static_cast<CPngButton*>(object));
  }
  if (className == QLatin1String("raderu::CBitmapSlider")) {
    return new SliderAccessible(static_cast<CBitmapSlider*>(object));
  }
  // Every other object gets nullptr, so Qt's own factories are used for it.
  return nullptr;
}

}  // namespace

void InstallSkinAccessibility() {
  static std::once_flag installed;
  // Repeated calls, one from each new control, register the factory once only.
  std::call_once(installed, [] { QAccessible::installFactory(&SkinAccessibleFactory); });
}

}  // namespace raderu
