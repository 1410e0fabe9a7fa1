#pragma once
// The profile's saved file: one binary object stream in the persistent-data folder.
#include <functional>
#include <memory>
#include <string>

#include "core/profile/PlayerModel.h"

namespace core {

class FileDataHelper {
 public:
  using ErrorCallback = std::function<void(const std::string& error)>;

  // `fileName` + ".gd" in the persistent-data folder.
  static std::string PathOf(const std::string& fileName);

  // Writes `data` as the whole file without ever leaving it torn: a synced temporary file is
  // renamed over it, the previous file is kept as ".gd.bak". A failure is logged and handed to
  // `error`; the old file stays as it was.
  static void Save(const std::string& fileName, const PlayerModel& data, const ErrorCallback& error = {});

  // The stored profile, or none. A file that exists but cannot be read (or is larger than any
  // profile) is moved aside as ".gd.bad" and the ".gd.bak" copy is tried; an unreadable backup is
  // moved aside as ".gd.bak.bad". Earlier refused files move up to ".bad.1" ... ".bad.4", so no
  // progress is destroyed without a trace.
  // A file that is there but that the system will not let the game read (no permission, an I/O
  // error) is neither moved nor replaced: the game quits with exit code 2 naming it, and no save
  // is written from then on (nothing is saved while the game stops with an error).
  static std::shared_ptr<PlayerModel> Load(const std::string& fileName);
};

}  // namespace core
