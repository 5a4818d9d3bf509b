/*
 * Checks the message checkTablePair gives for a pair of input files, depending on which files are
 * named and whether the pair is required. An empty result means the pair passes. The first test
 * goes through a table of combinations, the other two look at how the message is put together and
 * at a pair from the default configuration.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Actions/PairCheck.h"

using namespace svx;

namespace {

using File = std::optional<std::string>;

// Both masks are fixed here because the two expected texts below contain them literally.
TablePair pair(PairType type, File file1, File file2, std::string title = "Startle") {
    return TablePair{"Sta", type, std::move(title), "Startle1", "Startle2", std::move(file1), std::move(file2)};
}

const std::string kRequired =
    "Startle: Es müssen beide Dateien angegeben werden. ('Startle1' und 'Startle2')";
const std::string kOptional =
    "Startle: entweder beide oder keine Dateien angeben. Es wurde jedoch nur eine Datei angegeben. "
    "('Startle1' und 'Startle2')";

}  // namespace

// A required pair needs two non-empty names. An optional pair also passes when both names are
// absent, but an empty text is not the same as an absent one: two empty texts are refused while
// two absent files pass.
TEST(PairCheckTest, EveryCombinationOfFilesAndType) {
    struct Case {
        const char* what;
        PairType type;
        File file1, file2;
        std::optional<std::string> expected;
    };
    const File none;
    const Case cases[] = {
        {"required, none", PairType::Required, none, none, kRequired},
        {"required, only file 1", PairType::Required, "a.xls", none, kRequired},
        {"required, only file 2", PairType::Required, none, "b.xls", kRequired},
        {"required, file 1 empty text", PairType::Required, "", "b.xls", kRequired},
        {"required, file 2 empty text", PairType::Required, "a.xls", "", kRequired},
        {"required, both", PairType::Required, "a.xls", "b.xls", std::nullopt},
        {"optional, none", PairType::Optional, none, none, std::nullopt},
        {"optional, only file 1", PairType::Optional, "a.xls", none, kOptional},
        {"optional, only file 2", PairType::Optional, none, "b.xls", kOptional},
        {"optional, one empty text", PairType::Optional, "", none, kOptional},
        {"optional, both empty texts", PairType::Optional, "", "", kOptional},
        {"optional, file 2 empty text", PairType::Optional, "a.xls", "", kOptional},
        // Whether the files exist or are workbooks is not this check's business.
        {"optional, both", PairType::Optional, "/nowhere/a.txt", "b", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(checkTablePair(pair(c.type, c.file1, c.file2)), c.expected) << c.what;
}

TEST(PairCheckTest, TitleAndMasksAreInsertedAsTheyStand) {
    // Nothing is trimmed, escaped or replaced: the empty title leaves the message starting with
    // the colon, and the mask '1 gets its own pair of quotes and so appears as ''1'.
    const TablePair p{"x", PairType::Required, "", " EKG ", "'1", std::nullopt, std::nullopt};
    EXPECT_EQ(checkTablePair(p), ": Es müssen beide Dateien angegeben werden. (' EKG ' und ''1')");
}

TEST(PairCheckTest, BuiltInStartlePairWithoutFiles) {
    const TableConfig& config = defaultTableConfig();
    const std::optional<TablePair> sta = getPair("Sta", config);
    ASSERT_TRUE(sta);
    const auto message = checkTablePair(*sta);
    ASSERT_TRUE(message);
    // The title is taken from the configuration, so its wording may change without breaking this
    // test. The masks are compared literally.
    EXPECT_TRUE(message->starts_with(sta->tp_title + ": ")) << *message;
    EXPECT_TRUE(message->ends_with("('Startle1' und 'Startle2')")) << *message;
}
