/*
 * Drives an update run frame by frame against a local server and checks which failures it collects
 * and which progress lines it reports. A run works through the tables, then the resources, then
 * the resource files, and puts the step's label before each message. A failed step does not stop
 * the later ones. The exception is a start-up check that finds no table list: it ends at once,
 * without a failure.
 */
#include "game/update/UpdateRun.h"
#include "tests/game/update/UpdateFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using game::Md5Hex;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

class UpdateRunTest : public updatetest::UpdateFixture {
  protected:
    // Starts a run and polls it before each frame until it has finished; false means that the 30
    // seconds of FramesUntil ran out. It hides the fixture's RunToEnd, which waits on a journal
    // instead.
    bool RunToEnd(const std::string& url, bool stopWhenNothingPublished) {
        run.Start(
            url,
            [this](const std::string& label, const std::string& line) {
                lines.push_back(label + ": " + line);
            },
            stopWhenNothingPublished);
        return FramesUntil([this] {
            run.Poll();
            return run.Finished();
        });
    }
    // One object serves several Start calls. The cases below expect 3 failures twice in a row, not
    // 3 and then 6, so Start has to begin with an empty failure list.
    game::UpdateRun run;
    std::vector<std::string> lines;
};

// The start-up check of a host that publishes nothing must not tell the player of a failure,
// and must not go on asking; a server that answers wrongly is a failure all the same.
TEST_F(UpdateRunTest, AServerWithoutATableListEndsTheStartUpCheckQuietly) {
    // A port nothing listens on: the server is stopped before it is asked.
    updatetest::LocalHttpServer closed;
    const std::string unreachable = closed.Url();
    closed.Stop();
    server.Serve("/broken/md5_list.txt", "", 500);

    struct Case {
        const char* name;
        std::string url;
        bool quietIfAbsent;
        bool nothingPublished;
        std::size_t failures;
    };
    // A 404 and a refused connection both count as nothing published, but only when the caller
    // asked for the quiet ending. A 500 is an answer from a working host, so even the quiet run
    // goes on and ends with three failures.
    const Case cases[] = {
        {"404 at start", server.Url("/none"), true, true, 0},
        {"unreachable at start", unreachable, true, true, 0},
        {"500 at start", server.Url("/broken"), true, false, 3},
        {"404 for the command", server.Url("/none"), false, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The update singletons outlive a run, so they are renewed to keep one case's state out of
        // the next.
        game::UpdateManager::ResetInstance();
        game::UpdataDataManger::ResetInstance();
        // Taken before the run, so that an unchanged count proves the run stopped before asking
        // for the version.
        const int versionRequests = server.Count("/none/version.txt");
        ASSERT_TRUE(RunToEnd(c.url, c.quietIfAbsent));
        EXPECT_EQ(run.NothingPublished(), c.nothingPublished);
        EXPECT_EQ(run.Failures().size(), c.failures);
        if (c.nothingPublished)
            EXPECT_EQ(server.Count("/none/version.txt"), versionRequests) << "asked on";
        else
            EXPECT_THAT(run.Failures().front(), StartsWith("tables: no table list from"));
    }
}

TEST_F(UpdateRunTest, StepsRunInOrderAndEachFailureIsNamedByItsStep) {
    const std::string hero = updatetest::TableFiles(updatetest::WithHeroRow(1, [](auto& row) {
                                 row.__set_model("hero v2");
                             })).at("HeroConfig_txtpkg.bytes");
    server.Serve("/md5_list.txt", "HeroConfig_txtpkg.bytes:" + Md5Hex(hero));
    server.Serve("/HeroConfig_txtpkg.bytes", hero);
    server.Serve("/version.txt", R"({"ret":2})");
    // The entry is refused for its name alone: nothing is served for it, yet the expected failure
    // is a refusal and not a 404.
    server.Serve("/Version/ResourceData.bytes.gz", updatetest::Gzip("battledata:" + Md5Hex("x")));

    // The two trailing slashes must be trimmed, since the fetched addresses expected below have a
    // single one. The quiet flag has no effect here because a table list exists.
    ASSERT_TRUE(RunToEnd(server.Url() + "//", true));
    EXPECT_FALSE(run.NothingPublished());
    EXPECT_THAT(run.Failures(),
                ElementsAre("resources: the update server refused the update (ret 2)",
                            HasSubstr("resource files: refused \"battledata\"")));
    // The table installed by the first step stays in place although both later steps failed.
    EXPECT_EQ(updatetest::ReadFile(Data() / "ResTxt/HeroConfig_txtpkg.bytes"), hero);
    // Every line carries its step; the table step ran first.
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.front(), StartsWith("tables: fetched " + server.Url("/md5_list.txt")));
    EXPECT_THAT(Joined(lines), HasSubstr("resources: fetched " + server.Url("/version.txt")));
    EXPECT_FALSE(std::filesystem::exists(Data() / "battledata"));
}

}  // namespace
