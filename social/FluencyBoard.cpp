/*
 * Paints a grid of fact tiles from the states in the FactCache and writes a short figure on each.
 * Start syncs the cache and draws once; Update then compares the cache's version with the one last
 * drawn and calls Show again when they differ. KindOf reduces a state to one of four kinds, from
 * which Look takes the colour and Figure the words.
 */
#include "social/FluencyBoard.h"

#include <cstdio>

#include "core/FactCache.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "core/GameManager.h"

namespace brontix {

using facts::FactBook;
using facts::FactState;

FluencyBoard::Kind FluencyBoard::KindOf(const FactState& s) {
  switch (s.standing()) {
    case facts::Standing::Fluent:
      return Kind::Fluent;
    case facts::Standing::RightButSlow:
      return Kind::Slow;
    case facts::Standing::NeedsPractice:
      return Kind::Practice;
    case facts::Standing::NotMet:
      break;
  }
  return Kind::NotMet;
}

const FluencyBoard::KindLook& FluencyBoard::Look(Kind k) {
  for (const KindLook& l : kKinds)
    if (l.kind == k) return l;
  // Reached only if a kind has no row in kKinds; the last row, NotMet, then serves.
  return kKinds.back();
}

// Three kinds return from the switch; Slow alone leaves it, to be told apart by its recent
// answers. With now at its default of 0 the "needs a check" wording is never chosen.
std::string FluencyBoard::Figure(const FactBook& book, int index, std::int64_t now) {
  const FactState& s = book.at(index);
  switch (KindOf(s)) {
    case Kind::Fluent:
      return now > 0 && s.needsCheck(now) ? N_("fluent, needs a check") : N_("fluent");
    case Kind::Practice:
      return N_("practise");
    case Kind::NotMet:
      return N_("not yet");
    case Kind::Slow:
      break;
  }
  // Fast already, but on one day only so far.
  if (!s.recent.empty() && s.recent.back().right && book.InTime(s.recent.back().ms)) return N_("nearly");
  // Walks from the newest answer back to the first right one, so later wrong answers are passed
  // over. 4230 ms is divided as a decimal and printed as "4.2s".
  for (auto it = s.recent.rbegin(); it != s.recent.rend(); ++it)
    if (it->right) {
      char text[16];
      std::snprintf(text, sizeof text, "%.1fs", it->ms / 1000.0);
      return text;
    }
  return N_("slow");
}

void FluencyBoard::Start() {
  if (FactCache* cache = FactCache::Of(engine())) {
    cache->Sync();
    Show(cache->Book());
  }
}

void FluencyBoard::Update() {
  // The server's states arrive after the board opens; the board follows them.
  FactCache* cache = FactCache::Of(engine());
  // shown_ holds this back until something has been drawn.
  if (cache && shown_ && cache->version() != shownVersion_) Show(cache->Book());
}

void FluencyBoard::Show(const FactBook& book) {
  // Noted before the grid is looked up, so a missing grid does not make Update call Show again on
  // every pass.
  if (FactCache* cache = FactCache::Of(engine())) shownVersion_ = cache->version();
  shown_ = true;
  Object* grid = owner().FindDescendant("FluencyGrid");
  if (!grid) return;
  for (const auto& child : grid->children()) {
    Object* tile = child.get();
    // Tiles are named by their fact: "Fluency7x8".
    int m = 0, t = 0;
    // Both numbers must be read, so children with other names are left alone; a pair that
    // FactBook::Index does not accept is skipped as well.
    if (std::sscanf(tile->name.c_str(), "Fluency%dx%d", &m, &t) != 2) continue;
    const auto index = FactBook::Index(m, t);
    if (!index) continue;
    const FactState& s = book.at(*index);
    if (auto* img = tile->Get<Image>()) img->color = Look(KindOf(s)).color;
    if (Object* lower = tile->FindDescendant("FluencyFigure"))
      if (auto* l = lower->Get<Label>()) l->text = GameManager::Shown(engine(), Figure(book, *index, engine().wallClock().NowUnix()));
  }
}

}  // namespace brontix
