/*
 * Drives a CrossPromoController against a loopback file server and checks which list addresses it
 * tries, how a list becomes its entries, how the show index moves and which videos reach the disk.
 * A typical test puts files on the server, makes a controller, runs frames until a log message or
 * a file marks progress, then compares the controller's lists, the server's request record and the
 * directory. The host, log and server are shared by the rounds of a looping test, so these rounds
 * drop their controller, and clear the log or the files where old content would mislead the next
 * wait.
 */
#include "game/menus/cross_promo/cross_promo_controller.h"

#include "engine/data_directory.h"
#include "tests/game/menus/cross_promo/cross_promo_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Fenra::CrossPromo::CrossPromoController;
using Strings = std::vector<std::string>;

// A list is a count N followed by three lines for each entry: name, package id and video line. A
// count of 1 thus needs 4 lines, a count of 2 needs 7.
constexpr const char* kTurkishList = "1\nBir\ncom.fenra.bir\nbir.mp4";
constexpr const char* kPlainList = "2\nAlpha\ncom.fenra.alpha\nalpha.mp4\nBeta\ncom.fenra.beta\nbeta.mp4";

class CrossPromoControllerTest : public CrossPromoTestSupport::CrossPromoFixture {};

// One round of the fallback test: what the host holds and what must be seen. `failed` and
// `requested` differ because an https try fails at the handshake and so never enters the server's
// request record, while an http try for a missing file is recorded.
struct FallbackCase {
  const char* what;
  int language;
  bool languageFile;  // the Turkish file is on the host
  bool plainFile;
  // The tries that fail, as folder ("https" or "http") and file.
  std::vector<std::pair<const char*, const char*>> failed;
  // Stays nullopt when no try brought a list, which is not the same as an empty list.
  std::optional<Strings> names;
  Strings requested;  // the lists that reached the (plain http) host
};

// With only the plain file on the host, the Turkish name fails over https and http, the plain name
// fails over https, and the fourth try answers: three failures, two recorded requests. A language
// without a code has no suffix, so both halves of the sequence use the plain name, and the Turkish
// file on the host goes unasked.
TEST_F(CrossPromoControllerTest, TriesTheLanguageFileThenThePlainFileEachOverHttpsThenHttp) {
  const std::vector<FallbackCase> cases = {
      {"the language file over http", kTurkish, true, true, {{"https", "tallyquest_TR.txt"}}, Strings{"Bir"},
       {"/cross/android/tallyquest_TR.txt"}},
      {"the plain file over http",
       kTurkish,
       false,
       true,
       {{"https", "tallyquest_TR.txt"}, {"http", "tallyquest_TR.txt"}, {"https", "tallyquest.txt"}},
       Strings{"Alpha", "Beta"},
       {"/cross/android/tallyquest_TR.txt", "/cross/android/tallyquest.txt"}},
      {"no file at all",
       kTurkish,
       false,
       false,
       {{"https", "tallyquest_TR.txt"}, {"http", "tallyquest_TR.txt"}, {"https", "tallyquest.txt"}, {"http", "tallyquest.txt"}},
       std::nullopt,
       {"/cross/android/tallyquest_TR.txt", "/cross/android/tallyquest.txt"}},
      {"a language without a code asks for the plain file four times",
       kChineseSimplified,
       true,
       false,
       {{"https", "tallyquest.txt"}, {"http", "tallyquest.txt"}, {"https", "tallyquest.txt"}, {"http", "tallyquest.txt"}},
       std::nullopt,
       {"/cross/android/tallyquest.txt", "/cross/android/tallyquest.txt"}},
  };
  for (const FallbackCase& test : cases) {
    SCOPED_TRACE(test.what);
    // Leftover messages would end the wait below at once and would be counted by FailedTries,
    // which reads the whole log.
    log_.Clear();
    files_.Clear();
    files_.ClearRequests();
    device_.SetLanguage(test.language);
    if (test.languageFile) files_.Put("/cross/android/tallyquest_TR.txt", kTurkishList);
    if (test.plainFile) files_.Put("/cross/android/tallyquest.txt", kPlainList);
    CrossPromoController* controller = MakeController();
    // Waits for either outcome, since a round in which all four tries fail never gets names.
    ASSERT_TRUE(RunUntil([&] { return controller->Names().has_value() || log_.Contains("every try failed"); }));
    Strings expected;
    for (const auto& [scheme, file] : test.failed) {
      // The conversion to std::string makes this compare characters; two const char pointers would
      // compare addresses.
      expected.push_back((std::string(scheme) == "https" ? HttpsList() : HttpList()) + file);
    }
    EXPECT_EQ(FailedTries(), expected);
    EXPECT_EQ(controller->Names(), test.names);
    Strings listsRequested;
    for (const std::string& path : files_.RequestedPaths()) {
      // A rfind from position 0 that returns 0 is a prefix test. It keeps requests for the listed
      // videos out of the comparison.
      if (path.rfind("/cross/android/", 0) == 0) listsRequested.push_back(path);
    }
    EXPECT_EQ(listsRequested, test.requested);
    // A controller still alive would make the one of the next round give way.
    Drop(controller);
  }
}

