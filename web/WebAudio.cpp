/*
 * Walks the live sound sources once a frame and turns what it finds into calls on the page, with a
 * numbered voice kept for each source. The voices are marked and swept: each update clears the
 * marks, the walk over the engine's roots sets them again, and a voice left unmarked is stopped
 * and erased. Ids count up from 1, so 0 means a voice not yet numbered.
 */
#include "web/WebAudio.h"

#include <emscripten.h>

#include "interface/UiState.h"
#include "platform/Engine.h"
#include "platform/Media.h"

namespace brontix {

// clang-format off
EM_JS(void, js_play, (int id, const char* clip, float pitch, float volume, int loop), {
  BrontixPage.play(id, UTF8ToString(clip), pitch, volume, loop);
});
EM_JS(void, js_tune, (int id, float pitch, float volume), { BrontixPage.tune(id, pitch, volume); });
EM_JS(void, js_stop, (int id), { BrontixPage.stopVoice(id); });
EM_JS(void, js_pause_all, (int on), { BrontixPage.pauseAll(on); });
EM_JS(void, js_voice_language, (const char* code), { BrontixPage.voiceLanguage(UTF8ToString(code)); });
// clang-format on

void WebAudio::SetLanguage(const std::string& code) {
  if (code == language_) return;
  language_ = code;
  js_voice_language(code.c_str());
}

void WebAudio::Update(Engine& engine, bool paused) {
  SetLanguage(UiState::LanguageOf(engine));
  if (paused != paused_) {
    paused_ = paused;
    js_pause_all(paused);
  }
  for (auto& [s, v] : voices_) v.seen = false;
  for (auto& root : engine.roots()) {
    if (root->destroyed()) continue;
    for (SoundSource* s : root->GetInChildren<SoundSource>(true)) {
      if (s->owner().destroyed()) continue;
      Voice& v = voices_[s];
      // The reset also zeroes playsSeen, so the new source's first play counts as new.
      if (v.id && v.owner.get() != &s->owner()) {
        js_stop(v.id);
        v = Voice{};
      }
      if (!v.id) {
        v.id = nextId_++;
        v.owner = s->owner().ref();
      }
      v.seen = true;
      // The count is caught up even when nothing is sent: a play made while muted does not sound
      // later, and a jump from 3 to 5 starts the clip once.
      if (s->plays > v.playsSeen) {
        v.playsSeen = s->plays;
        if (!paused_ && !s->clip.empty()) js_play(v.id, s->clip.c_str(), s->pitch, s->volume, s->loop);
        v.pitch = s->pitch;
        v.volume = s->volume;
        continue;
      }
      if (!s->playing) {
        js_stop(v.id);
      } else if (s->pitch != v.pitch || s->volume != v.volume) {
        v.pitch = s->pitch;
        v.volume = s->volume;
        js_tune(v.id, v.pitch, v.volume);
      }
    }
  }
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    js_stop(it->second.id);
    it = voices_.erase(it);
  }
}

}  // namespace brontix
