#pragma once
// Colours as four floats, HTML colour text, and colour gradients.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brontix {

// An RGBA colour, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// Parses "#RRGGBB" (and "#RRGGBBAA"); anything else gives nothing.
std::optional<Color> ParseHtmlColor(std::string_view text);
// Six upper-case hex digits RRGGBB of a colour, without "#".
std::string ToHtmlRGB(const Color& c);

// A colour gradient: colour keys at times 0..1, evaluated by linear blending.
struct Gradient {
  struct Key { Color color; float time = 0; };
  std::vector<Key> keys;  // sorted by time
  Color Evaluate(float t) const;
};

// Linear blend of two colours.
Color Lerp(const Color& a, const Color& b, float t);

}  // namespace brontix
