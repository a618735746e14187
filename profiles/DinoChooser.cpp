#include "profiles/DinoChooser.h"

#include <array>

#include "core/DinoEndings.h"
#include "core/GameManager.h"
#include "core/NameLetters.h"
#include "core/RecordReader.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Media.h"
#include "platform/TextInput.h"
#include "profiles/ColoredEgg.h"
#include "profiles/ServerCalls.h"

namespace brontix {

namespace {
constexpr std::array<const char*, 9> kColourButtons = {"Red",    "Blue",  "Green",  "White", "Magenta",
                                                        "Purple", "Black", "Yellow", "Orange"};
constexpr int kAgeBands = 5;
constexpr int kGreeting = 5;
constexpr const char* kDinosaurTitle = N_("Choose Your Dinosaur & Colour");
constexpr const char* kNameTitle = N_("Choose Your Name & Age");

void SetLabel(Engine& e, const char* name, const std::string& text) {
  if (Object* o = e.Find(name))
    if (auto* l = o->Get<Label>()) l->text = text;
}
}  // namespace

std::string DinoChooser::NameEnding(int dinoType) {
  return std::string(DinoEndings::Of(dinoType));
}

// A missing button is logged and given back as null; Start then skips its listener, so one absent
// object does not stop the rest of the screen from working.
Button* DinoChooser::ButtonOf(const char* name) {
  Object* o = engine().Find(name);
  Button* b = o ? o->Get<Button>() : nullptr;
  if (!b) engine().log().Write(std::string("CreateProfile: no button ") + name);
  return b;
}

void DinoChooser::Start() {
  Engine& e = engine();
  SelectDino(0);
  Speak(kGreeting);

  if (Object* l = e.Find("DinoLeft")) DinoLeft = l->ref();
  if (Object* r = e.Find("DinoRight")) DinoRight = r->ref();
  if (Button* b = ButtonOf("DinoLeft")) b->AddListener([this] { DinoNavLeft(); });
  if (Button* b = ButtonOf("DinoRight")) b->AddListener([this] { DinoNavRight(); });
  CurrentDinoIndex = 0;
  if (Object* p = e.Find("DinoChooser")) DinoPanel = p->ref();
  for (const char* part : {"Colors", "DinoLeftPanel", "DinoRightPanel"})
    if (Object* o = e.Find(part)) ChoosingParts.push_back(o->ref());

  for (const char* colour : kColourButtons)
    if (Button* b = ButtonOf(colour))
      b->AddListener([this, o = b->owner().ref()] { SelectColor(o.get()); });
  MarkChosenEgg();

  if (Object* c = e.Find("ContinueButton")) ContinueButton = c->ref();
  if (Object* c = e.Find("CancelButton")) CancelButton = c->ref();
  if (Button* b = ButtonOf("ContinueButton")) b->AddListener([this] { Continue(); });
  if (Button* b = ButtonOf("CancelButton")) b->AddListener([this] { Cancel(); });

  for (int age = 0; age < kAgeBands; ++age)
    if (Button* b = ButtonOf(std::to_string(age).c_str()))
      b->AddListener([this, o = b->owner().ref()] { SelectAge(o.get()); });
  PlayerAge = 0;
  if (Object* first = e.Find("0"))
    if (auto* img = first->Get<Image>()) img->color = ButtonTint;

  // Hidden last: the age buttons inside it had to be found while it was shown.
  if (Object* d = e.Find("DemoPanel")) {
    DemoPanel = d->ref();
    d->SetActive(false);
  }
}

// Stays silent when the scene has no VoiceOver object with a sound source or Voices has no such
// entry, so a screen with fewer recordings still works.
void DinoChooser::Speak(int index) {
  Object* o = engine().Find("VoiceOver");
  auto* source = o ? o->Get<SoundSource>() : nullptr;
  if (!source || index < 0 || index >= static_cast<int>(Voices.size())) return;
  source->clip = Voices[index];
  source->Play();
}

// Adds the dinosaur under the panel but does not remove the one before it; callers destroy that
// first. When it returns early, CurrentDino is left as it was. The new dinosaur comes in its
// template's colours, not in CurrentColor.
void DinoChooser::SelectDino(int index) {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  Object* panel = e.Find("DinoChooser");
  if (!gm || !panel || index < 0 || index >= static_cast<int>(gm->Dinosaurs.size())) return;
  Object* dino = e.Instantiate(*gm->Dinosaurs[index], panel);
  // The four numbers are not of unit length: Normalized divides them by the root of 500, about
  // 22.4, giving roughly 0.89 and 0.45.
  dino->transform.rotation = Quat{0, 20, 0, 10}.Normalized();
  dino->transform.scale = Vec3{2, 2, 2};
  // Drawn at twice this size: half the stand, keeping the pictures' 5:4 shape.
  dino->rect.Place(0.5f, 0.5f, 0, 0, panel->rect.sizeDelta.x / 2, panel->rect.sizeDelta.x * 0.4f);
  CurrentDino = dino->ref();
}

// Stops at the first dinosaur instead of wrapping round to the last.
void DinoChooser::DinoNavLeft() {
  if (CurrentDinoIndex <= 0) return;
  --CurrentDinoIndex;
  // The old dinosaur stays in the tree until the frame ends, beside the new one; code that walks
  // the panel has to skip destroyed owners.
  engine().Destroy(CurrentDino.get());
  SelectDino(CurrentDinoIndex);
  Speak(CurrentDinoIndex);
}

void DinoChooser::DinoNavRight() {
  GameManager* gm = GameManager::Instance(engine());
  // The size becomes an int before 1 is taken off. With no dinosaurs the bound is then -1 and the
  // press is ignored, where an unsigned 0 - 1 would wrap to a huge number.
  if (!gm || CurrentDinoIndex >= static_cast<int>(gm->Dinosaurs.size()) - 1) return;
  ++CurrentDinoIndex;
  engine().Destroy(CurrentDino.get());
  SelectDino(CurrentDinoIndex);
  Speak(CurrentDinoIndex);
}

void DinoChooser::SelectColor(Object* pressed) {
  auto* egg = pressed ? pressed->Get<ColoredEgg>() : nullptr;
  if (!egg) return;
  CurrentColor = egg->EggColor;
  ChangeColor(CurrentColor);
  MarkChosenEgg();
}

void DinoChooser::MarkChosenEgg() {
  for (const char* colour : kColourButtons)
    if (Object* egg = engine().Find(colour))
      if (Object* mark = egg->FindChild(kChosenMark))
        if (auto* c = egg->Get<ColoredEgg>()) mark->SetActive(c->EggColor == CurrentColor);
}

void DinoChooser::ChangeColor(const Color& c) {
  Object* panel = engine().Find("DinoChooser");
  if (!panel) return;
  // The dinosaur just replaced is still in the tree until the frame ends; it does not count.
  for (MeshPart* part : panel->GetInChildren<MeshPart>(true))
    if (!part->owner().destroyed()) part->materialColor = c;
}

void DinoChooser::SelectAge(Object* pressed) {
  Engine& e = engine();
  if (!pressed) return;
  // Clears the tint from all the shown age buttons first, so that just the pressed one ends up
  // marked.
  for (Object* o : e.FindShownWithTag("AgeButton"))
    if (auto* img = o->Get<Image>()) img->color = Color{};
  if (auto* img = pressed->Get<Image>()) img->color = ButtonTint;
  try {
    // stoi throws on a name that is no number or does not fit an int; PlayerAge then keeps its
    // last value.
    PlayerAge = std::stoi(pressed->name);
  } catch (const std::exception&) {
    e.log().Write("Age button with a name that is no number: " + pressed->name);
  }
  e.log().Write("Age: " + std::to_string(PlayerAge));
}

std::string DinoChooser::NameTyped() const {
  Object* o = NameText.get();
  if (!o) return {};
  // The input is asked before the label because a field from MakeInput carries both, and its label
  // is created empty, just to give the look.
  if (auto* in = o->Get<TextInput>()) return in->text();
  if (auto* l = o->Get<Label>()) return l->text;
  return {};
}

void DinoChooser::ShowPage(int to) {
  Engine& e = engine();
  page = to;
  // Pages are shown and hidden, never taken down, so going back finds everything as it was.
  if (Object* panel = DinoPanel.get()) panel->SetActive(to != 1);
  for (const Ref<Object>& part : ChoosingParts)
    if (Object* o = part.get()) o->SetActive(to == 0);
  if (Object* demo = DemoPanel.get()) demo->SetActive(to == 1);
  // TRANSLATORS: {name} is the new dinosaur's whole name, such as "SAMRANNOSAURUS REX".
  SetLabel(e, "TitleText", to == 2 ? FillText(GameManager::Shown(e, N_("Meet {name}")), {{"name", PlayerName}})
                                   : GameManager::Shown(e, to == 0 ? kDinosaurTitle : kNameTitle));
  SetLabel(e, "ContinueButtonText", GameManager::Shown(e, to == 2 ? N_("FINISH") : N_("NEXT")));
}

void DinoChooser::Continue() {
  Engine& e = engine();
  if (page == 0) {
    Object* panel = DinoPanel.get();
    SelectedDinoRGB = ToHtmlRGB(CurrentColor);
    if (panel)
      for (MeshPart* part : panel->GetInChildren<MeshPart>(true))
        if (!part->owner().destroyed()) SelectedDinoRGB = ToHtmlRGB(part->materialColor);
    SelectedDinoIndex = CurrentDinoIndex;
    ShowPage(1);
    return;
  }
  if (page == 1) {
    if (Object* n = e.Find("NameText")) NameText = n->ref();
    std::string typed = NameTyped();
    if (typed.empty()) return;
    TypedName = NameLetters::Upper(typed);
    PlayerName = TypedName + NameEnding(SelectedDinoIndex);
    ShowPage(2);
    return;
  }
  // A second press while the first is on its way would make the same dinosaur twice.
  if (sending) return;
  sending = true;
  ShowLoading(e);
  StartRoutine(GeoLocate());
}

void DinoChooser::Cancel() {
  // Once FINISH is on its way, leaving would end the request with this page: the dinosaur
  // might be made but never shown, or not made at all. The list comes when it is done.
  if (sending) return;
  if (page > 0) return ShowPage(page - 1);
  engine().LoadScene("ProfileSelect");
}

namespace {
// Built outside the routine: a capturing lambda made inside a co_await is freed twice by GCC 12.
WaitUntil WaitTransferAtMost(std::shared_ptr<Transfer> t, const Clock& clock, double seconds) {
  // The deadline is fixed once, on the game clock: called at 12 with 5 seconds, the wait ends at
  // 17 or as soon as the transfer is done. The 1e-9 lets a clock that lands a rounding error short
  // of 17 still count. The clock is held by reference and must outlive the wait; the transfer is
  // kept alive by the shared pointer.
  const double until = clock.time() + seconds;
  return WaitUntil([t = std::move(t), &clock, until] { return t->done || clock.time() >= until - 1e-9; });
}
}  // namespace

Routine DinoChooser::GeoLocate() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  const std::string geo = gm ? gm->GeoHost : std::string();
  const std::string base = geo.find("://") == std::string::npos ? "http://" + geo : geo;
  auto t = e.http().Get(base + "/json/?fields=countryCode,country");
  // The country only picks a flag: a slow look-up must not hold the new dinosaur up for long.
  co_await WaitTransferAtMost(t, e.clock(), kGeoSeconds);
  CountryCode.clear();
  Country.clear();
  if (!t->done) {
    e.log().Write("Geolocation took too long, sending no country");
  } else if (t->failed()) {
    // No country is no reason to keep a child waiting: the flag falls back to the default.
    e.log().Write("Geolocation failed, sending no country: " + t->error);
  } else {
    e.log().Write("Geolocation: " + Log::Shorten(t->body));
    std::string why;
    auto geo = ReadRecord<GeoData>(t->body, &why);
    if (!geo) e.log().Write("Geolocation reply does not read: " + why);
    if (geo && geo->countryCode) CountryCode = *geo->countryCode;
    if (geo && geo->country) Country = *geo->country;
    if (!geo || !geo->countryCode || !geo->country) e.log().Write("Geolocation gave no country; sending what there is");
  }
  StartRoutine(Upload());
}

Routine DinoChooser::Upload() {
  Engine& e = engine();
  GameManager* gm = GameManager::Instance(e);
  Form form = gm ? gm->FormWithKey() : Form{};
  form.Add("uuid", e.device().UniqueId())
      .Add("name", PlayerName)
      .Add("age", std::to_string(PlayerAge))
      .Add("dinotype", std::to_string(SelectedDinoIndex))
      .Add("dinocolor", SelectedDinoRGB)
      .Add("countrycode", CountryCode)
      .Add("country", Country)
      .Add("test", TypedName);
  ServerReply reply = co_await AskServer(e, "/new", form);
  // The reply is the new secret code; the log only says how it went.
  const bool refused = reply.body() == "SWEAR";
  const bool lost = reply.failed() || reply.body().empty();
  e.log().Write(std::string("New dinosaur: ") +
                (refused ? "SWEAR" : lost ? "failed " + reply.transfer->error : "created"));
  e.LoadScene("ProfileSelect");  // first: the toast is for the list
  if (gm)
    gm->ShowToast(refused || lost ? gm->Tr("Unable to create {name}", {{"name", PlayerName}})
                                  : gm->Tr("{name} has been successfully created", {{"name", PlayerName}}),
                  3, 0);
}

}  // namespace brontix