// The remote address is the video folder plus the line as written, so "../beta.mp4" stays
// unresolved there. The local path takes only the part after the last slash, which puts both files
// directly into the video folder.
TEST_F(CrossPromoControllerTest, AnEntryKeepsItsVideoLineForTheHostAndOnlyItsFileNameOnTheDevice) {
  CrossPromoController* controller =
      LoadList("2\nAlpha\ncom.fenra.alpha\nspring/alpha.mp4\nBeta\ncom.fenra.beta\n../beta.mp4");
  ASSERT_TRUE(controller->Names().has_value());
  const std::string videos = files_.BaseUrl() + "/cross/video/";
  EXPECT_EQ(controller->AndroidAppBundleID(), (Strings{"com.fenra.alpha", "com.fenra.beta"}));
  EXPECT_EQ(controller->VideoClipRemoteURL(), (Strings{videos + "spring/alpha.mp4", videos + "../beta.mp4"}));
  EXPECT_EQ(controller->VideoClipLocalURL(), (Strings{(VideoDir() / "alpha.mp4").string(), (VideoDir() / "beta.mp4").string()}));
}

// A count of 2 needs 7 lines and the first list has 4, so it is refused as a whole instead of
// yielding its one complete entry.
TEST_F(CrossPromoControllerTest, ARefusedListIsLoggedAndGivesNoEntriesWhileACountOfZeroGivesEmptyOnes) {
  CrossPromoController* refused = LoadList("2\nAlpha\ncom.fenra.alpha\nalpha.mp4");
  EXPECT_FALSE(refused->Names().has_value());
  EXPECT_FALSE(refused->VideoClipLocalURL().has_value());
  // The raw lines survive a refusal. LoadList depends on this, as it waits for lines and not for
  // names.
  EXPECT_EQ(refused->lines.size(), 4u);
  EXPECT_TRUE(log_.Contains("the list is refused", Engine::LogLevel::Warning));
  EXPECT_EQ(files_.RequestCount("/cross/android/tallyquest_EN.txt"), 1) << "a refused list is not asked for again";
  Drop(refused);

  CrossPromoController* empty = LoadList("0");
  ASSERT_TRUE(empty->Names().has_value());
  EXPECT_TRUE(empty->Names()->empty());
  EXPECT_EQ(empty->GetShowIndex(), 0);
}

// The expected values follow (previous + 1) modulo the number of entries, starting from 0: three
// entries give 1, 2, 0 and one entry gives (0 + 1) % 1 = 0 each time.
TEST_F(CrossPromoControllerTest, ShowIndexRunsThroughTheEntriesFromTheSecondAndAloneStaysAtZero) {
  struct Case {
    const char* list;
    std::vector<int> indices;
  };
  const Case cases[] = {
      {"3\nA\ncom.a.a\na.mp4\nB\ncom.b.b\nb.mp4\nC\ncom.c.c\nc.mp4", {1, 2, 0, 1, 2, 0}},
      {"2\nA\ncom.a.a\na.mp4\nB\ncom.b.b\nb.mp4", {1, 0, 1}},
      {"1\nA\ncom.a.a\na.mp4", {0, 0, 0}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.list);
    CrossPromoController* controller = LoadList(test.list);
    ASSERT_TRUE(controller->Names().has_value());
    std::vector<int> indices;
    // Each call advances the index, so there must be exactly one call per expected value.
    for (std::size_t i = 0; i < test.indices.size(); ++i) indices.push_back(controller->GetShowIndex());
    EXPECT_EQ(indices, test.indices);
    Drop(controller);
  }
}

