/*
 * Drives UpdateManager against a local HTTP server and temporary folders. The version check
 * reports to journal, fetches and unpacks an archive when the server has a newer version, then
 * asks the server again. The resource list check reports to listJournal and fetches single gzip
 * files whose MD5 differs from what is held. A test prepares replies and files first, runs one of
 * these to its end, then examines the journal, the log, the request counts and the files left
 * behind. The manager is a shared instance, so a test that needs a fresh one midway calls
 * ResetInstance.
 */
#include "game/update/UpdateManager.h"
#include "tests/game/update/UpdateFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using game::Md5Hex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using updatetest::FilesUnder;
using updatetest::Gzip;
using updatetest::MakeZip;
using updatetest::ReadFile;

class ResourceUpdateTest : public updatetest::UpdateFixture {
  protected:
    // Asks for the instance at each use instead of keeping a reference, because some tests call
    // ResetInstance between two runs.
    game::UpdateManager& Resources() { return game::UpdateManager::Instance(); }

    // Builds the JSON reply by hand, so zipPath must hold nothing that JSON would need escaped. It
    // is a path on the local server and becomes a full URL here: (0, 12, "/r12.zip") gives ret 0,
    // version 12 and the server's address followed by /r12.zip.
    void ServeVersion(int ret, int version, const std::string& zipPath) {
        server.Serve("/version.txt", "{\"ret\":" + std::to_string(ret) +
                                         ",\"version\":" + std::to_string(version) + ",\"url\":\"" +
                                         server.Url(zipPath) + "\"}");
    }
    // The result says that the journal reached an end, not that the update succeeded. Tests of
    // failures therefore assert true here and then expect the state Failed.
    bool RunVersionCheck() {
        Resources().CheckResource(server.Url());
        return RunToEnd(Resources().journal, 0.25f);
    }
    // CheckResourceList takes no address, so UpdateResUrl has to be set before the call. The
    // outcome lands in listJournal, and looking at journal after this would show nothing of the
    // run.
    bool RunListCheck() {
        Resources().UpdateResUrl = server.Url();
        Resources().CheckResourceList();
        return RunToEnd(Resources().listJournal);
    }
};

TEST_F(ResourceUpdateTest, ANewServerVersionIsDownloadedExtractedAndRemembered) {
    server.Serve("/r12.zip", MakeZip({{"ResBundle/a_uipkg.assetBundle", "bundle v12"},
                                      {"ResIcon/h1_iconpkg.png", "icon v12"}}));
    ServeVersion(0, 12, "/r12.zip");
    ASSERT_TRUE(RunVersionCheck());
    EXPECT_EQ(Resources().journal.State(), game::EUpdateState::Done)
        << Joined(Resources().journal.Lines());
    EXPECT_EQ(Resources().clientResVersion, 12);
    EXPECT_EQ(ReadFile(Data() / "ResBundle/a_uipkg.assetBundle"), "bundle v12");
    EXPECT_EQ(ReadFile(Data() / "ResIcon/h1_iconpkg.png"), "icon v12");
    // Checked again after the install, which finds nothing more to do; the archive is gone.
    EXPECT_EQ(server.Count("/version.txt"), 2);
    EXPECT_EQ(server.Count("/r12.zip"), 1);
    EXPECT_FALSE(std::filesystem::exists(Data() / "12.zip"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Message, "clientRet=0"));
    EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Message, "checkBack info={\"ret\":0"));

    // The next run of the app knows the version and downloads nothing.
    game::UpdateManager::ResetInstance();
    // The new instance can know version 12 only from what the first run stored. The server still
    // offers 12, and its request counts run on across the reset, so a count of 1 for the archive
    // below covers both runs.
    ASSERT_TRUE(RunVersionCheck());
    EXPECT_EQ(Resources().journal.State(), game::EUpdateState::Done);
    EXPECT_EQ(Resources().clientResVersion, 12);
    EXPECT_EQ(server.Count("/r12.zip"), 1);
}

