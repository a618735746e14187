#pragma once
// What a screen reader calls a button that shows only a picture: each icon's name, in the
// shown language, so the browser's mirror never reads out an object's English name.
#include <string_view>

namespace brontix {

class Engine;
class Object;

class IconNames {
 public:
  // The msgid naming an icon ("art/ui/icon_close" -> "Close"); empty for a picture without one.
  static std::string_view Of(std::string_view icon);
  // Gives the button its name in the shown language: msgid when given (a name saying more
  // than the icon, "Next dinosaur"), else the icon's.
  static void Give(Engine& e, Object& button, std::string_view icon, std::string_view msgid = {});
};

}  // namespace brontix