TEST_F(CrossPromoControllerTest, WithoutAListShowIndexStaysAtZeroAndNothingIsAskedWithoutAHost) {
  settings_.Set(CrossPromoController::kHostSetting, "");
  CrossPromoController* controller = MakeController();
  // A controller asks for its list at its first frame, so the empty request record below means
  // something only after frames have run.
  host_.Frames(3);
  EXPECT_FALSE(controller->Names().has_value());
  EXPECT_EQ(controller->GetShowIndex(), 0);
  // The second call shows that the index does not advance while there are no entries.
  EXPECT_EQ(controller->GetShowIndex(), 0);
  EXPECT_TRUE(log_.Contains("no content host is set", Engine::LogLevel::Info));
  EXPECT_TRUE(files_.RequestedPaths().empty());
}

TEST_F(CrossPromoControllerTest, ALaterControllerGivesWayAndTheFirstIsKeptAcrossSceneLoads) {
  CrossPromoController* first = LoadList(kTurkishList);
  host_->CreateNode("Second")->AddComponent<CrossPromoController>();
  // The second component needs a frame to start, and a destroyed object goes by the end of a
  // frame, so the checks wait.
  host_.Frames(2);
  EXPECT_EQ(CrossPromoController::Instance(), first);
  EXPECT_NE(host_->Find("Second"), nullptr) << "only the component goes";
  EXPECT_EQ(host_->Find("Second")->GetComponent<CrossPromoController>(), nullptr);
  EXPECT_TRUE(first->GetNode()->DontDestroyOnLoad());
  // One request in total: the second controller gave way without asking for a list of its own.
  EXPECT_EQ(files_.RequestCount("/cross/android/tallyquest_EN.txt"), 1);
}

TEST_F(CrossPromoControllerTest, VideosAreFetchedOneAfterTheOtherIntoTheVideoFolderUnlessTheirFileExists) {
  files_.Put("/cross/video/alpha.mp4", "new alpha");
  // The explicit length of 10 keeps the zero byte and what follows; built from the literal alone,
  // the string would end after "beta". The file thus also shows that binary content arrives whole.
  files_.Put("/cross/video/spring/beta.mp4", std::string("beta\0bytes", 10));
  std::filesystem::create_directories(VideoDir());
  // The old file has other content than the one on the server, so an overwrite would be noticed.
  ASSERT_TRUE(Engine::WritePrivateFile(VideoDir() / "alpha.mp4", "old alpha"));
  LoadList("2\nAlpha\ncom.fenra.alpha\nalpha.mp4\nBeta\ncom.fenra.beta\nspring/beta.mp4");
  // Videos are taken in list order, so once the second file exists the first entry has had its
  // turn.
  ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(VideoDir() / "beta.mp4"); }));
  EXPECT_EQ(Engine::ReadFile(VideoDir() / "beta.mp4"), std::string("beta\0bytes", 10));
  EXPECT_EQ(Engine::ReadFile(VideoDir() / "alpha.mp4"), "old alpha") << "an existing video is kept";
  EXPECT_EQ(files_.RequestCount("/cross/video/alpha.mp4"), 0) << "and not fetched again";
  EXPECT_EQ(FilesUnder(VideoDir()).size(), 2u) << "no temporary file is left";
}

