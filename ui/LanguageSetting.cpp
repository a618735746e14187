/*
 * Builds the language row of the settings dialog and makes its arrows work. The builder creates
 * the widgets under fixed names and adds the component, whose Start finds them by those names. A
 * press goes to Change, which picks the neighbouring language, hands its code to the GameManager
 * and loads menu and dialog afresh, so the new row's own Start fills in the name.
 */
#include "ui/LanguageSetting.h"

#include "core/GameManager.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "profiles/SceneKit.h"

namespace brontix {

void LanguageSetting::Start() {
  Engine& e = engine();
  // The step is copied into each listener, since the loop's pair is gone by the time of a press.
  for (auto [name, by] : {std::pair{"LanguageBack", -1}, std::pair{"LanguageNext", 1}})
    if (Object* o = e.Find(name))
      if (auto* b = o->Get<Button>()) b->AddListener([this, by = by] { Change(by); });
  Refresh();
}

void LanguageSetting::Change(int by) {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  if (!gm) return;
  const auto all = gm->languages->Available();
  if (all.size() < 2) return;
  const int count = static_cast<int>(all.size());
  // A current language missing from the list counts as the first entry.
  int at = 0;
  for (int i = 0; i < count; ++i)
    if (all[static_cast<size_t>(i)].code == gm->Language()) at = i;
  // In C++ the remainder of a negative number is negative, so count is added before the second %:
  // with 3 languages, one back from 0 gives -1, then 2.
  gm->UseLanguage(all[static_cast<size_t>(((at + by) % count + count) % count)].code, true);
  // The screens are built in their language: the menu and this dialog again, in the new one.
  e.LoadScene("MainMenu");
  e.LoadSceneOnTop("SettingsScreen");
}

void LanguageSetting::Refresh() {
  GameManager* gm = GameManager::Instance(engine());
  Object* value = engine().Find("LanguageValue");
  Label* l = value ? value->Get<Label>() : nullptr;
  if (!gm || !l) return;
  for (const auto& lang : gm->languages->Available())
    if (lang.code == gm->Language()) l->text = lang.name;
}

void BuildLanguageSetting(Engine& e, Object* card, float top) {
  Object* label = MakeText(e, "LanguageLabel", card, N_("Language"), 90, palette::kInk, true);
  label->rect.Place(0, 1, 100, top, 880, 130);
  label->Get<Label>()->align = TextAlign::Left;
  MakeIconButton(e, "LanguageBack", card, "art/ui/icon_left", palette::kSky, NC_("button name", "Previous language"))
      ->rect.Place(1, 1, -780, top, 180, 180);
  // Names in themselves are never looked up: each language is named as its speakers write it.
  MakeText(e, "LanguageValue", card, "", 76, palette::kInk, true)->rect.Place(1, 1, -300, top - 25, 460, 130);
  MakeIconButton(e, "LanguageNext", card, "art/ui/icon_right", palette::kSky, NC_("button name", "Next language"))
      ->rect.Place(1, 1, -100, top, 180, 180);
  card->Add<LanguageSetting>();
}

}  // namespace brontix
