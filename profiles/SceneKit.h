#pragma once
// Building blocks for our screens on the 2732 x 2048 canvas: big rounded buttons, large
// readable labels, panels and input fields, sized for a child's finger and eyes.
#include <string>
#include <string_view>

#include "platform/Catalogue.h"
#include "platform/Color.h"
#include "platform/Object.h"

namespace brontix {

class Engine;

// The game's interface colours.
namespace palette {
inline constexpr Color kInk{0.12f, 0.14f, 0.20f, 1};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kLeaf{0.30f, 0.69f, 0.31f, 1};
inline constexpr Color kSky{0.16f, 0.55f, 0.85f, 1};
inline constexpr Color kSun{1.0f, 0.76f, 0.16f, 1};
inline constexpr Color kBerry{0.86f, 0.26f, 0.38f, 1};
inline constexpr Color kGrape{0.51f, 0.33f, 0.76f, 1};
inline constexpr Color kSand{0.99f, 0.95f, 0.84f, 1};
inline constexpr Color kShade{0, 0, 0, 0.55f};
}  // namespace palette

// A plain or pictured rectangle; it takes no taps unless asked.
Object* MakePanel(Engine& e, std::string name, Object* parent, Color color, std::string picture = "",
                  bool takesTaps = false);
// A label filling its rectangle; its text (marked with N_) is shown in the chosen language.
Object* MakeText(Engine& e, std::string name, Object* parent, std::string text, int size,
                 Color color = palette::kInk, bool bold = false);
// A rounded button with a caption; the caption is a child label named captionName.
Object* MakeButton(Engine& e, std::string name, Object* parent, std::string caption, Color fill,
                   int fontSize = 90, std::string captionName = "Caption");
// A round button showing an icon picture, named for a screen reader by its icon or by
// spoken (a msgid saying more, "Next dinosaur").
Object* MakeIconButton(Engine& e, std::string name, Object* parent, std::string icon, Color fill,
                       std::string_view spoken = {});
// A text field with a placeholder and a character limit.
Object* MakeInput(Engine& e, std::string name, Object* parent, std::string placeholder, int limit);

}  // namespace brontix
