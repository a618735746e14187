#include "platform/TextInput.h"

namespace brontix {

namespace {
// Keeps at most n UTF-8 characters, never cutting one in half.
std::string CutUtf8(const std::string& s, int n) {
  size_t i = 0;
  int count = 0;
  while (i < s.size() && count < n) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    i += len;
    ++count;
  }
  return s.substr(0, std::min(i, s.size()));
}
}  // namespace

void TextInput::SetText(const std::string& t) {
  const std::string kept = keep ? keep(t) : t;
  std::string next = characterLimit > 0 ? CutUtf8(kept, characterLimit) : kept;
  if (next == text_) return;
  text_ = next;
  auto handlers = onChanged;
  for (auto& h : handlers) h(text_);
}

}  // namespace brontix
