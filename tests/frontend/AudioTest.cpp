/*
 * Checks pitch resampling on plain samples, then the player against an engine's sound sources
 * through SDL_mixer. A test sets a clip on a source, calls Play, and then calls Update, which
 * takes the engine and acts on its sources. Problems are read from the engine's log, since a
 * missing clip or device is not fatal.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstdlib>

#include "frontend/AudioPlayer.h"
#include "platform/Engine.h"
#include "platform/Media.h"
#include "interface/UiState.h"

namespace brontix {
namespace {

TEST(AudioResample, PitchChangesLengthAndInterpolates) {
  const int16_t ramp[] = {0, 0, 100, -100, 200, -200, 300, -300};  // stereo, 4 frames
  auto up = AudioPlayer::Resample(ramp, 4, 2, 2.0f);
  EXPECT_EQ(up, (std::vector<int16_t>{0, 0, 200, -200}));
  auto down = AudioPlayer::Resample(ramp, 4, 2, 0.5f);
  ASSERT_EQ(down.size(), 16u);
  // Index 2 is the left sample of output frame 1, which stands at 1 x 0.5 = 0.5 in the input:
  // midway between 0 and 100.
  EXPECT_EQ(down[2], 50);   // halfway between the first two frames
  EXPECT_EQ(down[3], -50);
  EXPECT_EQ(down[14], 300);  // the end holds the last frame
  EXPECT_TRUE(AudioPlayer::Resample(ramp, 0, 2, 1.5f).empty());
  EXPECT_TRUE(AudioPlayer::Resample(ramp, 4, 2, 0.0f).empty());
}

// With SDL's dummy audio driver clips are decoded and "played" without a device.
TEST(AudioPlayer, PlaysTheScenesSourcesOnTheDummyDevice) {
  // Declared before the player so that it is destroyed after it: the player is given a pointer to
  // this engine's log.
  Engine e;
  e.assetRoot = BRONTIX_ASSET_DIR;
  AudioPlayer player(e.assetRoot, &e.log());
  ASSERT_TRUE(player.open());
  Object* o = e.Create("Roar");
  auto* s = o->Add<SoundSource>();
  s->clip = "sounds/roar3";
  s->pitch = 1.3f;
  s->Play();
  player.Update(e);
  s->clip = "sounds/no_such_sound";
  s->Play();
  player.Update(e);
  EXPECT_TRUE(e.log().Contains("Sound not found: sounds/no_such_sound"));
  UiState::Of(e).audioPaused = true;
  s->clip = "voice/topscore";
  s->Play();
  player.Update(e);
  e.Destroy(o);
  e.Step();
  player.Update(e);
  EXPECT_FALSE(e.log().Contains("does not read"));
}

TEST(AudioPlayer, ASourceMadeWhereAnEndedOneWasStillPlays) {
  Engine e;
  e.assetRoot = BRONTIX_ASSET_DIR;
  AudioPlayer player(e.assetRoot, &e.log());
  ASSERT_TRUE(player.open());
  // The scene's roar, played a few times, then the scene ends and the next one makes its own.
  bool reused = false;
  for (int round = 0; round < 8 && !reused; ++round) {
    Object* o = e.Create("Roar");
    auto* s = o->Add<SoundSource>();
    s->clip = "sounds/roar3";
    for (int i = 0; i < 3; ++i) {
      s->Play();
      player.Update(e);
    }
    // Kept only to compare addresses; the source it pointed to is gone after Step.
    const SoundSource* old = s;
    e.Destroy(o);
    e.Step();
    // Channel -1 means all channels, so the count of playing channels below can come only from the
    // new source.
    Mix_HaltChannel(-1);
    auto* next = e.Create("Roar")->Add<SoundSource>();
    reused = next == old;
    next->clip = "sounds/roar3";
    next->Play();
    player.Update(e);
    EXPECT_EQ(Mix_Playing(-1), 1) << "round " << round << (reused ? ", at the old address" : "");
    e.Destroy(&next->owner());
    e.Step();
    player.Update(e);
  }
  if (!reused) GTEST_SKIP() << "the allocator never gave a new source an old one's address";
}

TEST(AudioPlayer, WithoutASoundDeviceItIsSilentNotAnError) {
  const char* was = std::getenv("SDL_AUDIODRIVER");
  // Copied, because setenv may invalidate the pointer that getenv returned.
  std::string keep = was ? was : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    // The block ends the player before the variable is put back.
    Engine e;
    AudioPlayer player(BRONTIX_ASSET_DIR, &e.log());
    EXPECT_FALSE(player.open());
    e.Create("S")->Add<SoundSource>()->Play();
    player.Update(e);  // nothing happens, nothing breaks
    EXPECT_TRUE(e.log().Contains("No sound"));
  }
  setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
}

}  // namespace
}  // namespace brontix
