#pragma once
// A headless game with the heatmap over a stand-in main menu, the real Loading overlay, a fake
// server answering "/stats" when the test says, and a signed-in player.
#include <gtest/gtest.h>

#include <string>

#include "core/Records.h"
#include "platform/Color.h"
#include "social/HeatmapBox.h"
#include "tests/harness/Harness.h"
#include "tests/levels/FakeHttp.h"

namespace brontix {

class HeatmapFixture : public ::testing::Test {
 protected:
  static constexpr const char* kMe = "REXCODE1";

  HeatmapFixture();

  // A Stats with every count 0 and these set: fact n x j gets c right, w wrong, t hundredths.
  struct Fact {
    int n, j, c, w, t;
  };
  static Stats With(std::initializer_list<Fact> facts);
  static std::string Json(const Stats& s);

  // Opens the heatmap over the menu and returns its "/stats" request once sent.
  FakeHttp::Request* Open();
  // Opens it and answers with the text.
  void OpenWith(const std::string& reply);
  bool Loaded(const std::string& scene) const { return h.engine.IsSceneLoaded(scene); }

  // The cell of fact n x j, and what it shows.
  Object* Tile(int n, int j) const;
  HeatmapBox& Box(int n, int j) const;
  std::string Upper(int n, int j) const;
  std::string Lower(int n, int j) const;
  Color Tint(int n, int j) const;
  Color Scale(int entry) const { return Box(1, 1).Colors.at(static_cast<size_t>(entry)); }

  Harness h;
  FakeHttp& http;
};

}  // namespace brontix