TEST_F(ResourceUpdateTest, ABadArchiveFromTheServerInstallsNothing) {
    // A zip file ends with a directory of its entries and a closing record of at least 22 bytes.
    // Cutting 30 bytes removes that record, so the archive cannot be opened at all, although the
    // data of a.txt at its start is intact.
    const std::string good = MakeZip({{"a.txt", "new"}, {"b.txt", std::string(3000, 'b')}});
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 30), "cannot open"},
        {"traversal", MakeZip({{"a.txt", "new"}, {"../../escaped.txt", "evil"}}),
         "refused entry \"../../escaped.txt\""},
        {"not an archive", "<html>maintenance</html>", "cannot open"},
        {"the save", MakeZip({{"a.txt", "new"}, {"battledata", "a new player"}}),
         "refused entry \"battledata\": a file of the player or the game"},
        {"a game table", MakeZip({{"a.txt", "new"}, {"ResTxt/HeroConfig_txtpkg.bytes", "x"}}),
         "refused entry \"ResTxt/HeroConfig_txtpkg.bytes\": game tables come only through"},
        {"the table list", MakeZip({{"ResTxt/md5_list.txt", "HeroConfig_txtpkg.bytes:x"}}),
         "refused entry \"ResTxt/md5_list.txt\""},
        {"the version record", MakeZip({{"Version/ClientResVersion.txt", "99"}}),
         "refused entry \"Version/ClientResVersion.txt\""},
    };
    const std::string save = "the player's progress";
    for (const auto& c : cases) {
        // Each case starts from the same ground. The reset drops what the previous case left in
        // the manager, the folder is emptied before the two old files are written, and the log is
        // cleared so that the count of errors below belongs to this case alone.
        game::UpdateManager::ResetInstance();
        std::filesystem::remove_all(Data());
        WriteData("a.txt", "old");
        WriteData("battledata", save);
        server.Serve("/r7.zip", c.bytes);
        ServeVersion(0, 7, "/r7.zip");
        log.Clear();
        ASSERT_TRUE(RunVersionCheck()) << c.what;
        EXPECT_EQ(Resources().journal.State(), game::EUpdateState::Failed) << c.what;
        EXPECT_EQ(Resources().clientResVersion, 0) << c.what;
        const auto errors = log.Texts(eng::LogLevel::Error);
        // This has to stop the test on a wrong count, since errors[0] is read right after it and
        // would not exist in an empty list.
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_THAT(errors[0], HasSubstr("server data error url=" + server.Url("/r7.zip")))
            << c.what;
        EXPECT_THAT(errors[0], HasSubstr(c.reason)) << c.what;
        // The listing starts at home, two levels above the data folder, because
        // "../../escaped.txt" resolved from persistent/android would land exactly there. It would
        // also show a 7.zip or an unpacked b.txt left behind.
        EXPECT_EQ(FilesUnder(home.Path()), (std::set<std::string>{"persistent/android/a.txt",
                                                                  "persistent/android/battledata"}))
            << c.what;
        EXPECT_EQ(ReadFile(Data() / "battledata"), save) << c.what;
    }
}

