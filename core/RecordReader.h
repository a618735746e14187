#pragma once
// Reads a record from the JSON text of a server reply or a built-in resource.
//
// The text must be one JSON object. Keys match field names exactly; unknown keys are
// ignored; an absent or null key leaves the field empty (absent text, 0, empty array,
// nested record with empty fields). A value of the wrong type, an int outside signed
// 32 bits or a long outside signed 64 bits makes the whole record unreadable: the result
// is empty and *why (when given) says where and what. Never throws.
#include <optional>
#include <string>
#include <string_view>

#include "core/Records.h"

namespace brontix {

template <class T>
std::optional<T> ReadRecord(std::string_view json, std::string* why = nullptr);

extern template std::optional<Level> ReadRecord<Level>(std::string_view, std::string*);
extern template std::optional<Levels> ReadRecord<Levels>(std::string_view, std::string*);
extern template std::optional<LevelTopScore> ReadRecord<LevelTopScore>(std::string_view,
                                                                       std::string*);
extern template std::optional<Profile> ReadRecord<Profile>(std::string_view, std::string*);
extern template std::optional<Friend> ReadRecord<Friend>(std::string_view, std::string*);
extern template std::optional<User> ReadRecord<User>(std::string_view, std::string*);
extern template std::optional<Users> ReadRecord<Users>(std::string_view, std::string*);
extern template std::optional<Leader> ReadRecord<Leader>(std::string_view, std::string*);
extern template std::optional<Leaderboard> ReadRecord<Leaderboard>(std::string_view,
                                                                   std::string*);
extern template std::optional<BlockedPlayers> ReadRecord<BlockedPlayers>(std::string_view, std::string*);
extern template std::optional<NewsItem> ReadRecord<NewsItem>(std::string_view, std::string*);
extern template std::optional<Feed> ReadRecord<Feed>(std::string_view, std::string*);
extern template std::optional<CheckHistory> ReadRecord<CheckHistory>(std::string_view, std::string*);
extern template std::optional<StatsObj> ReadRecord<StatsObj>(std::string_view, std::string*);
extern template std::optional<Stats> ReadRecord<Stats>(std::string_view, std::string*);
extern template std::optional<SaveData> ReadRecord<SaveData>(std::string_view, std::string*);
extern template std::optional<GeoData> ReadRecord<GeoData>(std::string_view, std::string*);
extern template std::optional<School> ReadRecord<School>(std::string_view, std::string*);
extern template std::optional<Schools> ReadRecord<Schools>(std::string_view, std::string*);

}  // namespace brontix
