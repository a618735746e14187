#pragma once
// What the game and the server must agree on beyond the JSON shapes. Header-only: the server
// includes it without linking any game library.

namespace brontix::protocol {

// Shared levels come a page at a time; the game takes a full page to mean there may be more.
inline constexpr int kPageSize = 10;

// No child answers faster: the server refuses quicker answers, so the game sends a quicker one
// (a script's) as this.
inline constexpr int kFastestAnswerMs = 400;

}  // namespace brontix::protocol
