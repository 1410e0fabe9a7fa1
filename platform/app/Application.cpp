#include "platform/app/Application.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/io/Files.h"

namespace platform {
namespace {

struct AppState {
  std::string dataPath;
  bool dataPathResolved = false;
  std::string identifier = "com.velto.parking.driving";
  std::string version = "1.0.0";
  int memoryMb = -1;  // below 0: the machine's
  NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
  int quality = 2;
  int targetFrameRate = -1;
  int screenWidth = 1920;
  int screenHeight = 1080;
  bool quit = false;
  int errorExitCode = 0;
  std::string errorMessage;
};

AppState& State() {
  static AppState state;
  return state;
}

std::string DefaultDataPath(const std::string& identifier) {
  if (const char* env = std::getenv("GAME_DATA_DIR"); env != nullptr && *env != '\0') return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    return files::Join(xdg, identifier);
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return files::Join(files::Join(home, ".local/share"), identifier);
  }
  return {};  // no home: no folder is shared with other users by default
}

// The machine's physical memory in MB (6000 where the system does not say).
int MachineMemoryMb() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 6000;
  const long long mb = static_cast<long long>(pages) * pageSize / (1024 * 1024);
  return static_cast<int>(std::min<long long>(mb, std::numeric_limits<int>::max()));
}

}  // namespace

const std::string& Application::PersistentDataPath() {
  AppState& s = State();
  if (!s.dataPathResolved) {
    if (s.dataPath.empty()) s.dataPath = DefaultDataPath(s.identifier);
    if (!s.dataPath.empty() && !files::IsDirectory(s.dataPath)) {
      files::CreateDirectories(s.dataPath);
      std::error_code ec;  // a new data folder is the user's alone, whatever the umask
      std::filesystem::permissions(s.dataPath, std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, ec);
    }
    s.dataPathResolved = true;
  }
  return s.dataPath;
}

void Application::SetPersistentDataPath(std::string path) {
  State().dataPath = std::move(path);
  State().dataPathResolved = false;
}

const std::string& Application::Identifier() { return State().identifier; }
void Application::SetIdentifier(std::string id) { State().identifier = std::move(id); }
const std::string& Application::Version() { return State().version; }
void Application::SetVersion(std::string version) { State().version = std::move(version); }
int Application::SystemMemorySizeMb() {
  const int set = State().memoryMb;
  return set >= 0 ? set : MachineMemoryMb();
}
void Application::SetSystemMemorySizeMb(int mb) { State().memoryMb = mb; }
NetworkReachability Application::InternetReachability() { return State().reachability; }
void Application::SetInternetReachability(NetworkReachability r) { State().reachability = r; }
int Application::QualityLevel() { return State().quality; }
void Application::SetQualityLevel(int level) { State().quality = level; }
int Application::TargetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int Application::ScreenWidth() { return State().screenWidth; }
int Application::ScreenHeight() { return State().screenHeight; }
void Application::SetScreenSize(int width, int height) {
  State().screenWidth = width;
  State().screenHeight = height;
}
void Application::Quit() { State().quit = true; }
bool Application::QuitRequested() { return State().quit; }
void Application::ClearQuitRequest() {
  State().quit = false;
  State().errorExitCode = 0;
  State().errorMessage.clear();
}
void Application::QuitWithError(int exitCode, std::string message) {
  AppState& s = State();
  s.quit = true;
  if (s.errorExitCode != 0) return;
  s.errorExitCode = exitCode;
  s.errorMessage = std::move(message);
}
int Application::ErrorExitCode() { return State().errorExitCode; }
const std::string& Application::ErrorMessage() { return State().errorMessage; }
void Application::Reset() { State() = AppState{}; }

}  // namespace platform
