#pragma once
// Plays the engine's sound sources with Web Audio: a clip starts when its source's play count
// grows, stops when the source stops or goes, and follows its pitch (as the playback rate) and
// volume while it plays. Browsers let sound start only after the player's first tap or key;
// the page makes the audio context then, and a looping clip asked for earlier starts at that
// moment.
#include <map>
#include <string>

#include "platform/Ref.h"

namespace brontix {

class Engine;
class Object;
class SoundSource;

class WebAudio {
 public:
  // Once per frame; `paused` silences everything (the mute button).
  void Update(Engine& engine, bool paused);
  // The language whose voice clips are played from now on (the page falls back to English,
  // with a console line, for a clip the language lacks).
  void SetLanguage(const std::string& code);

 private:
  struct Voice {
    int id = 0;
    int playsSeen = 0;
    float pitch = 1, volume = 1;
    bool seen = false;
    Ref<Object> owner;  // tells a new source at an old address from the ended one
  };
  std::map<const SoundSource*, Voice> voices_;
  int nextId_ = 1;
  bool paused_ = false;
  std::string language_ = "en";
};

}  // namespace brontix
