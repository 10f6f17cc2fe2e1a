#pragma once

#include "engine/singleton_behaviour.h"
#include "engine/task.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform {
class WorkerThread;
}

namespace Fenra::CrossPromo {

// Downloads the list of promoted apps from the content host when it starts, choosing the file for
// the device language and falling back from https to http and from the language file to the plain
// one, then the promotion videos, one after the other, into the video folder of the data
// directory. A panel (CrossPromoScript) shows the entries. Kept across scene loads; one instance:
// a later controller removes itself (the component only).
//
// The host's folders: "<host>/cross/android/" for the lists, "<host>/cross/video/" for the videos,
// which are fetched over https only. The platform's URL policy lets plain http reach only a
// loopback host, so off the machine the http tries fail at once and the next one follows.
class CrossPromoController final
    : public SingletonBehaviour<CrossPromoController, SingleInstanceRule::FirstWins> {
 public:
  static CrossPromoController* Instance() { return instance; }

  // The settings of the content host (a host with an optional port) and of the list's base name.
  static constexpr const char* kHostSetting = "crossPromoHost";
  static constexpr const char* kListNameSetting = "crossPromoListName";
  // The folder of the data directory the videos are kept in.
  static constexpr const char* kVideoFolderName = "cross_promo";
  static constexpr std::size_t kMaxListBytes = 256u * 1024u;
  static constexpr std::size_t kMaxVideoBytes = 32u * 1024u * 1024u;
  // The scaled-time pause after each video written.
  static constexpr double kPauseAfterVideoSeconds = 0.3;

  // Reads the settings and the data directory.
  CrossPromoController();
  ~CrossPromoController() override;

  // The list file's base name on the host.
  std::string remoteGameFilename;
  std::map<int, std::string> languageIDs;
  // The list folder over http and over https, the video folder over https; empty without a host.
  std::string serverURLHttp;
  std::string serverURLHttps;
  std::string serverVideoURLHttps;
  // The data directory; the videos go into its folder kVideoFolderName.
  std::filesystem::path persistentDataPath;
  // A larger video is not kept.
  std::size_t maxVideoBytes = kMaxVideoBytes;
  // The non-empty lines of the last list file read.
  std::vector<std::string> lines;

  // One element per promoted app; none until a list file has been read. The local path of an app
  // whose video name is refused is empty (the video is neither fetched nor played).
  const std::optional<std::vector<std::string>>& Names() const { return names_; }
  const std::optional<std::vector<std::string>>& AndroidAppBundleID() const { return androidAppBundleID_; }
  const std::optional<std::vector<std::string>>& VideoClipRemoteURL() const { return videoClipRemoteURL_; }
  const std::optional<std::vector<std::string>>& VideoClipLocalURL() const { return videoClipLocalURL_; }

  std::filesystem::path VideoFolder() const { return persistentDataPath / kVideoFolderName; }

  // The next entry to show: 1, 2, ..., N - 1, 0, 1, ... from the start; always 0 with one entry or
  // without a list (which changes nothing).
  int GetShowIndex();

  // One try of the list: the language try of the folder without a file address, the plain try
  // with one. A failed try starts the next one (https language, http language, https plain, http
  // plain); a list read starts the video downloads.
  Engine::Task<void> _ReadGameFile(std::string folderAddress, std::optional<std::string> fileAddress);
  // Fetches each video whose file is missing, one at a time.
  Engine::Task<void> _DownloadVideoClips();

 protected:
  void OnDuplicateAwake() override;
  void OnSingletonDestroy() override;
  void Start() override;

 private:
  // The address of the language try's file in the folder.
  std::string LanguageFileAddress(const std::string& folderAddress) const;
  void StartNextTry(const std::string& folderAddress, bool languageTry);
  // Keeps the list's lines and, when it has the list's form, its entries.
  bool ReadList(const std::string& text);

  std::optional<std::vector<std::string>> names_;
  std::optional<std::vector<std::string>> androidAppBundleID_;
  std::optional<std::vector<std::string>> videoClipRemoteURL_;
  std::optional<std::vector<std::string>> videoClipLocalURL_;
  int showIndex = 0;
  std::unique_ptr<Platform::WorkerThread> worker_;
};

}  // namespace Fenra::CrossPromo
