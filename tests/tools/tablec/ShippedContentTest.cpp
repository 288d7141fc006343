/*
 * Runs the table compiler over the real content folders instead of a fixture. SetUp reads both
 * folders into sources_ afresh for each test, and each test compiles them itself. One test expects
 * an empty error list; the other checks that the texts the game looks up by id are filled in after
 * a round trip through the serialized form.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/tables/TextIds.h"
#include "game/tables/ThriftSerialize.h"
#include "tools/tablec/SourceFolder.h"
#include "tools/tablec/TableCompiler.h"

namespace {

class ShippedContent : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* root = std::getenv("TC_TEST_SOURCE_DIR");
        // A fatal assertion, because building a std::string from a null pointer on the next line
        // would be undefined.
        ASSERT_NE(root, nullptr) << "TC_TEST_SOURCE_DIR is not set";
        sources_.tablesDir = std::string(root) + "/content/tables";
        sources_.textsDir = std::string(root) + "/content/texts";
        for (const auto& [dir, files] : {std::pair{&sources_.tablesDir, &sources_.tables},
                                         std::pair{&sources_.textsDir, &sources_.texts}}) {
            const std::optional<std::string> problem = tablec::ReadSourceFolder(*dir, *files);
            ASSERT_FALSE(problem) << *problem;
        }
    }

    tablec::Sources sources_;
};

TEST_F(ShippedContent, CompilesWithoutErrors) {
    EXPECT_THAT(tablec::Compile(sources_).errors, ::testing::ElementsAre());
}

TEST_F(ShippedContent, EveryTextTheGameAsksForIsFilledInEveryLanguage) {
    const auto result = tablec::Compile(sources_);
    game::LanguageConfigTable language;
    // Checking the decoded copy covers serialization as well as the compiler's own result.
    game::ThriftSerialize::DeSerialize(language,
                                       game::ThriftSerialize::Serialize(result.tables.language));
    for (std::int32_t id : game::TextIds::kAll) {
        SCOPED_TRACE(id);
        const auto row = std::find_if(language.Data.begin(), language.Data.end(),
                                      [id](const game::LanguageConfig& r) { return r.id == id; });
        // Stops before row is dereferenced when the id was not found.
        ASSERT_NE(row, language.Data.end());
        ASSERT_EQ(row->lang.size(), 14u);
        for (const std::string& text : row->lang) {
            EXPECT_FALSE(text.empty());
        }
    }
}

}  // namespace
