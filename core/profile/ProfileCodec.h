#pragma once
// The profile as a binary object stream: the schema of its seven classes and four
// enumerations, and the mapping between PlayerModel and the stream's value graph.
#include <memory>
#include <string>
#include <string_view>

#include "core/profile/PlayerModel.h"
#include "platform/serial/Value.h"

namespace core {

// The library recorded for the profile classes: the module that holds them.
inline constexpr std::string_view kProfileLibrary = "GameCore, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

const platform::serial::Schema& ProfileSchema();

// The graph of the stream EncodeProfile writes (for tools and tests; the codec itself goes
// straight between the profile classes and the stream). Shared records stay shared in the graph
// (and back).
platform::serial::ObjectPtr ProfileToGraph(const PlayerModel& model);
// Members the graph lacks keep their new-profile values, except that a missing or null
// remoteConfig comes back null (the loader supplies the scene's record). A null currentLang
// becomes "", null lists other than listSpoiler become empty, null list entries are dropped.
std::shared_ptr<PlayerModel> ProfileFromGraph(const platform::serial::Object& root);

// The largest profile file read: a real one holds tens of records and a few kilobytes.
inline constexpr size_t kMaxProfileBytes = 16 * 1024 * 1024;

std::string EncodeProfile(const PlayerModel& model);
// Throws platform::serial::FormatError for anything but a well-formed profile stream of at most
// kMaxProfileBytes. Every text comes back as valid UTF-8 (ill-formed sequences become U+FFFD).
std::shared_ptr<PlayerModel> DecodeProfile(std::string_view bytes);

}  // namespace core
