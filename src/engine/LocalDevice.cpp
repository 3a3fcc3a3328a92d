/*
 * Answers device questions from the host system and passes links to the desktop's opener. The
 * locale is worked out once in the constructor, and the language and culture getters draw on that
 * result. Screen size, clipboard and quit handler share one mutex, held only while a value is
 * copied in or out.
 */
#include "engine/LocalDevice.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include <cstdlib>

#include "engine/Log.h"
#include "engine/World.h"

extern char** environ;

namespace engine {
namespace {

std::optional<std::string> Env(const char* name) {
  const char* v = std::getenv(name);
  // An empty variable counts as unset, so the locale lookup falls through to the next one.
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

// Links come from settings and the game's own texts; only these kinds go to the opener.
bool IsOpenableLink(std::string_view url) {
  for (std::string_view scheme : {"https://", "http://", "mailto:"}) {
    if (url.substr(0, scheme.size()) == scheme) return true;
  }
  return false;
}

}  // namespace

LocalDevice::LocalDevice(std::optional<std::string> locale) {
  if (!locale) locale = Env("LC_ALL");
  if (!locale) locale = Env("LC_MESSAGES");
  if (!locale) locale = Env("LANG");
  std::string name = locale.value_or("en_US");
  // Cuts off the encoding and modifier: "ko_KR.UTF-8" becomes "ko_KR", which then splits into
  // language "ko" and culture "ko-KR". A bare "ko" serves as both.
  name = name.substr(0, name.find_first_of(".@"));
  if (name == "C" || name == "POSIX" || name.empty()) name = "en_US";
  auto underscore = name.find('_');
  languageCode_ = name.substr(0, underscore);
  culture_ = underscore == std::string::npos ? languageCode_
                                             : languageCode_ + "-" + name.substr(underscore + 1);
}

std::string LocalDevice::Model() const {
  utsname info{};
  if (uname(&info) != 0) return "Desktop";
  return std::string("Desktop ") + info.sysname + " " + info.machine;
}

std::string LocalDevice::SystemLanguage() const {
  return LanguageNameOfCode(languageCode_);
}
std::string LocalDevice::CultureName() const {
  return culture_;
}
std::string LocalDevice::AppVersion() const {
  return ORVESSA_VERSION;
}

ScreenResolution LocalDevice::Screen() const {
  std::lock_guard lock(mutex_);
  return screen_;
}

void LocalDevice::SetScreen(ScreenResolution screen) {
  std::lock_guard lock(mutex_);
  screen_ = screen;
}

void LocalDevice::OpenURL(std::string_view url) {
  Log::Info("Open URL: {}", url);
  if (!IsOpenableLink(url)) {
    Log::Warning("Not opening a link of an unknown kind");
    return;
  }
  // Without a display there is no desktop to show the link, so the log entry is all that happens.
  if (!Env("DISPLAY") && !Env("WAYLAND_DISPLAY")) return;
  // Spawned without a shell, so nothing in the link is ever run as a command.
  std::string link(url);
  // The argument list takes pointers to mutable chars, hence a local array and an owned string
  // instead of literals.
  char opener[] = "xdg-open";
  char* argv[] = {opener, link.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("Could not start xdg-open");
    return;
  }
  // xdg-open hands the link over and exits at once.
  int status = 0;
  // Collects the child so that it does not linger as a zombie; the caller blocks until it exits.
  waitpid(pid, &status, 0);
}

std::string LocalDevice::Clipboard() const {
  std::lock_guard lock(mutex_);
  return clipboard_;
}

void LocalDevice::SetClipboard(std::string_view text) {
  std::lock_guard lock(mutex_);
  clipboard_ = std::string(text);
}

void LocalDevice::Vibrate(int milliseconds, int amplitude) {
  Log::Debug("Vibrate {} ms at amplitude {}", milliseconds, amplitude);
}

void LocalDevice::SetQuitHandler(std::function<void()> handler) {
  std::lock_guard lock(mutex_);
  quit_ = std::move(handler);
}

void LocalDevice::Quit() {
  Log::Info("Quit requested");
  std::function<void()> quit;
  {
    std::lock_guard lock(mutex_);
    // Copied out so that the handler runs with the mutex released; it may then call back into this
    // device without deadlocking.
    quit = quit_;
  }
  if (quit) {
    quit();
  } else if (World* world = World::CurrentOrNull()) {
    // Reached only when no handler is set; with no current world either, the request is just
    // logged.
    world->Quit();
  }
}

}  // namespace engine
