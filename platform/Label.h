/*
 * Holds the text and styling of a label as plain data, starting out centred, wrapped and not bold.
 */
#pragma once
// A text label: text, font, size, colour and alignment.
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

namespace brontix {

enum class TextAlign { Left, Center, Right };

class Label : public Copyable<Label> {
 public:
  Label() = default;
  // The defaults here repeat those of the fields below; change both together.
  explicit Label(std::string t, int size = 80, Color c = Color{0.1f, 0.1f, 0.15f, 1})
      : text(std::move(t)), fontSize(size), color(c) {}
  std::string text;
  std::string font = "andika";
  int fontSize = 80;
  Color color{0.1f, 0.1f, 0.15f, 1};
  TextAlign align = TextAlign::Center;
  bool bold = false;
  bool wrap = true;
};

}  // namespace brontix