TEST_F(CrossPromoControllerTest, APathLikeOrDottedVideoNameWritesNothingOutsideTheVideoFolder) {
  // The server offers bytes under the addresses these names could resolve to. A wrongly accepted
  // name would therefore fetch something and leave a file to be found.
  for (const char* path : {"/escape.mp4", "/cross/escape.mp4", "/cross/video/../../escape.mp4", "/cross/video/..",
                           "/cross/video/sub/..", "/cross/video/last.mp4", "/cross/video/a%2Fb.mp4"}) {
    files_.Put(path, "video bytes");
  }
  CrossPromoController* controller = LoadList(
      "5\nA\ncom.a.a\n../../escape.mp4\nB\ncom.b.b\n..\nC\ncom.c.c\nsub/..\nD\ncom.d.d\na%2Fb.mp4\nE\ncom.e.e\nlast.mp4");
  ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(VideoDir() / "last.mp4"); }));
  // One more second gives a late write the chance to show up.
  host_.Advance(1.0);
  ASSERT_TRUE(controller->VideoClipLocalURL().has_value());
  // The three refused names keep their place as empty strings, so that index i still means the
  // same entry in each of the lists.
  EXPECT_EQ(*controller->VideoClipLocalURL(),
            (Strings{(VideoDir() / "escape.mp4").string(), "", "", "", (VideoDir() / "last.mp4").string()}));
  for (const std::filesystem::path& file : FilesUnder(dir_.Path())) {
    EXPECT_EQ(file.parent_path(), VideoDir()) << file;
  }
  // From the video folder, "../../" leads to the top of the temporary directory, which the loop
  // above covers. This looks one level higher.
  EXPECT_FALSE(std::filesystem::exists(dir_.Path().parent_path() / "escape.mp4"));
  const Strings messages = log_.Messages();
  const auto skipped = std::count_if(messages.begin(), messages.end(), [](const std::string& message) {
    return message.find("is not a plain file name") != std::string::npos;
  });
  // The three are "..", "sub/.." and "a%2Fb.mp4". "../../escape.mp4" is not among them, because
  // its last part is a plain name.
  EXPECT_EQ(skipped, 3);
}

TEST_F(CrossPromoControllerTest, AFailedRefusedOrOversizeVideoLeavesNoFile) {
  files_.FailPath("/cross/video/missing.mp4", 404);
  files_.FailPath("/cross/video/broken.mp4", 503);
  // One byte more than the limit of 4095 set below.
  files_.Put("/cross/video/huge.mp4", std::string(4096, 'v'));
  // The list is put by hand instead of through LoadList, which runs frames before it returns; the
  // byte limit has to be in place before the downloads begin.
  files_.Put("/cross/android/tallyquest_EN.txt",
             "4\nA\ncom.a.a\nmissing.mp4\nB\ncom.b.b\nbroken.mp4\nC\ncom.c.c\nhuge.mp4\nD\ncom.d.d\nlast.mp4");
  files_.FailPath("/cross/video/last.mp4", 404);
  CrossPromoController* controller = MakeController();
  controller->serverURLHttps = controller->serverURLHttp;
  controller->maxVideoBytes = 4095;
  // The last entry fails too, and its message marks the point where the others are done.
  ASSERT_TRUE(RunUntil([&] { return log_.Contains("last.mp4: "); }));
  host_.Advance(1.0);
  // Looks under the whole temporary directory, so a partial or temporary file counts as well.
  // Folders do not.
  EXPECT_TRUE(FilesUnder(dir_.Path()).empty());
  for (const char* why : {"HTTP status 404", "HTTP status 503", "too large"}) {
    EXPECT_TRUE(log_.Contains(why, Engine::LogLevel::Info)) << why;
  }

  // Plain http to a host off the machine is refused before any connection.
  Drop(controller);
  // The "last.mp4: " message of the first half would otherwise satisfy the next wait immediately.
  log_.Clear();
  files_.ClearRequests();
  CrossPromoController* offMachine = MakeController();
  offMachine->serverURLHttps = offMachine->serverURLHttp;
  offMachine->serverVideoURLHttps = "http://content.example/cross/video/";
  ASSERT_TRUE(RunUntil([&] { return log_.Contains("last.mp4: "); }));
  EXPECT_TRUE(log_.Contains("refused", Engine::LogLevel::Info));
  EXPECT_TRUE(FilesUnder(dir_.Path()).empty());
  EXPECT_EQ(files_.RequestCount("/cross/video/last.mp4"), 0);
}

}  // namespace
