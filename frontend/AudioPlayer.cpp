/*
 * Plays the sounds of the engine's live sound sources through SDL_mixer. Each Update call walks
 * the object tree, pairs a source with a Voice, and compares the source's play count, pitch,
 * volume and playing flag with what the voice last did. Start then fetches the clip from a cache,
 * resampled if the pitch asks for it, and puts it on a channel from a fixed pool. Voices borrow
 * sample memory from the cached clips, so clips must outlive them. In silent mode the same walk
 * only logs and collects the names of the clips played.
 */
#include "frontend/AudioPlayer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Media.h"
#include "platform/Ref.h"
#include "interface/UiState.h"

namespace brontix {

namespace {
constexpr int kChannels = 32;
// Rounds pitch to hundredths, 10 to 400, which bounds the cached variants of a clip. A pitch of
// 1.004 gives 100 and so counts as unchanged.
int PitchKey(float pitch) { return static_cast<int>(std::lround(std::clamp(pitch, 0.1f, 4.0f) * 100)); }
}  // namespace

struct AudioPlayer::Clip {
  Mix_Chunk* base = nullptr;  // in the device's format, 16-bit
  struct Pitched {
    // The chunk points into this buffer without owning it, so the vector must neither be resized
    // nor freed while the chunk exists.
    std::vector<int16_t> samples;
    Mix_Chunk* chunk = nullptr;
  };
  std::map<int, Pitched> pitched;  // by pitch in hundredths
  ~Clip() {
    for (auto& [k, p] : pitched) Mix_FreeChunk(p.chunk);
    if (base) Mix_FreeChunk(base);
  }
};

struct AudioPlayer::Voice {
  int playsSeen = 0;
  // -1 until the first successful start; after that the voice keeps its channel, even between
  // plays, until Release.
  int channel = -1;
  std::string clip;
  float pitch = 1;
  Uint64 startTicks = 0;
  double startSeconds = 0;   // where in the clip (at this pitch) the play began
  double lengthSeconds = 0;  // the clip's length at this pitch
  // Points into the cached chunk's samples, so it must be freed before the clip is.
  Mix_Chunk* partial = nullptr;  // the rest of a clip, after a pitch change
  bool loopAfterPartial = false;
  bool seen = false;
  Ref<Object> owner;  // the source's object, to tell a new source at an old address
};

AudioPlayer::AudioPlayer(std::string assetRoot, Log* log, std::vector<std::string> languageRoots)
    : files_(std::move(assetRoot), std::move(languageRoots), log), log_(log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (log_) log_->Write(std::string("No sound: ") + SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  // 16-bit output exactly, so that clips can be resampled for pitch as plain samples.
  if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    if (log_) log_->Write(std::string("No sound device: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Uint16 format = 0;
  Mix_QuerySpec(&frequency_, &format, &channels_);
  Mix_AllocateChannels(kChannels);
  // Pushed in descending order, so that taking from the back hands out channel 0 first.
  for (int c = kChannels - 1; c >= 0; --c) freeChannels_.push_back(c);
  open_ = true;
}

AudioPlayer::AudioPlayer() : files_("", {}, nullptr) {}

std::unique_ptr<AudioPlayer> AudioPlayer::Silent(Log* log) {
  std::unique_ptr<AudioPlayer> p(new AudioPlayer());
  p->log_ = log;
  p->silent_ = true;
  return p;
}

std::vector<std::string> AudioPlayer::TakeHeard() { return std::exchange(heard_, {}); }

AudioPlayer::~AudioPlayer() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  // Partials go first because they borrow samples from the clips, and the clips go before the
  // mixer closes.
  for (auto& [s, v] : voices_)
    if (v->partial) Mix_FreeChunk(v->partial);
  voices_.clear();
  clips_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Linear interpolation between neighbouring frames, which changes length and pitch together: 100
// frames at pitch 2 become 50, at pitch 0.5 they become 200. There the last output frame falls at
// 99.5, and clamping its right neighbour to frame 99 keeps the read inside the input. Empty input
// or a pitch not above zero gives an empty result.
std::vector<int16_t> AudioPlayer::Resample(const int16_t* in, size_t frames, int channels, float pitch) {
  std::vector<int16_t> out;
  if (frames == 0 || channels < 1 || !(pitch > 0)) return out;
  size_t outFrames = static_cast<size_t>(std::floor(frames / static_cast<double>(pitch)));
  out.resize(outFrames * channels);
  for (size_t i = 0; i < outFrames; ++i) {
    double pos = i * static_cast<double>(pitch);
    size_t j = static_cast<size_t>(pos);
    double t = pos - j;
    size_t k = std::min(j + 1, frames - 1);
    for (int c = 0; c < channels; ++c) {
      double v = in[j * channels + c] * (1 - t) + in[k * channels + c] * t;
      out[i * channels + c] = static_cast<int16_t>(std::lround(v));
    }
  }
  return out;
}

AudioPlayer::Clip* AudioPlayer::ClipFor(const std::string& name) {
  // A voice clip is kept per language: a clip still playing is not freed when the language changes.
  const std::string key = name.rfind("voice/", 0) == 0 ? files_.language() + ":" + name : name;
  auto it = clips_.find(key);
  if (it != clips_.end()) return it->second.get();
  auto clip = std::make_unique<Clip>();
  const std::string file = files_.Find(name);
  if (!file.empty()) {
    clip->base = Mix_LoadWAV(file.c_str());
    if (!clip->base && log_) log_->Write("Sound does not read: " + file + ": " + Mix_GetError());
  }
  if (!clip->base && log_) log_->Write("Sound not found: " + name);
  // A clip that failed to load is cached too, with a null base, so the disk search and the log
  // line are not repeated at each play.
  return clips_.emplace(key, std::move(clip)).first->second.get();
}

Mix_Chunk* AudioPlayer::ChunkAt(Clip& clip, float pitch) {
  if (!clip.base) return nullptr;
  int key = PitchKey(pitch);
  if (key == 100) return clip.base;
  auto it = clip.pitched.find(key);
  if (it == clip.pitched.end()) {
    Clip::Pitched p;
    size_t frames = clip.base->alen / (sizeof(int16_t) * channels_);
    // Resampled from the rounded key rather than the exact pitch, so that all pitches sharing a
    // key sound alike whichever came first.
    p.samples = Resample(reinterpret_cast<const int16_t*>(clip.base->abuf), frames, channels_, key / 100.0f);
    p.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(p.samples.data()),
                                static_cast<Uint32>(p.samples.size() * sizeof(int16_t)));
    // Moving the vector keeps its heap buffer where it is, so the chunk's pointer stays valid.
    it = clip.pitched.emplace(key, std::move(p)).first;
  }
  return it->second.chunk;
}

// The channel is halted before the old partial is freed, since the mixer may still be reading it.
// With no chunk or no free channel the play is dropped.
void AudioPlayer::Start(Voice& v, const SoundSource& s, double fromSeconds) {
  if (v.channel >= 0) Mix_HaltChannel(v.channel);
  if (v.partial) {
    Mix_FreeChunk(v.partial);
    v.partial = nullptr;
  }
  Clip* clip = ClipFor(s.clip);
  Mix_Chunk* chunk = clip ? ChunkAt(*clip, s.pitch) : nullptr;
  if (!chunk) return;
  if (v.channel < 0) {
    if (freeChannels_.empty()) return;
    v.channel = freeChannels_.back();
    freeChannels_.pop_back();
  }
  const int frameBytes = static_cast<int>(sizeof(int16_t)) * channels_;
  v.clip = s.clip;
  v.pitch = s.pitch;
  v.lengthSeconds = chunk->alen / static_cast<double>(frameBytes) / frequency_;
  v.startSeconds = fromSeconds;
  v.startTicks = SDL_GetTicks64();
  Mix_Volume(v.channel, static_cast<int>(std::clamp(s.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  // Cut to whole frames before multiplying by the frame size, so that left and right samples never
  // swap: 0.5 s at 44100 Hz in stereo is 22050 frames, 88200 bytes.
  Uint32 offset = static_cast<Uint32>(fromSeconds * frequency_) * frameBytes;
  if (offset > 0 && offset < chunk->alen) {
    v.partial = Mix_QuickLoad_RAW(chunk->abuf + offset, chunk->alen - offset);
    v.loopAfterPartial = s.loop;
    // Played once even for a looping clip, because looping the partial would repeat only the tail;
    // Update starts the full clip when it ends.
    Mix_PlayChannel(v.channel, v.partial, 0);
  } else {
    v.loopAfterPartial = false;
    Mix_PlayChannel(v.channel, chunk, s.loop ? -1 : 0);
  }
}

void AudioPlayer::Release(Voice& v) {
  if (v.channel >= 0) {
    Mix_HaltChannel(v.channel);
    freeChannels_.push_back(v.channel);
    v.channel = -1;
  }
  if (v.partial) Mix_FreeChunk(v.partial);
  v.partial = nullptr;
}

void AudioPlayer::Update(Engine& engine) {
  if (!open_ && !silent_) return;
  files_.SetLanguage(UiState::LanguageOf(engine));
  if (UiState::Of(engine).audioPaused != paused_) {
    paused_ = UiState::Of(engine).audioPaused;
    if (open_ && paused_) Mix_Pause(-1);
    else if (open_) Mix_Resume(-1);
  }
  // Voices still unmarked after the walk have lost their source and are released at the end.
  for (auto& [s, v] : voices_) v->seen = false;
  for (auto& root : engine.roots()) {
    if (root->destroyed()) continue;
    for (SoundSource* s : root->GetInChildren<SoundSource>(true)) {
      if (s->owner().destroyed()) continue;
      auto& slot = voices_[s];
      // A source made where an ended one was (the next scene's, at the same address) is a
      // new voice: the old one's play count would keep it silent.
      if (slot && slot->owner.get() != &s->owner()) {
        Release(*slot);
        slot.reset();
      }
      if (!slot) {
        slot = std::make_unique<Voice>();
        slot->owner = s->owner().ref();
      }
      Voice& v = *slot;
      v.seen = true;
      // Several plays asked for between two updates start the clip once, as the count is caught up
      // in one step.
      if (s->plays > v.playsSeen) {
        v.playsSeen = s->plays;
        // The count has already been taken, so a play asked for while paused is dropped, not held
        // until sound resumes.
        if (paused_ || s->clip.empty()) continue;
        if (silent_) {
          if (log_) log_->Write("Plays " + s->clip);
          // Kept for a script that may never ask: the oldest go first.
          if (heard_.size() >= 1000) heard_.erase(heard_.begin());
          heard_.push_back(s->clip);
        } else {
          Start(v, *s, 0);
        }
        continue;
      }
      if (silent_ || v.channel < 0 || paused_) continue;
      if (!s->playing) {
        Mix_HaltChannel(v.channel);
      } else if (!Mix_Playing(v.channel)) {
        // The rest of a re-pitched clip has ended: a looping clip goes round from the start.
        if (v.partial && v.loopAfterPartial) Start(v, *s, 0);
      } else if (PitchKey(s->pitch) != PitchKey(v.pitch)) {
        double played = v.startSeconds + (SDL_GetTicks64() - v.startTicks) / 1000.0;
        // The position is kept as a fraction because the length changes with pitch: 0.5 s into a 2
        // s clip is 0.25, which at double pitch becomes 0.25 s into 1 s. The remainder handles
        // clips that have looped.
        double fraction = v.lengthSeconds > 0 ? std::fmod(played, v.lengthSeconds) / v.lengthSeconds : 0;
        double oldLength = v.lengthSeconds;
        Start(v, *s, 0);  // measures the new length
        if (oldLength > 0 && fraction > 0) Start(v, *s, fraction * v.lengthSeconds);
      } else {
        Mix_Volume(v.channel, static_cast<int>(std::clamp(s->volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
      }
    }
  }
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = *it->second;
    if (v.seen) {
      ++it;
      continue;
    }
    // The map key may point to a source that no longer exists, so only the voice is touched here.
    // A sound still playing is cut off.
    Release(v);
    it = voices_.erase(it);
  }
}

}  // namespace brontix