TEST_F(ResourceUpdateTest, TheServerReplyDecidesWhatFollows) {
    struct Case {
        const char* what;
        std::string reply;
        game::EUpdateState state;
        const char* line;
    };
    // The order of the rows matters. The two "suggest" rows send the same reply, and the first one
    // uses up the suggestion held in the static isShowSuggestUpdata, so the second goes on to
    // report the resource version instead. In the last row 99999999999 is above 2147483647, the
    // largest 32-bit int, and must be refused rather than cut down to some other number.
    const Case cases[] = {
        {"stop", R"({"ret":2,"version":5})", game::EUpdateState::Failed, "ret 2"},
        {"suggest, first time", R"({"ret":3,"version":0})", game::EUpdateState::Done,
         "suggests a newer app"},
        {"suggest, later", R"({"ret":3,"version":0})", game::EUpdateState::Done,
         "resources are at version 0"},
        {"no resources", R"({"ret":4,"version":9,"url":"x"})", game::EUpdateState::Done,
         "resources are at version 0"},
        {"no ret", R"({"version":9})", game::EUpdateState::Failed, "version reply"},
        {"not JSON", "<html>", game::EUpdateState::Failed, "version reply"},
        {"ret is text", R"({"ret":"0"})", game::EUpdateState::Failed, "version reply"},
        {"version too big", R"({"ret":0,"version":99999999999})", game::EUpdateState::Failed,
         "version reply"},
    };
    for (const auto& c : cases) {
        // CheckBack is handed the reply directly, without a request. Begin comes first so that the
        // state and lines read below belong to this reply and not to the one before.
        Resources().journal.Begin();
        Resources().CheckBack(c.reply);
        EXPECT_EQ(Resources().journal.State(), c.state) << c.what;
        EXPECT_THAT(Joined(Resources().journal.Lines()), HasSubstr(c.line)) << c.what;
    }
    EXPECT_FALSE(game::UpdateManager::isShowSuggestUpdata);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Message, "clientRet=4"));
    // A reply without "version" or "url" keeps the values it had.
    Resources().serverUrl = "kept";
    // Set to 0 because the next reply names no version: a higher number left over from the replies
    // above would be kept and could count as a new version to download.
    Resources().serverResVersion = 0;
    Resources().CheckBack(R"({"ret":0})");
    EXPECT_EQ(Resources().serverUrl, "kept");
    EXPECT_EQ(Resources().clientRet, 0);
}

TEST_F(ResourceUpdateTest, AServerThatAlwaysHasANewVersionIsStopped) {
    // Goes up with each reply, so the check that follows an install of version 100 is offered 101,
    // then 102, and so on. Without a limit on the checks the run would never come to an end, which
    // is why the request count must equal kMaxServerChecks.
    int version = 100;
    server.Serve("/r.zip", MakeZip({{"a.txt", "x"}}));
    server.Route("/version.txt", [&](const auto&) {
        updatetest::LocalHttpServer::Reply reply;
        reply.body = "{\"ret\":0,\"version\":" + std::to_string(version++) + ",\"url\":\"" +
                     server.Url("/r.zip") + "\"}";
        return reply;
    });
    ASSERT_TRUE(RunVersionCheck());
    EXPECT_EQ(Resources().journal.State(), game::EUpdateState::Failed);
    EXPECT_EQ(server.Count("/version.txt"), game::UpdateManager::kMaxServerChecks);
}

TEST_F(ResourceUpdateTest, TheShippedArchiveIsUnpackedBeforeTheServerIsAsked) {
    assets.Write("Resource.zip",
                 MakeZip({{"Version/ResourceData.bytes", "a.txt:" + Md5Hex("shipped")},
                          {"a.txt", "shipped"}}));
    // Version 0 is what a fresh client already has, so no download follows. Nothing is served at
    // /none.zip, and the result Done depends on it not being needed.
    ServeVersion(0, 0, "/none.zip");
    ASSERT_TRUE(RunVersionCheck());
    EXPECT_EQ(Resources().journal.State(), game::EUpdateState::Done)
        << Joined(Resources().journal.Lines());
    EXPECT_EQ(ReadFile(Data() / "a.txt"), "shipped");
    EXPECT_FALSE(std::filesystem::exists(Data() / "Resource.zip"));
    EXPECT_TRUE(Resources().reUnzip);
    EXPECT_EQ(server.Count("/version.txt"), 1);
    const auto messages = log.Texts(eng::LogLevel::Message);
    // Contains with a plain string compares whole messages, so the number of tildes and the double
    // spaces in these texts count too.
    EXPECT_THAT(messages, ::testing::Contains("OnInitAndroid ~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"));
    EXPECT_THAT(messages, ::testing::Contains("DoAndroidPreDeCompression in"));
    EXPECT_THAT(messages, ::testing::Contains("DoAndroidPreDeCompression end"));
    EXPECT_THAT(messages, ::testing::Contains("StartUnZip ZipFile==  " + DataFile("Resource.zip") +
                                              "    outFile  =" + DataFile("")));
}

