#pragma once
// The scenes' sound sources played through SDL_mixer. Each frame it looks at every sound
// source: one whose play count grew starts its clip from the start on its own channel
// (cutting off what it was playing), one that was stopped or destroyed goes quiet, and
// volume follows the source. Pausing all audio (the interface's audioPaused, the mute button)
// pauses every channel; a clip asked for while paused is skipped.
//
// Pitch: SDL_mixer has none, so a clip at another pitch is resampled once (linear
// interpolation, which also changes its length, as a pitch shift on a real player does) and
// kept. A playing clip whose pitch changes goes on from the same place at the new pitch.
//
// Without a sound device (or with none wanted) it does nothing, silently. Playing nothing on
// purpose (headless), it still says in the log what it would have played: "Plays voice/times".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "frontend/VoiceFiles.h"

struct Mix_Chunk;

namespace brontix {

class Engine;
class Log;
class SoundSource;

class AudioPlayer {
 public:
  // languageRoots: more folders holding voice/<code>/ clips (a build's own).
  AudioPlayer(std::string assetRoot, Log* log, std::vector<std::string> languageRoots = {});
  // Opens no device; every clip started is a log line and kept for heard().
  static std::unique_ptr<AudioPlayer> Silent(Log* log);
  ~AudioPlayer();
  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  bool open() const { return open_; }
  void Update(Engine& engine);
  // The clips started since the last call, oldest first (only when silent).
  std::vector<std::string> TakeHeard();

  // Resamples 16-bit interleaved audio of `channels` channels to sound at `pitch` times the
  // pitch (and last 1 / pitch as long).
  static std::vector<int16_t> Resample(const int16_t* samples, size_t frames, int channels, float pitch);

 private:
  AudioPlayer();
  struct Clip;
  struct Voice;
  Clip* ClipFor(const std::string& name);
  Mix_Chunk* ChunkAt(Clip& clip, float pitch);
  void Start(Voice& v, const SoundSource& s, double fromSeconds);
  // Stops the voice and gives back its channel.
  void Release(Voice& v);

  VoiceFiles files_;
  Log* log_;
  bool open_ = false;
  int frequency_ = 44100;
  int channels_ = 2;
  bool paused_ = false;
  bool silent_ = false;
  std::vector<std::string> heard_;
  std::map<std::string, std::unique_ptr<Clip>> clips_;
  std::map<const SoundSource*, std::unique_ptr<Voice>> voices_;
  std::vector<int> freeChannels_;
};

}  // namespace brontix
