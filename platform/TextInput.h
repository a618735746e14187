#pragma once
// A text input field: its text, a placeholder, and handlers told of every change.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace brontix {

class TextInput : public Copyable<TextInput> {
 public:
  const std::string& text() const { return text_; }
  // Sets the text (cut to characterLimit characters) and tells the handlers when it changed.
  void SetText(const std::string& t);
  // Sets the text without telling anyone.
  void SetTextQuietly(const std::string& t) { text_ = t; }
  std::vector<std::function<void(const std::string&)>> onChanged;
  std::string placeholder;
  int characterLimit = 0;  // 0: no limit
  // When set, what may stay of a typed text (a name field keeps only letters).
  std::function<std::string(const std::string&)> keep;
  bool focused = false;
  // The field of a page whose one job is typing: letters typed anywhere on it arrive here.
  bool takesAllTyping = false;

 private:
  std::string text_;
};

}  // namespace brontix
