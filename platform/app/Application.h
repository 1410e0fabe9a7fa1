#pragma once
// The application and the device it runs on. Every value is settable so tests and the
// command line can stand in for a phone.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

enum class NetworkReachability { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };

class Application {
 public:
  // Folder for saved files. Taken, in order, from SetPersistentDataPath (the --data-dir flag),
  // the GAME_DATA_DIR environment variable, else $XDG_DATA_HOME/<identifier> or
  // ~/.local/share/<identifier>. Created on first use. Empty when none of them is set: there is
  // no shared fallback folder that another user could have made.
  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(std::string path);

  static const std::string& Identifier();
  static void SetIdentifier(std::string id);
  static const std::string& Version();
  static void SetVersion(std::string version);

  // The memory set (the --memory-mb flag), else the machine's.
  static int SystemMemorySizeMb();
  // Below 0: back to the machine's.
  static void SetSystemMemorySizeMb(int mb);
  static NetworkReachability InternetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  static int QualityLevel();
  static void SetQualityLevel(int level);

  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);

  static int ScreenWidth();
  static int ScreenHeight();
  static void SetScreenSize(int width, int height);

  // Asks the main loop to stop after the current frame (the quit hooks run first).
  static void Quit();
  static bool QuitRequested();
  static void ClearQuitRequest();
  // Stops the game because it cannot go on safely (a file it must not lose cannot be read): the
  // main loop stops after the current frame and the program exits with `exitCode`, printing
  // `message`. The first failure is kept.
  static void QuitWithError(int exitCode, std::string message);
  // 0 unless QuitWithError was called; then its exit code and message.
  static int ErrorExitCode();
  static const std::string& ErrorMessage();

  // Back to the defaults (tests).
  static void Reset();
};

}  // namespace platform
