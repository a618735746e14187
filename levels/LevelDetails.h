#pragma once
// The details both level dialogs show, written the same way in each.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Records.h"

namespace brontix {

class GameManager;
class Object;

// "2, 5, 10": the tables in stored order.
std::string TablesText(const std::vector<int>& tables);
// Fills the picture, name, description, creator, tables, lives and time found under root.
void FillLevelDetails(Object& root, const Level& a, const GameManager& gm);
// Sets the label on the named object under root, when there is one.
void SetText(Object& root, const char* name, const std::string& text);

}  // namespace brontix
