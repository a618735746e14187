#pragma once
// A scrolling list: a view with a ScrollView and its "Content", which stacks rows from the top
// and grows to hold them.
#include <string>

namespace brontix {

class Engine;
class Object;

struct ScrollList {
  Object* view;     // placed and framed by the caller
  Object* content;  // the rows go here
};

ScrollList MakeScrollList(Engine& e, const std::string& name, Object* parent, float rowWidth,
                          float spacing, float padding = 0, const std::string& contentName = "Content");

}  // namespace brontix
