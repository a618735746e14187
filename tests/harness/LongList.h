#pragma once
// A scene of one scrolled list of many plain rows ("Row", each with a "RowText" label saying
// "Row N"), for the tests and the benchmark of long lists.
#include <string>

namespace brontix {

class Engine;

// Registers the scene "LongList": its view "LongScroll" holds `rows` rows of 180 units.
void RegisterLongList(Engine& e, int rows);

}  // namespace brontix
