/*
 * Assembles the basic controls of a screen from engine objects and components. Each helper creates
 * a named object under the given parent, adds what it needs and returns it, leaving its place on
 * the screen to the caller. Captions and placeholders are put into the chosen language once, as
 * the control is made, so text assigned later has to be translated by whoever sets it.
 */
#include "profiles/SceneKit.h"

#include "core/GameManager.h"
#include "core/IconNames.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/TextInput.h"

namespace brontix {

Object* MakePanel(Engine& e, std::string name, Object* parent, Color color, std::string picture,
                  bool takesTaps) {
  Object* o = e.Create(std::move(name), parent);
  auto* img = o->Add<Image>(std::move(picture), color);
  img->raycastTarget = takesTaps;
  // The test reads the image's own picture because the parameter has been moved from by now. Only
  // a panel without a picture gets rounded corners.
  if (img->picture.empty()) img->cornerRadius = 60;
  return o;
}

Object* MakeText(Engine& e, std::string name, Object* parent, std::string text, int size, Color color,
                 bool bold) {
  Object* o = e.Create(std::move(name), parent);
  // Designs pass texts marked for translation; an empty one is filled in later.
  auto* l = o->Add<Label>(text.empty() ? text : GameManager::Shown(e, text), size, color);
  l->bold = bold;
  return o;
}

Object* MakeButton(Engine& e, std::string name, Object* parent, std::string caption, Color fill, int fontSize,
                   std::string captionName) {
  Object* o = e.Create(std::move(name), parent);
  o->Add<Image>("art/ui/button", fill);
  o->Add<Button>();
  // The caption is a separate child, so code that changes it must look it up by captionName and
  // not on the button itself.
  Object* text = MakeText(e, std::move(captionName), o, std::move(caption), fontSize, palette::kWhite, true);
  text->rect.Stretch(30, 30, 30, 40);
  return o;
}

Object* MakeIconButton(Engine& e, std::string name, Object* parent, std::string icon, Color fill,
                       std::string_view spoken) {
  Object* o = e.Create(std::move(name), parent);
  o->Add<Image>("art/ui/button_round", fill);
  o->Add<Button>();
  // The icon's name is needed here, so this has to come before the string is moved into the
  // glyph's image below.
  IconNames::Give(e, *o, icon, spoken);
  Object* glyph = e.Create("Icon", o);
  glyph->rect.Stretch(40, 40, 40, 40);
  auto* img = glyph->Add<Image>(std::move(icon));
  img->preserveAspect = true;
  // A tap on the glyph has to reach the button underneath it.
  img->raycastTarget = false;
  return o;
}

Object* MakeInput(Engine& e, std::string name, Object* parent, std::string placeholder, int limit) {
  Object* o = e.Create(std::move(name), parent);
  auto* img = o->Add<Image>("", palette::kWhite);
  img->cornerRadius = 50;
  auto* in = o->Add<TextInput>();
  // An empty placeholder skips the translation, as an empty text does in MakeText.
  in->placeholder = placeholder.empty() ? placeholder : GameManager::Shown(e, placeholder);
  in->characterLimit = limit;
  // The front end draws the typed text with the input's own label's look.
  auto* look = o->Add<Label>("", 90, palette::kInk);
  look->align = TextAlign::Left;
  return o;
}

}  // namespace brontix
