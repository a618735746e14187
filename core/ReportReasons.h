#pragma once
// Header only: the game's REPORT buttons and the server's check read the same short list.
#include <array>
#include <string_view>

#include "platform/Catalogue.h"

namespace brontix {

// Why a child reports a name or a level: the word sent, and the words on its button.
class ReportReasons {
 public:
  struct Reason {
    std::string_view word;
    std::string_view label;
  };
  static constexpr std::array<Reason, 5> kAll = {{{"rude", N_("RUDE WORDS")},
                                                  {"contact", N_("ASKS TO CHAT OR MEET")},
                                                  {"mean", N_("MEAN OR UNKIND")},
                                                  {"scary", N_("SCARY OR UPSETTING")},
                                                  {"other", N_("SOMETHING ELSE")}}};

  static bool Known(std::string_view word) {
    for (const auto& r : kAll)
      if (r.word == word) return true;
    return false;
  }
};

}  // namespace brontix
