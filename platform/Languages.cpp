/*
 * Both helpers ask Available() afresh on each call, so they follow whatever languages and order
 * the subclass reports.
 */
#include "platform/Languages.h"

namespace brontix {

bool Languages::Has(const std::string& code) const {
  for (const auto& l : Available())
    if (l.code == code) return true;
  return false;
}

std::string Languages::List() const {
  std::string out;
  for (const auto& l : Available()) out += (out.empty() ? "" : ", ") + l.code + " (" + l.name + ")";
  return out;
}

}  // namespace brontix
