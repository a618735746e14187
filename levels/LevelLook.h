#pragma once
// Colours and small builders shared by the level screens' designs.
#include <string>
#include <string_view>

#include "platform/Catalogue.h"
#include "platform/Color.h"
#include "platform/Label.h"

namespace brontix {

class Engine;
class Object;

namespace look {
inline constexpr Color kInk{0.12f, 0.16f, 0.23f, 1};
inline constexpr Color kSoftInk{0.33f, 0.38f, 0.47f, 1};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kCream{1.0f, 0.96f, 0.86f, 1};
inline constexpr Color kSky{0.55f, 0.82f, 0.98f, 1};
inline constexpr Color kSun{1.0f, 0.72f, 0.15f, 1};
inline constexpr Color kLeaf{0.36f, 0.75f, 0.33f, 1};
inline constexpr Color kCoral{0.97f, 0.45f, 0.39f, 1};
inline constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr Color kTabIdle{0.86f, 0.9f, 0.95f, 1};

// A label under parent placed with RectTransform::Place.
Object* Text(Engine& e, Object* parent, const std::string& name, const std::string& text, int size,
             float ax, float ay, float x, float y, float w, float h, TextAlign align = TextAlign::Center,
             Color color = kInk, bool bold = false);
// A tinted picture button with a centred caption; the caption's object is "<name>Text".
Object* CaptionButton(Engine& e, Object* parent, const std::string& name, const std::string& caption,
                      Color tint, float ax, float ay, float x, float y, float w, float h, Color ink = kInk);
// A round tinted button carrying an icon picture, named for a screen reader by its icon or by
// spoken (a msgid saying more).
Object* IconButton(Engine& e, Object* parent, const std::string& name, const std::string& icon, Color tint,
                   float ax, float ay, float x, float y, float size, std::string_view spoken = {});
// A full-screen shade that takes every tap meant for the screen beneath a dialog.
Object* Shade(Engine& e, Object* parent);
}  // namespace look

}  // namespace brontix
