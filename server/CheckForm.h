#pragma once

#include <string>

#include "server/HttpRequest.h"
#include "server/Store.h"


namespace brontix::server {

// Reads and checks the form of one tables check result:
//   id, checkid, timestamp, practice ("0"), questions ("6x7,8x3,..."), answers ("42,,24,..."),
//   times (milliseconds, "5100,6000,..."), and arrangements ("audio,nextbutton", left out by
//   older games: none)
// Every list of the questions holds one entry per scored question. Throws BadInput naming what
// is wrong.
class CheckForm {
 public:
  static constexpr int kQuestions = 25;
  static constexpr int kMinFactor = 2;
  static constexpr int kMaxFactor = 12;
  static constexpr int kMaxMillis = 6000;  // a question's whole time
  static constexpr size_t kMaxAnswerDigits = 3;
  static constexpr size_t kMaxCheckId = 64;
  // The arrangements a check can be taken with, in the order they are kept and shown.
  static constexpr const char* kArrangements[] = {"audio",        "timealert",  "nextbutton",  "largetext",
                                                  "keyboardonly", "calmmotion", "opendyslexic"};

  static CheckInput Read(const HttpRequest& request);
};

}  // namespace brontix::server
