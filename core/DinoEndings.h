#pragma once
// Header only: the server checks names against the very table the game builds them with.
#include <array>
#include <optional>
#include <string_view>

namespace brontix {

// The ending each dinosaur puts after the name a child types; its index is the dinotype.
class DinoEndings {
 public:
  static constexpr std::array<std::string_view, 5> kAll = {"RANNOSAURUS REX", "CERATOPS", "RAPTOR", "MOSASAURUS",
                                                           "DACTYL"};

  static std::string_view Of(int dinoType) {
    return dinoType >= 0 && dinoType < static_cast<int>(kAll.size()) ? kAll[static_cast<size_t>(dinoType)]
                                                                      : std::string_view();
  }

  // The dinotype whose ending makes name out of typed, if any.
  static std::optional<int> Joining(std::string_view typed, std::string_view name) {
    if (name.size() <= typed.size() || name.substr(0, typed.size()) != typed) return std::nullopt;
    const std::string_view rest = name.substr(typed.size());
    for (size_t i = 0; i < kAll.size(); ++i)
      if (kAll[i] == rest) return static_cast<int>(i);
    return std::nullopt;
  }

  // The ending a full name closes with, longest first so none hides another.
  static std::string_view EndingOf(std::string_view name) {
    std::string_view best;
    for (std::string_view e : kAll)
      if (name.size() >= e.size() && name.substr(name.size() - e.size()) == e && e.size() > best.size()) best = e;
    return best;
  }
};

}  // namespace brontix
