#pragma once
// Data for the front end to play and draw: sound sources, animation players, opacity groups
// and the tintable parts of a model.
#include <string>

#include "platform/Color.h"
#include "platform/Component.h"

namespace brontix {

// A sound source: Play() starts the clip from the start, cutting off what was playing.
class SoundSource : public Copyable<SoundSource> {
 public:
  std::string clip;
  float pitch = 1;
  float volume = 1;
  bool loop = false;
  void Play() { playing = true; ++plays; }
  void Stop() { playing = false; }
  bool playing = false;
  int plays = 0;  // how often Play() was called; the front end starts a clip when it grows
};

// An animation player: the front end runs the named controller while it is on.
class Animator : public Copyable<Animator> {
 public:
  bool enabled = true;
  std::string controller;
};

// Opacity for an object and everything under it.
class CanvasGroup : public Copyable<CanvasGroup> {
 public:
  float alpha = 1;
  bool blocksTaps = true;
  // Taps go through, but the keyboard's keys still reach its controls (a keypad hidden for a
  // child who types).
  bool keysOnly = false;
};

// A skinned part of a model: a picture layer tinted by its material colour.
class MeshPart : public Copyable<MeshPart> {
 public:
  MeshPart() = default;
  explicit MeshPart(std::string pic) : picture(std::move(pic)) {}
  std::string picture;
  Color materialColor;
  bool enabled = true;
};

}  // namespace brontix
