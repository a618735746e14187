/*
 * Shows one school as "name, town" and, when tapped, marks itself and passes the school's name to
 * the AddSchool dialog. SetUpParams keeps the whole record so that Click can use it later.
 */
#include "profiles/SchoolRow.h"

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "profiles/AddSchool.h"

namespace brontix {

void SchoolRow::Start() {
  if (auto* b = owner().Get<Button>()) b->AddListener([this] { Click(); });
}

void SchoolRow::SetUpParams(const School& school) {
  thisSchool = school;
  if (Object* t = owner().FindChild("Text"))
    if (auto* l = t->Get<Label>()) l->text = school.name.value_or("") + ", " + school.town.value_or("");
}

void SchoolRow::Click() {
  Engine& e = engine();
  // Every shown row loses its tint before this one gains it, so one row at most looks chosen.
  for (Object* row : e.FindShownWithTag("SchoolRow"))
    if (auto* img = row->Get<Image>()) img->color = Color{};
  if (auto* img = owner().Get<Image>()) img->color = kChosenColor;
  Object* panel = e.Find("AddSchoolPanel");
  if (auto* dialog = panel ? panel->Get<AddSchool>() : nullptr) dialog->Select(thisSchool.name.value_or(""));
}

}  // namespace brontix