TEST_F(ResourceUpdateTest, ChangedResourceFilesAreFetchedUnpackedAndVerified) {
    // The local list knows same.bytes and the first version of old.bytes. The server's list then
    // covers the four possible outcomes: same.bytes has an equal MD5 and is not requested,
    // old.bytes has another MD5, new.assetBundle is unknown locally, and ../escape.bytes is
    // refused by name. A list may end with "#" or without it, as the two lists here do.
    WriteData("Version/ResourceData.bytes",
              "same.bytes:" + Md5Hex("same") + "#old.bytes:" + Md5Hex("old v1"));
    WriteData("same.bytes", "same");
    WriteData("old.bytes", "old v1");
    server.Serve("/Version/ResourceData.bytes.gz",
                 Gzip("same.bytes:" + Md5Hex("same") + "#old.bytes:" + Md5Hex("old v2") +
                      "#ResBundle/new.assetBundle:" + Md5Hex("new") +
                      "#../escape.bytes:" + Md5Hex("x") + "#"));
    server.Serve("/old.bytes.gz", Gzip("old v2"));
    server.Serve("/ResBundle/new.assetBundle.gz", Gzip("new", 2));
    ASSERT_TRUE(RunListCheck());
    // The rest is installed, but the refused entry fails the step.
    EXPECT_EQ(Resources().listJournal.State(), game::EUpdateState::Failed)
        << Joined(Resources().listJournal.Lines());
    EXPECT_THAT(Resources().listJournal.Error(), HasSubstr("refused \"../escape.bytes\""));
    EXPECT_EQ(server.Count("/same.bytes.gz"), 0);
    EXPECT_EQ(ReadFile(Data() / "old.bytes"), "old v2");
    EXPECT_EQ(ReadFile(Data() / "ResBundle/new.assetBundle"), "new");
    // The stored list takes the new MD5 values but leaves out the refused name, so it records
    // nothing that was not installed.
    EXPECT_EQ(game::ReadVersionMap(ReadFile(Data() / "Version/ResourceData.bytes")),
              (game::VersionMap{{"ResBundle/new.assetBundle", Md5Hex("new")},
                                {"old.bytes", Md5Hex("old v2")},
                                {"same.bytes", Md5Hex("same")}}));
    // ElementsAre also checks the order, which is by byte value: capital letters sort first, so
    // ResBundle and Version come before old.bytes. No .gz file or temporary file may remain.
    EXPECT_THAT(FilesUnder(home.Path()),
                ElementsAre("persistent/android/ResBundle/new.assetBundle",
                            "persistent/android/Version/ResourceData.bytes",
                            "persistent/android/old.bytes", "persistent/android/same.bytes"));
    EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Warning, "\"../escape.bytes\""));
}

TEST_F(ResourceUpdateTest, ATruncatedOrWrongGzipFileInstallsNothing) {
    const std::string packed = Gzip(std::string(20000, 'n') + "end");
    // The list promises the same MD5 in all three cases. The first reply is real gzip data that
    // stops halfway, the second unpacks without trouble to other content, and the third is not
    // compressed, so each fails for a different reason.
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", packed.substr(0, packed.size() / 2)},
        {"wrong MD5", Gzip("something else")},
        {"not gzip", "plain"},
    };
    for (const auto& [what, bytes] : cases) {
        std::filesystem::remove_all(Data());
        WriteData("big.bytes", "old");
        server.Serve("/Version/ResourceData.bytes.gz",
                     Gzip("big.bytes:" + Md5Hex(std::string(20000, 'n') + "end")));
        server.Serve("/big.bytes.gz", bytes);
        log.Clear();
        ASSERT_TRUE(RunListCheck()) << what;
        EXPECT_EQ(Resources().listJournal.State(), game::EUpdateState::Failed) << what;
        EXPECT_EQ(ReadFile(Data() / "big.bytes"), "old") << what;
        EXPECT_TRUE(log.ContainsSubstring(eng::LogLevel::Error,
                                          "server data error url=" + server.Url("/big.bytes.gz")))
            << what;
        // The server's list must not be stored either. If it were, the data folder would claim the
        // new MD5 for big.bytes while still holding the old bytes.
        EXPECT_EQ(FilesUnder(Data()), (std::set<std::string>{"big.bytes"})) << what;
    }
}

