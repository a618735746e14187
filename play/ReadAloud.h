#pragma once
// The question on show and the result of an answer read aloud, for a child who asked for it:
// "six times seven", "seven times what is forty-two", "forty-two divided by seven", then
// "right" or "the answer is forty-two". Each word is a clip under voice/ (made by espeak-ng
// with the other voice-overs), said straight after the one before: voice/words.txt holds how
// long each lasts (voice/<code>/words.txt in another language, which says each number as one
// clip). It speaks through the sound source on its own object.
//
// Whether or not it speaks, it tells a screen reader the same (UiState::Announce): the
// question, what is typed, right or wrong, and the lives and time left when the player asks.
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Routine.h"

namespace brontix {

class ReadAloud : public Behaviour {
 public:
  // How the question is shown: a × b = _, a × _ = b, a ÷ b = _.
  enum class Form { Product, Missing, Division };

  // ---- Design ----
  std::string Folder = "voice/";
  std::string LengthsFile = "voice/words.txt";
  double UnknownWordSeconds = 0.7;  // a word missing from the lengths file

  // ---- State ----
  bool on = false;  // the player's choice; nothing is said while off

  void Start() override;
  void Update() override;

  // Says the question, after a result still being said; a question not yet finished is cut.
  void SayQuestion(Form form, int a, int b);
  // Says the result of an answer at once, cutting what was being said.
  void SayResult(bool right, int answer);
  // The same when the time ran out: the answer.
  void SayTimeUp(int answer);
  void Quiet();
  // What has been typed so far, for a screen reader.
  void Typed(const std::string& digits);
  void Typed(const std::vector<std::optional<int>>& slots);
  // Something is being said or waits its turn.
  bool speaking() const;

  // The words (clip names under Folder) of a number from 0 to 999: 42 is "number40" "number2",
  // 108 "number1" "hundred" "and" "number8"; a number in `whole` is its own clip ("number42"),
  // as the other languages have them, where a number is not its tens and units said in turn.
  static std::vector<std::string> NumberWords(int n, const std::set<int>* whole = nullptr);
  static std::vector<std::string> QuestionWords(Form form, int a, int b, const std::set<int>* whole = nullptr);
  static std::vector<std::string> ResultWords(bool right, int answer, const std::set<int>* whole = nullptr);
  // The same as text, in the player's language: "6 times 7", "Wrong. The answer is 42."
  std::string QuestionText(Form form, int a, int b);
  std::string ResultText(bool right, int answer);
  // "Lives: 3. Time left: 4 seconds." from what the screen has (lives, a timer, the check).
  std::string StatusText();

 private:
  struct Word {
    std::string clip;
    bool question;
  };
  void Queue(const std::vector<std::string>& words, bool question);
  // Tells a screen reader the text and says the words at once, cutting what was being said.
  void SayNow(const std::string& text, const std::vector<std::string>& words);
  Routine Speak();
  double Seconds(const std::string& word);

  std::deque<Word> queue_;
  bool sayingQuestion_ = false;
  RoutineHandle speaking_;
  std::map<std::string, double> lengths_;
  std::set<int> whole_;  // the numbers the language's voice says as one clip
};

}  // namespace brontix
