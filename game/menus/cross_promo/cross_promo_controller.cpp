/*
 * Fetches the promotion list in a chain of tries, then the videos that are not on disk yet. Start
 * launches _ReadGameFile; a failed fetch goes to StartNextTry, which launches the next try as a
 * new task, and a fetched text goes to ReadList. Only a failed fetch moves the chain on: a list
 * that arrives but is refused ends it. ReadList fills four vectors that share one index per app,
 * and _DownloadVideoClips works from two of them. All fetches use the one worker.
 */
#include "game/menus/cross_promo/cross_promo_controller.h"

#include "engine/awaiters.h"
#include "engine/data_directory.h"
#include "engine/host.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/settings.h"
#include "game/menus/cross_promo/cross_promo_rules.h"
#include "game/util/guard.h"
#include "platform/device.h"
#include "platform/http_fetch_task.h"
#include "platform/worker_thread.h"

#include <chrono>
#include <string_view>
#include <system_error>
#include <utility>

namespace Fenra::CrossPromo {
namespace {

constexpr const char* kListFolder = "/cross/android/";
constexpr const char* kVideoFolder = "/cross/video/";
constexpr const char* kDefaultListName = "tallyquest";
constexpr auto kListTimeout = std::chrono::seconds(15);
constexpr auto kVideoTimeout = std::chrono::seconds(120);

// The content is optional and the network may be away: what did not arrive is a note, not a warning.
void Note(std::string_view operation, std::string_view message) {
  Engine::Log::Operation(Engine::LogLevel::Info, operation, message);
}

}  // namespace

CrossPromoController::CrossPromoController()
    : remoteGameFilename(Engine::Settings::Current().GetString(kListNameSetting, kDefaultListName)),
      languageIDs(CrossPromoRules::LanguageIDs()),
      persistentDataPath(Engine::ResolveDataDirectory()),
      worker_(std::make_unique<Platform::WorkerThread>("cross-promo")) {
  const std::string host = Engine::Settings::Current().GetString(kHostSetting);
  // The three addresses are set together or all stay empty, which is why Start can test just one
  // of them.
  if (!host.empty()) {
    serverURLHttp = "http://" + host + kListFolder;
    serverURLHttps = "https://" + host + kListFolder;
    serverVideoURLHttps = "https://" + host + kVideoFolder;
  }
}

// Defined here because the header only declares WorkerThread, and the unique_ptr needs the
// complete type to delete it.
CrossPromoController::~CrossPromoController() = default;

void CrossPromoController::OnDuplicateAwake() { Engine::Destroy(this); }

void CrossPromoController::OnSingletonDestroy() { worker_->RequestStop(); }

void CrossPromoController::Start() {
  // A controller that is not the kept instance must neither keep its node across scenes nor start
  // a second download.
  if (instance != this) return;
  GetNode()->SetDontDestroyOnLoad(true);
  if (serverURLHttps.empty()) {
    return Note("CrossPromoController.Start", "no content host is set; there is no promotion list");
  }
  StartTask(_ReadGameFile(serverURLHttps, std::nullopt));
}

int CrossPromoController::GetShowIndex() {
  if (!names_.has_value()) return 0;
  // Adding on the left avoids size() - 1, which would wrap for an empty list, and a list whose
  // first line is 0 is accepted. With three names the calls give 1, 2, 0.
  showIndex = static_cast<std::size_t>(showIndex) + 1 < names_->size() ? showIndex + 1 : 0;
  return showIndex;
}

std::string CrossPromoController::LanguageFileAddress(const std::string& folderAddress) const {
  const Platform::Device* device = Platform::Device::Current();
  const int language = device != nullptr ? device->SystemLanguage() : Platform::Device::kEnglish;
  const auto code = languageIDs.find(language);
  // A language without a code uses the plain name already in the language try; German, with its
  // code DE, gets the base name followed by "_DE.txt".
  if (code == languageIDs.end()) return folderAddress + remoteGameFilename + ".txt";
  return folderAddress + remoteGameFilename + "_" + code->second + ".txt";
}

// The texts are taken by value because the coroutine suspends during the fetch, and references to
// a caller's strings could dangle by the time it resumes.
Engine::Task<void> CrossPromoController::_ReadGameFile(std::string folderAddress,
                                                       std::optional<std::string> fileAddress) {
  const bool languageTry = !fileAddress.has_value();
  const std::string address = languageTry ? LanguageFileAddress(folderAddress) : *fileAddress;
  Platform::HttpGetRequest request;
  request.owner = "CrossPromoController._ReadGameFile";
  request.urlText = "the promotion list";
  request.timeout = kListTimeout;
  request.maxBytes = kMaxListBytes;
  Platform::HttpGetOutcome outcome = co_await Platform::FetchOnWorker(worker_.get(), address, request);
  if (!outcome.body.has_value()) {
    Note("CrossPromoController._ReadGameFile", address + ": " + outcome.failure);
    StartNextTry(folderAddress, languageTry);
    co_return;
  }
  if (ReadList(*outcome.body)) StartTask(_DownloadVideoClips());
}

void CrossPromoController::StartNextTry(const std::string& folderAddress, bool languageTry) {
  // Two flags are the whole state of the chain. Written as (language, https) it goes from (true,
  // true) to (true, false), (false, true) and (false, false), then stops, so there are at most
  // four requests.
  const bool https = folderAddress == serverURLHttps;
  if (languageTry && https) {
    StartTask(_ReadGameFile(serverURLHttp, std::nullopt));
  } else if (languageTry) {
    StartTask(_ReadGameFile(serverURLHttps, serverURLHttps + remoteGameFilename + ".txt"));
  } else if (https) {
    StartTask(_ReadGameFile(serverURLHttp, serverURLHttp + remoteGameFilename + ".txt"));
  } else {
    Note("CrossPromoController._ReadGameFile", "every try failed; there is no promotion list this run");
  }
}

bool CrossPromoController::ReadList(const std::string& text) {
  CrossPromoListRead read = CrossPromoRules::ReadList(text);
  // Replaced even when the list is then refused; in that case the four vectors keep what they held
  // before.
  lines = std::move(read.lines);
  if (!read.entries.has_value()) {
    return Guard::Warn("CrossPromoController._ReadGameFile", "the list is refused: " + read.refusal, false);
  }
  CrossPromoEntries& entries = *read.entries;
  std::vector<std::string> remote;
  std::vector<std::string> local;
  for (const std::string& videoLine : entries.videoLines) {
    // The remote address keeps the whole line, folders included, while the local file takes only
    // its last part: "a/b.mp4" is fetched from a/b.mp4 under the video folder and stored as b.mp4.
    remote.push_back(serverVideoURLHttps + videoLine);
    const std::optional<std::string> name = CrossPromoRules::VideoFileName(videoLine);
    if (!name.has_value()) {
      Guard::Warn("CrossPromoController._ReadGameFile",
                  "a video name is not a plain file name; that app's video is skipped");
      // An empty path holds the place, so that index i means the same app in all four vectors;
      // leaving it out would pair later apps with the wrong video.
      local.emplace_back();
      continue;
    }
    local.push_back((VideoFolder() / *name).string());
  }
  // Assigned only after the loop and with no suspension in between, so the four vectors change
  // together.
  names_ = std::move(entries.names);
  androidAppBundleID_ = std::move(entries.androidAppBundleID);
  videoClipRemoteURL_ = std::move(remote);
  videoClipLocalURL_ = std::move(local);
  return true;
}

Engine::Task<void> CrossPromoController::_DownloadVideoClips() {
  // Copies, because the loop suspends at each fetch and another list read could replace the
  // members meanwhile. Before any list has been read both are empty and the loop does nothing.
  const std::vector<std::string> localPaths = videoClipLocalURL_.value_or(std::vector<std::string>{});
  const std::vector<std::string> remoteAddresses = videoClipRemoteURL_.value_or(std::vector<std::string>{});
  for (std::size_t i = 0; i < localPaths.size() && i < remoteAddresses.size(); ++i) {
    const std::filesystem::path local = localPaths[i];
    if (local.empty()) continue;
    std::error_code error;
    // A file that exists is never fetched again, even if the host changes the video under the same
    // name. If the check itself fails it gives false instead of throwing, and the video is
    // fetched.
    if (std::filesystem::exists(local, error)) continue;
    // Without the folder no video can be stored, so this ends the whole run, whereas a failed
    // fetch or write below only skips to the next video.
    if (!Engine::EnsureDirectory(VideoFolder())) {
      Guard::Fail("CrossPromoController._DownloadVideoClips", "the video folder cannot be made");
      co_return;
    }
    Platform::HttpGetRequest request;
    request.owner = "CrossPromoController._DownloadVideoClips";
    request.urlText = "a promotion video";
    request.timeout = kVideoTimeout;
    request.maxBytes = maxVideoBytes;
    Platform::HttpGetOutcome outcome = co_await Platform::FetchOnWorker(worker_.get(), remoteAddresses[i], request);
    if (!outcome.body.has_value()) {
      Note("CrossPromoController._DownloadVideoClips", remoteAddresses[i] + ": " + outcome.failure);
      continue;
    }
    // Written beside its place and renamed into it: a file at the path is always whole.
    if (!Engine::WritePrivateFile(local, *outcome.body)) continue;
    co_await Engine::WaitSeconds(kPauseAfterVideoSeconds);
  }
}

}  // namespace Fenra::CrossPromo