TEST_F(ResourceUpdateTest, TheResourceListCannotReachTheSaveTheTablesOrTheRecords) {
    const std::string save = "the player's progress";
    WriteData("battledata", save);
    const char* refused[] = {"battledata",
                             "battledata.damaged-1",
                             "BATTLEDATA",
                             "settings.txt",
                             "tencards.log.1",
                             "analytics.jsonl",
                             "tencards.lock",
                             "ResTxt/HeroConfig_txtpkg.bytes",
                             "ResTxt/md5_list.txt",
                             "Version/ResourceData.bytes",
                             "Version/ClientResVersion.txt",
                             "12.zip",
                             ".hidden"};
    std::string list;
    // Every refused name is served with content that matches its MD5 in the list. Downloading and
    // verifying would therefore succeed, and the refusal of the name is the one thing that keeps
    // these files out.
    for (const char* name : refused) {
        list += std::string(name) + ":" + Md5Hex("evil") + "#";
        server.Serve("/" + std::string(name) + ".gz", Gzip("evil"));
    }
    server.Serve("/Version/ResourceData.bytes.gz", Gzip(list + "ok.bytes:" + Md5Hex("ok")));
    server.Serve("/ok.bytes.gz", Gzip("ok"));
    ASSERT_TRUE(RunListCheck());
    EXPECT_EQ(Resources().listJournal.State(), game::EUpdateState::Failed);
    EXPECT_THAT(Resources().listJournal.Error(), HasSubstr("refused \"battledata\""));
    // The error names the first refusal and counts the others: with 13 names it ends in "(and 12
    // more refused)". Deriving the number from the array keeps it right when a name is added.
    EXPECT_THAT(Resources().listJournal.Error(),
                HasSubstr("(and " + std::to_string(std::size(refused) - 1) + " more refused)"));
    EXPECT_EQ(ReadFile(Data() / "battledata"), save);
    EXPECT_EQ(ReadFile(Data() / "ok.bytes"), "ok");
    EXPECT_EQ(FilesUnder(Data()),
              (std::set<std::string>{"Version/ResourceData.bytes", "battledata", "ok.bytes"}));
    // Only the list and the one acceptable file were asked for.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(ResourceUpdateTest, AVersionReplyIsLoggedOnlyAsAShortPrefix) {
    Resources().journal.Begin();
    // The 5000 letters make the reply far longer than the log line may be, and the raw control
    // character, which JSON does not allow inside a string, ends up beyond any short prefix. The
    // logged line has to stay below 300 characters and still state a size in bytes.
    Resources().CheckBack(R"({"ret":2,"pad":")" + std::string(5000, 'x') + "\x01\"}");
    const auto messages = log.Texts(eng::LogLevel::Message);
    const auto line = std::find_if(messages.begin(), messages.end(),
                                   [](const auto& m) { return m.starts_with("checkBack info="); });
    // Stops the test when no such line was logged, because the end iterator must not be
    // dereferenced below.
    ASSERT_NE(line, messages.end());
    EXPECT_LT(line->size(), 300u);
    EXPECT_THAT(*line, HasSubstr("bytes)"));
}

}  // namespace
