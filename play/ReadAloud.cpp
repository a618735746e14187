/*
 * Turns questions and results into a queue of clip names and plays them one by one, giving a
 * screen reader the same content as text. Start loads the clip lengths, which also tell which
 * numbers have a clip of their own. The Say methods announce first and then, only when sound is
 * on, queue words that the single routine Speak takes from the front. A result empties the queue,
 * while a new question removes only question words, so a result still waiting is heard before it.
 */
#include "play/ReadAloud.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <sstream>

#include "core/GameManager.h"
#include "platform/Catalogue.h"
#include "platform/Engine.h"
#include "platform/Label.h"
#include "interface/UiState.h"
#include "platform/Media.h"
#include "play/LevelTimer.h"
#include "play/Lives.h"
#include "play/TablesCheck.h"

namespace brontix {

void ReadAloud::Start() {
  Engine& e = engine();
  if (GameManager* gm = GameManager::Instance(e)) on = gm->Access().audio;
  if (!owner().Get<SoundSource>()) owner().Add<SoundSource>();
  // The language's own words where it has them; else English's, each clip falling back alike.
  const std::string language = UiState::LanguageOf(e);
  std::optional<std::string> text;
  // The language code becomes part of the path, so one holding a slash or a dot is not used and
  // the English lengths are read instead.
  if (language != "en" && language.find_first_of("/.") == std::string::npos)
    text = e.ReadResource(Folder + language + "/words.txt");
  if (!text) text = e.ReadResource(LengthsFile);
  if (text) {
    std::istringstream in(*text);
    std::string word;
    // Reading stops at the first pair that does not parse. A length outside 0 to 10 seconds is
    // skipped, so that word later gets UnknownWordSeconds.
    for (double s = 0; in >> word >> s;)
      if (s > 0 && s < 10) lengths_[word] = s;
  }
  // The number is what follows the six letters of "number": "number42" puts 42 in whole_, and a
  // bare "number" is passed over.
  for (const auto& [word, s] : lengths_)
    if (word.rfind("number", 0) == 0 && word.size() > 6) whole_.insert(std::atoi(word.c_str() + 6));
}

std::vector<std::string> ReadAloud::NumberWords(int n, const std::set<int>* whole) {
  auto word = [](int k) { return "number" + std::to_string(k); };
  // Out of range gives no words at all, so a caller's sentence is then said without its number.
  if (n < 0 || n > 999) return {};
  if (whole && whole->count(n)) return {word(n)};
  std::vector<std::string> out;
  if (n >= 100) {
    out = {word(n / 100), "hundred"};
    if (n % 100 == 0) return out;
    out.push_back("and");
    n %= 100;
  }
  // Here n is below 100. 342 arrives as 42 after "number3", "hundred", "and", and adds "number40",
  // "number2"; 15 and 30 are one clip each.
  if (n <= 20 || n % 10 == 0) {
    out.push_back(word(n));
  } else {
    out.push_back(word(n - n % 10));
    out.push_back(word(n % 10));
  }
  return out;
}

std::vector<std::string> ReadAloud::QuestionWords(Form form, int a, int b, const std::set<int>* whole) {
  std::vector<std::string> out = NumberWords(a, whole);
  auto add = [&out](const std::vector<std::string>& w) { out.insert(out.end(), w.begin(), w.end()); };
  switch (form) {
    case Form::Product:
      out.push_back("times");
      break;
    case Form::Missing:
      // Read as it is shown: the gap where the screen has it.
      add({"times", "what", "is"});
      break;
    case Form::Division:
      out.push_back("divided_by");
      break;
  }
  add(NumberWords(b, whole));
  return out;
}

std::vector<std::string> ReadAloud::ResultWords(bool right, int answer, const std::set<int>* whole) {
  if (right) return {"right"};
  std::vector<std::string> out{"the_answer_is"};
  for (const std::string& w : NumberWords(answer, whole)) out.push_back(w);
  return out;
}

// The whole sentence is looked up before the numbers go in, so a translation can place {a} and {b}
// in its own order.
std::string ReadAloud::QuestionText(Form form, int a, int b) {
  // TRANSLATORS: a question said to a screen reader; {a} and {b} are numbers.
  const char* pattern = form == Form::Missing    ? N_("{a} times what is {b}")
                        : form == Form::Division ? N_("{a} divided by {b}")
                                                 : N_("{a} times {b}");
  return FillText(GameManager::Shown(engine(), pattern), {{"a", std::to_string(a)}, {"b", std::to_string(b)}});
}

std::string ReadAloud::ResultText(bool right, int answer) {
  if (right) return GameManager::Shown(engine(), N_("Right!"));
  return FillText(GameManager::Shown(engine(), N_("Wrong. The answer is {answer}.")),
                  {{"answer", std::to_string(answer)}});
}

std::string ReadAloud::StatusText() {
  Engine& e = engine();
  std::string out;
  if (auto* lives = e.FindComponent<Lives>())
    out += FillText(GameManager::Shown(e, N_("Lives: {lives}.")), {{"lives", std::to_string(lives->LifeArray.size())}}) +
           " ";
  // -1 means that no clock was found, which differs from 0, time used up. The clamps to 0 below
  // keep an overrun clock from reading as no limit.
  int framesLeft = -1;
  if (auto* timer = e.FindComponent<LevelTimer>()) framesLeft = std::max(0, timer->nTicks - timer->tick);
  if (auto* check = e.FindComponent<TablesCheck>()) {
    if (check->phase == TablesCheck::Phase::Asking)
      framesLeft = std::max(0, TablesCheckForm::kAnswerFrames - check->frames);
    // Between questions no clock runs for the child: where they are in the check is what is news.
    if (Object* o = e.Find("PauseText"); check->phase == TablesCheck::Phase::Pause && o)
      if (auto* l = o->Get<Label>(); l && !l->text.empty()) return l->text;
  }
  if (framesLeft >= 0) {
    // Frames count as 60 to the second, rounded up: 61 frames give 2 seconds, 1 frame gives 1, and
    // only 0 frames give 0.
    const unsigned long seconds = static_cast<unsigned long>((framesLeft + 59) / 60);
    out += GameManager::ShownN(e, "Time left: {n} second.", "Time left: {n} seconds.", seconds);
  } else {
    out += GameManager::Shown(e, N_("No time limit."));
  }
  return out;
}

void ReadAloud::Update() {
  UiState& ui = UiState::Of(engine());
  if (!ui.statusAsked) return;
  // Cleared before answering, so one request gets one announcement and not one per update.
  ui.statusAsked = false;
  UiState::Announce(engine(), StatusText());
}

void ReadAloud::Typed(const std::string& digits) {
  if (!digits.empty()) UiState::Announce(engine(), digits);
}

// Empty slots are skipped: a 4 followed by an empty slot is announced as "4", and nothing is
// announced when all are empty.
void ReadAloud::Typed(const std::vector<std::optional<int>>& slots) {
  std::string digits;
  for (const auto& d : slots)
    if (d) digits += std::to_string(*d);
  Typed(digits);
}

void ReadAloud::SayQuestion(Form form, int a, int b) {
  UiState::Announce(engine(), QuestionText(form, a, b));
  if (!on) return;
  std::erase_if(queue_, [](const Word& w) { return w.question; });
  // Speak has already taken the current word off the queue, so erasing is not enough to cut a
  // question. A result being said is left to finish.
  if (sayingQuestion_) speaking_.Stop();
  Queue(QuestionWords(form, a, b, &whole_), true);
}

void ReadAloud::SayResult(bool right, int answer) {
  SayNow(ResultText(right, answer), ResultWords(right, answer, &whole_));
}

void ReadAloud::SayTimeUp(int answer) {
  SayNow(FillText(GameManager::Shown(engine(), N_("Time is up. The answer is {answer}.")),
                  {{"answer", std::to_string(answer)}}),
         ResultWords(false, answer, &whole_));
}

// Quiet must come before Queue, since it empties the queue and would take the new words with it.
void ReadAloud::SayNow(const std::string& text, const std::vector<std::string>& words) {
  UiState::Announce(engine(), text);
  if (!on) return;
  Quiet();
  Queue(words, false);
}

void ReadAloud::Quiet() {
  queue_.clear();
  speaking_.Stop();
  // A stopped Speak never reaches its own last line, so the flag is reset here.
  sayingQuestion_ = false;
}

// Both tests are needed: during the last word the queue is already empty while the routine still
// waits.
bool ReadAloud::speaking() const { return speaking_.running() || !queue_.empty(); }

void ReadAloud::Queue(const std::vector<std::string>& words, bool question) {
  for (const std::string& w : words) queue_.push_back({w, question});
  // A running Speak finds the new words on its next turn; a second one would talk over it.
  if (!speaking_.running()) speaking_ = StartRoutine(Speak());
}

double ReadAloud::Seconds(const std::string& word) {
  auto it = lengths_.find(word);
  return it == lengths_.end() ? UnknownWordSeconds : it->second;
}

Routine ReadAloud::Speak() {
  auto* voice = owner().Get<SoundSource>();
  while (!queue_.empty()) {
    Word w = queue_.front();
    queue_.pop_front();
    sayingQuestion_ = w.question;
    if (voice) {
      voice->clip = Folder + w.clip;
      voice->Play();
    }
    // This wait alone spaces the words, as the sound source is not asked whether it has finished.
    // It also runs without a sound source, so the queue drains at the same pace.
    co_await WaitSeconds(Seconds(w.clip));
  }
  sayingQuestion_ = false;
}

}  // namespace brontix
