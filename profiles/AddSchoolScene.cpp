// The school dialog over the main menu: a search field, a scrolling list of matches and the
// three ways out (pick, decline, not now).
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Layouts.h"
#include "platform/ScrollList.h"
#include "profiles/AddSchool.h"
#include "profiles/ProfileScenes.h"
#include "profiles/SceneKit.h"
#include "profiles/SchoolRow.h"

namespace brontix {

namespace {
// Builds the row that AddSchool::Search copies for each match. The tag is how old rows are found
// and destroyed before new results appear; without it they would pile up.
std::shared_ptr<Object> SchoolRowTemplate(Engine& e) {
  auto row = e.CreateTemplate("SchoolRow");
  row->Add<MirroredRightToLeft>();
  row->tag = "SchoolRow";
  row->rect.sizeDelta = {2060, 130};
  row->Add<Image>("", palette::kWhite)->cornerRadius = 40;
  row->Add<Button>();
  row->Add<SchoolRow>();
  Object* text = MakeText(e, "Text", row.get(), "", 64);
  text->rect.Stretch(50, 5, 50, 5);
  text->Get<Label>()->align = TextAlign::Left;
  return row;
}
}  // namespace

// The object names are a contract with AddSchool, which looks up the field, the buttons and the
// list area by them. A renamed button would simply stay unwired, with no error.
void BuildAddSchool(Engine& e) {
  Object* root = MakePanel(e, "AddSchoolCover", nullptr, palette::kShade, "", true);
  root->rect.Stretch();
  root->Get<Image>()->cornerRadius = 0;
  Object* panel = MakePanel(e, "AddSchoolPanel", root, palette::kSand, "art/ui/panel", true);
  panel->rect.Place(0.5f, 0.5f, 0, -130, 2400, 1740);
  auto* dialog = panel->Add<AddSchool>();
  // JSONFile takes the text of the resource, not its path, and must be set before Start reads it.
  dialog->JSONFile = e.ReadResource("schools/schools.json").value_or("");
  dialog->Row = SchoolRowTemplate(e);

  MakeText(e, "ASTitle", panel, N_("Which school do you go to?"), 110, palette::kInk, true)
      ->rect.Place(0.5f, 1, 0, -60, 2000, 160);
  MakeInput(e, "ASInputField", panel, N_("Type 3 letters of your school"), 40)->rect.Place(0.5f, 1, 0, -250, 2100, 190);

  Object* list = MakePanel(e, "ASList", panel, Color{0.93f, 0.89f, 0.78f, 1});
  list->rect.Place(0.5f, 1, 0, -460, 2160, 960);
  // "AREA" is the parent Search looks up for its rows; without it no results show. Insets of 20
  // leave 2120 of the list's 2160 width, enough for the 2060 rows.
  MakeScrollList(e, "ASScroll", list, 2080, 16, 0, "AREA").view->rect.Stretch(20, 20, 20, 20);

  MakeButton(e, "ASBackButton", panel, N_("NOT NOW"), palette::kSky, 80)->rect.Place(0, 0, 80, 70, 520, 220);
  MakeButton(e, "ASDeclineButton", panel, N_("I'D RATHER NOT SAY"), palette::kBerry, 62)
      ->rect.Place(0, 0, 660, 70, 900, 220);
  MakeButton(e, "ASGoButton", panel, N_("THAT'S MY SCHOOL!"), palette::kLeaf, 62)->rect.Place(1, 0, -80, 70, 740, 220);
}

}  // namespace brontix
