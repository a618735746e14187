#pragma once
// The heatmap's first view, "Fluency": each of the 144 facts in one of four colours a child
// with red-green colour blindness still tells apart (the Okabe-Ito colours), with dark text
// on every one of them, and a legend naming each colour. A tap on it moves the heatmap on.
#include <array>
#include <string>

#include "platform/Catalogue.h"
#include "core/facts/FactBook.h"
#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace brontix {

class FluencyBoard : public Behaviour {
 public:
  static constexpr const char* kTileTag = "FluencyTile";

  enum class Kind { Fluent, Slow, Practice, NotMet };
  struct KindLook {
    Kind kind;
    const char* name;  // the legend's words
    Color color;
  };
  static constexpr std::array<KindLook, 4> kKinds{{
      {Kind::Fluent, N_("Fluent"), {0.0f, 0.62f, 0.45f, 1}},            // bluish green
      {Kind::Slow, N_("Right but slow"), {0.94f, 0.89f, 0.26f, 1}},     // yellow
      {Kind::Practice, N_("Needs practice"), {0.84f, 0.37f, 0.0f, 1}},  // vermillion
      {Kind::NotMet, N_("Not met yet"), {0.86f, 0.86f, 0.84f, 1}},      // pale grey
  }};
  static constexpr Color kText{0.08f, 0.09f, 0.13f, 1};

  // What a fact's state says: fluent; last answered right but not yet fast on two days;
  // last answered wrong; never met.
  static Kind KindOf(const facts::FactState& s);
  static const KindLook& Look(Kind k);
  // The cell's lower line: "fluent", or "fluent, needs a check" when not answered for 30 days
  // at now; "nearly" when the last answer was right in time (one day of two); else the last
  // right answer's seconds ("4.2s"); "practise"; "not yet".
  static std::string Figure(const facts::FactBook& book, int index, std::int64_t now = 0);

  void Start() override;
  void Update() override;
  // Colours and labels the cells from these states.
  void Show(const facts::FactBook& book);

 private:
  unsigned shownVersion_ = 0;
  bool shown_ = false;
};

}  // namespace brontix
