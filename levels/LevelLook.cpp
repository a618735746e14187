/*
 * Small builders that create an object under a parent, place it, add its components and return it
 * for further changes. Shown text passes through GameManager::Shown, while object names are used
 * as given, because other code looks objects up by them.
 */
#include "core/GameManager.h"
#include "core/IconNames.h"
#include "levels/LevelLook.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"

namespace brontix::look {

Object* Text(Engine& e, Object* parent, const std::string& name, const std::string& text, int size,
             float ax, float ay, float x, float y, float w, float h, TextAlign align, Color color,
             bool bold) {
  Object* o = e.Create(name, parent);
  o->rect.Place(ax, ay, x, y, w, h);
  Label* l = o->Add<Label>(GameManager::Shown(e, text), size, color);
  l->align = align;
  l->bold = bold;
  return o;
}

Object* CaptionButton(Engine& e, Object* parent, const std::string& name, const std::string& caption,
                      Color tint, float ax, float ay, float x, float y, float w, float h, Color ink) {
  Object* o = e.Create(name, parent);
  o->rect.Place(ax, ay, x, y, w, h);
  o->Add<Image>("art/ui/button", tint);
  o->Add<Button>();
  Object* t = e.Create(name + "Text", o);
  t->rect.Stretch(20, 24, 20, 8);
  // The font follows the button's height, cut to a whole number: 210 high gives 88. A caller
  // wanting another size sets it on the label afterwards.
  Label* l = t->Add<Label>(GameManager::Shown(e, caption), static_cast<int>(h * 0.42f), ink);
  l->bold = true;
  return o;
}

Object* IconButton(Engine& e, Object* parent, const std::string& name, const std::string& icon, Color tint,
                   float ax, float ay, float x, float y, float size, std::string_view spoken) {
  Object* o = e.Create(name, parent);
  o->rect.Place(ax, ay, x, y, size, size);
  o->Add<Image>("art/ui/button_round", tint);
  o->Add<Button>();
  IconNames::Give(e, *o, icon, spoken);
  Object* glyph = e.Create(name + "Icon", o);
  // A fifth of the size on each side leaves the icon 60 percent: a 210 button has insets of 42 and
  // a 126 picture.
  glyph->rect.Stretch(size * 0.2f, size * 0.2f, size * 0.2f, size * 0.2f);
  Image* img = glyph->Add<Image>(icon, kWhite);
  img->preserveAspect = true;
  // The icon is no tap target, leaving the tap to the button it lies on.
  img->raycastTarget = false;
  return o;
}

Object* Shade(Engine& e, Object* parent) {
  Object* o = e.Create("Shade", parent);
  o->rect.Stretch();
  o->Add<Image>("", kShade);
  o->Add<Button>();  // pressable and silent, so no tap reaches the list beneath
  return o;
}

}  // namespace brontix::look
