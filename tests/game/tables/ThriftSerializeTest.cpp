/*
 * Checks how the table decoder treats well-formed, unusual and damaged blobs in Thrift's compact
 * encoding. A test describes its input field by field with BlobWriter, or spells out raw bytes
 * where it needs a forged size, then hands the finished bytes to ThriftSerialize::DeSerialize,
 * mostly through Decode. Results are compared as whole id lists, single fields or __isset flags,
 * and expected failures go through ProtocolError, which turns the exception into a type that can
 * be compared. The tests move from the rules of the table wrapper, through the fields of single
 * rows, to the map-based table and a typed suite over further tables.
 */
#include "game/tables/ThriftSerialize.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <thrift/transport/TTransportException.h>

#include "tests/game/tables/BlobWriter.h"

namespace {

using apache::thrift::TException;
using apache::thrift::protocol::TProtocolException;
using game::ThriftSerialize;
using testing_blobs::BlobWriter;
using Bytes = std::vector<std::uint8_t>;

// An exception from DeSerialize leaves with the half-filled record lost, so a test that inspects
// what survived a failure must pass its own table to DeSerialize instead.
template <class T>
T Decode(const Bytes& bytes) {
    T out;
    ThriftSerialize::DeSerialize(out, bytes);
    return out;
}

// Runs `decode` and gives the protocol error type it raised; fails the test otherwise.
TProtocolException::TProtocolExceptionType ProtocolError(const std::function<void()>& decode) {
    try {
        decode();
    } catch (const TProtocolException& e) {
        // This handler has to stand before the std::exception one, because TProtocolException
        // derives from std::exception and would otherwise be reported as the wrong kind of error.
        return e.getType();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not a protocol error: " << e.what();
        // ADD_FAILURE does not stop the test, so a value is still needed here. UNKNOWN differs
        // from the types the callers expect, so their comparison fails as well.
        return TProtocolException::UNKNOWN;
    }
    ADD_FAILURE() << "decoded without an error";
    return TProtocolException::UNKNOWN;
}

// A valid HeroConfig row: the two required fields.
BlobWriter& HeroRow(BlobWriter& w, std::int32_t id) {
    // Fields 1 and 3 are id and model. Returning the writer lets a caller go on chaining after the
    // row.
    return w.Row().I32(1, id).String(3, "m").EndRow();
}

Bytes HeroTable(const std::vector<std::int32_t>& ids) {
    BlobWriter w;
    // The row count is written ahead of the rows, so exactly this many HeroRow calls must follow
    // before Finish.
    w.Rows(1, static_cast<std::uint32_t>(ids.size()));
    for (std::int32_t id : ids) {
        HeroRow(w, id);
    }
    return w.Finish();
}

// Keeps order and duplicates, so one comparison checks the number of rows, their order and their
// identity.
std::vector<std::int32_t> Ids(const game::HeroConfigTable& table) {
    std::vector<std::int32_t> ids;
    for (const auto& row : table.Data) {
        ids.push_back(row.id);
    }
    return ids;
}

// A list with a count of zero still counts as the required field 1, unlike the blobs without a
// list below that raise INVALID_DATA.
TEST(TableWrapper, ZeroRowsDecodeToAnEmptyTable) {
    EXPECT_TRUE(Decode<game::HeroConfigTable>(HeroTable({})).Data.empty());
}

TEST(TableWrapper, RowsKeepTheirBlobOrder) {
    // The ids are unsorted and 5 appears twice, so sorting or merging equal ids would show. The
    // extra parentheses around the expected vector keep the commas in its braces from splitting
    // the macro's arguments.
    EXPECT_EQ(Ids(Decode<game::HeroConfigTable>(HeroTable({5, 1, 5, 3}))),
              (std::vector<std::int32_t>{5, 1, 5, 3}));
}

TEST(TableWrapper, WithoutAListInFieldOneIsInvalidData) {
    // A field 1 of another type is skipped rather than converted, so the second and third blobs
    // end up the same as the first: no row list was seen by the time the wrapper ended.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"no fields", BlobWriter().Finish()},
        {"field 1 as i32", BlobWriter().I32(1, 3).Finish()},
        {"field 1 as string", BlobWriter().String(1, "rows").Finish()},
        {"rows in field 2", BlobWriter().Rows(2, 0).Finish()},
    };
    for (const auto& [name, blob] : cases) {
        SCOPED_TRACE(name);
        // A structured binding cannot be captured by a lambda in C++17, so the blob gets an
        // ordinary name first.
        const Bytes& bytes = blob;
        EXPECT_EQ(ProtocolError([&] { Decode<game::HeroConfigTable>(bytes); }),
                  TProtocolException::INVALID_DATA);
    }
}

// Field 1 comes twice, first with rows 1 and 2, then with row 9. The second list starts from
// nothing, which gives {9} and not {1, 2, 9}.
TEST(TableWrapper, ARepeatedRowListReplacesTheEarlierOne) {
    BlobWriter w;
    w.Rows(1, 2);
    HeroRow(w, 1);
    HeroRow(w, 2);
    w.Rows(1, 1);
    HeroRow(w, 9);
    EXPECT_EQ(Ids(Decode<game::HeroConfigTable>(w.Finish())), std::vector<std::int32_t>{9});
}

TEST(TableWrapper, BytesAfterTheStopAreIgnored) {
    Bytes bytes = HeroTable({4});
    // The tail contains 0x19 0xFC, which would open another long-form row list if it were read as
    // a field, so a decoder that ran past the stop would not return just row 4.
    bytes.insert(bytes.end(), {0xFF, 0x19, 0xFC, 0x00, 0x13});
    EXPECT_EQ(Ids(Decode<game::HeroConfigTable>(bytes)), std::vector<std::int32_t>{4});
}

TEST(TableWrapper, MissingRecordOrBytesDoNothing) {
    const Bytes bytes = HeroTable({1});
    game::HeroConfigTable table;
    EXPECT_NO_THROW(ThriftSerialize::DeSerialize(&table, nullptr));
    EXPECT_TRUE(table.Data.empty());
    // The record type is named explicitly because it cannot be deduced from a nullptr argument.
    EXPECT_NO_THROW(ThriftSerialize::DeSerialize<game::HeroConfigTable>(nullptr, &bytes));
}

TEST(TableWrapper, AnEmptyBlobEndsEarly) {
    game::HeroConfigTable table;
    const Bytes empty;
    // An empty vector is not the same as a null pointer: decoding does start, finds no first byte
    // and reports a transport error, not a protocol one.
    EXPECT_THROW(ThriftSerialize::DeSerialize(&table, &empty),
                 apache::thrift::transport::TTransportException);
}

TEST(TableWrapper, AFailedRowKeepsOnlyTheRowsBeforeIt) {
    BlobWriter w;
    w.Rows(1, 3);
    HeroRow(w, 1);
    HeroRow(w, 2);
    // The third row has an id but no model, so it fails only at its end, after its id was read.
    // The expected {1, 2} shows that such a row is not left in the table.
    w.Row().I32(1, 3).EndRow();
    game::HeroConfigTable table;
    const Bytes bytes = w.Finish();
    EXPECT_EQ(ProtocolError([&] { ThriftSerialize::DeSerialize(table, bytes); }),
              TProtocolException::INVALID_DATA);
    EXPECT_EQ(Ids(table), (std::vector<std::int32_t>{1, 2}));
}

TEST(TableWrapper, EveryTruncationFailsAndKeepsOnlyWholeRows) {
    BlobWriter w;
    w.Rows(1, 3);
    // The three rows differ in shape (a string, a list, a later field) so that the cuts below fall
    // inside many kinds of values. Ids such as 300 take two bytes as varints, so a cut can also
    // split a number.
    w.Row().I32(1, 1).String(2, "Knight").String(3, "m").I32List(5, {10, 2}).EndRow();
    w.Row().I32(1, 2).String(3, "m").String(6, "hero_2_iconpkg").EndRow();
    w.Row().I32(1, 300).String(3, "m").I32(12, 1).I32(13, 301).EndRow();
    const Bytes full = w.Finish();
    const auto whole = Decode<game::HeroConfigTable>(full);
    ASSERT_EQ(whole.Data.size(), 3u);

    // The loop stops one short of the full size. The last byte is the wrapper's stop, so even the
    // longest cut, which holds all three rows, must throw.
    for (std::size_t length = 0; length < full.size(); ++length) {
        SCOPED_TRACE(length);
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        game::HeroConfigTable table;
        // TException is the common base of transport and protocol errors. Either may come up,
        // depending on whether a cut simply runs out of bytes or leaves a length larger than what
        // remains.
        EXPECT_THROW(ThriftSerialize::DeSerialize(table, cut), TException);
        // Fatal on purpose: with more rows than the whole table has, the loop below would index
        // whole.Data out of bounds.
        ASSERT_LE(table.Data.size(), whole.Data.size());
        for (std::size_t i = 0; i < table.Data.size(); ++i) {
            EXPECT_EQ(table.Data[i], whole.Data[i]);
        }
    }
}

TEST(TableWrapper, ForgedSizesAreRejectedBeforeAllocating) {
    // Field 1 list header: long form (size nibble 15), element type struct, then a varint count.
    const Bytes negativeCount = {0x19, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    // The five varint bytes decode to 0x7FFFFFFF, that is 2147483647 rows from a blob of seven
    // bytes. The same bytes ending in 0x0F above give 0xFFFFFFFF, which is -1 as a signed 32-bit
    // count.
    const Bytes hugeCount = {0x19, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0x07};
    // One row: id 7, then field 2 (string) with a forged length.
    const Bytes negativeString = {0x19, 0x1C, 0x15, 0x0E, 0x18, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
    // 0x15 0x0E is field 1 as an i32, where zigzag 14 means 7. 0x18 moves on by one to field 2 as
    // a string, and the length that follows is again 2147483647.
    const Bytes hugeString = {0x19, 0x1C, 0x15, 0x0E, 0x18, 0xFF, 0xFF, 0xFF, 0xFF, 0x07};
    // One row whose att_value list (field 5) claims 100000 elements.
    const Bytes longList = {0x19, 0x1C, 0x15, 0x0E, 0x39, 0xF5, 0xA0, 0x8D, 0x06};
    const std::vector<std::tuple<const char*, Bytes, TProtocolException::TProtocolExceptionType>>
        cases = {
            {"negative row count", negativeCount, TProtocolException::NEGATIVE_SIZE},
            {"row count beyond the blob", hugeCount, TProtocolException::SIZE_LIMIT},
            {"negative string length", negativeString, TProtocolException::NEGATIVE_SIZE},
            {"string length beyond the blob", hugeString, TProtocolException::SIZE_LIMIT},
            {"list count beyond the blob", longList, TProtocolException::SIZE_LIMIT},
        };
    for (const auto& [name, blob, error] : cases) {
        SCOPED_TRACE(name);
        const Bytes& bytes = blob;
        // The exact type matters: a negative size and a size larger than the input are told apart.
        EXPECT_EQ(ProtocolError([&] { Decode<game::HeroConfigTable>(bytes); }), error);
    }
}

// A wrapper with no rows and, in field 2, `depth` structs nested inside each other.
Bytes NestedSkippedStructs(int depth) {
    BlobWriter w;
    w.Rows(1, 0);
    for (int i = 0; i < depth; ++i) {
        // The outermost struct takes field 2 because field 1 of the wrapper is the row list.
        // Deeper ones start a new id sequence inside their parent, so field 1 is free there.
        w.StructField(static_cast<std::int16_t>(i == 0 ? 2 : 1));
    }
    for (int i = 0; i < depth; ++i) {
        // Each call closes the innermost open struct, so there must be as many as were opened, or
        // Finish would not be ending the wrapper.
        w.EndRow();
    }
    return w.Finish();
}

TEST(TableWrapper, NestingIsLimited) {
    // The wrapper itself is the first level.
    EXPECT_NO_THROW(
        Decode<game::HeroConfigTable>(NestedSkippedStructs(ThriftSerialize::kNestingLimit - 1)));
    // With the wrapper as level one, kNestingLimit - 1 nested structs just reach the limit and
    // kNestingLimit of them go one past it. The structs sit in an undeclared field, so skipping is
    // held to the limit too.
    EXPECT_EQ(
        ProtocolError([] {
            Decode<game::HeroConfigTable>(NestedSkippedStructs(ThriftSerialize::kNestingLimit));
        }),
        TProtocolException::DEPTH_LIMIT);
}

TEST(HeroConfigRow, EveryDeclaredFieldIsReadFromItsId) {
    BlobWriter w;
    w.Rows(1, 1).Row();
    // No two i32 fields share a value, so two swapped field ids would show up in the comparisons
    // below.
    w.I32(1, 601).String(2, "Bat").String(3, "model").I32(4, 2).I32List(5, {4, 1});
    w.String(6, "bat_iconpkg").String(7, "Flies.").I32(9, 3).I32(10, 13).I32List(11, {2});
    w.I32(12, 1).I32(13, 302).I32(14, 150).String(15, "Beat 302.").I32(16, 5).I32(17, 400);
    w.I32(18, 3601).I32(19, 4601).I32(20, 5601);
    const auto table = Decode<game::HeroConfigTable>(w.EndRow().Finish());
    ASSERT_EQ(table.Data.size(), 1u);
    const game::HeroConfig& row = table.Data[0];
    EXPECT_EQ(row.id, 601);
    EXPECT_EQ(row.name, "Bat");
    EXPECT_EQ(row.model, "model");
    EXPECT_EQ(row.quality, 2);
    EXPECT_EQ(row.att_value, (std::vector<std::int32_t>{4, 1}));
    EXPECT_EQ(row.icon, "bat_iconpkg");
    EXPECT_EQ(row.desc, "Flies.");
    EXPECT_EQ(row.type, 3);
    EXPECT_EQ(row.skill_type, 13);
    EXPECT_EQ(row.level_att, std::vector<std::int32_t>{2});
    EXPECT_EQ(row.locktype, 1);
    EXPECT_EQ(row.lockvalue, 302);
    EXPECT_EQ(row.lockvalue1, 150);
    EXPECT_EQ(row.lockdesc, "Beat 302.");
    EXPECT_EQ(row.max_level, 5);
    EXPECT_EQ(row.start_weapon, 400);
    EXPECT_EQ(row.name_lan_id, 3601);
    EXPECT_EQ(row.desc_lan_id, 4601);
    EXPECT_EQ(row.lockdesc_lan_id, 5601);
    EXPECT_TRUE(row.__isset.name && row.__isset.att_value && row.__isset.lockdesc_lan_id);
}

TEST(HeroConfigRow, AbsentOptionalFieldsKeepDefaultsAndStayUnset) {
    const auto row = Decode<game::HeroConfigTable>(HeroTable({1})).Data.at(0);
    EXPECT_EQ(row.name, "");
    EXPECT_TRUE(row.att_value.empty());
    // A start_weapon of 0 looks the same whether it was sent or left out; the __isset flag is what
    // tells the two apart.
    EXPECT_EQ(row.start_weapon, 0);
    EXPECT_FALSE(row.__isset.name || row.__isset.att_value || row.__isset.start_weapon);
}

TEST(HeroConfigRow, MissingOrMistypedRequiredFieldIsInvalidData) {
    // Each function writes only the contents of a row; the loop supplies Row and EndRow around it.
    // A mistyped required field is skipped, so it ends in the same error as a missing one.
    const std::vector<std::pair<const char*, std::function<void(BlobWriter&)>>> cases = {
        {"no id", [](BlobWriter& w) { w.String(3, "m"); }},
        {"no model", [](BlobWriter& w) { w.I32(1, 1); }},
        {"id as a string", [](BlobWriter& w) { w.String(1, "1").String(3, "m"); }},
        {"model as an i32", [](BlobWriter& w) { w.I32(1, 1).I32(3, 0); }},
        {"no fields at all", [](BlobWriter&) {}},
    };
    for (const auto& [name, fields] : cases) {
        SCOPED_TRACE(name);
        BlobWriter w;
        w.Rows(1, 1).Row();
        fields(w);
        const Bytes bytes = w.EndRow().Finish();
        EXPECT_EQ(ProtocolError([&] { Decode<game::HeroConfigTable>(bytes); }),
                  TProtocolException::INVALID_DATA);
    }
}

TEST(HeroConfigRow, UndeclaredAndMistypedFieldsAreSkipped) {
    BlobWriter w;
    w.Rows(1, 1).Row().I32(1, 7).I32(8, 99).String(21, "later").StringList(30, {"a", "b"});
    // The inner struct has its own field 1 with the value 5. Skipping must consume it whole, or
    // that 5 could replace the row's id of 7.
    w.StructField(40).I32(1, 5).String(2, "inner").EndRow();
    // The ids go back from 40 to 2 here, so fields need not arrive in ascending order.
    w.I32(2, 12345).String(3, "m").I32List(5, {3}).Bool(60, true).Byte(61, 4);
    // A declared field after all the skipped ones: it reads as 6 only if each skip ended at
    // exactly the right byte.
    w.I32(10, 6).EndRow();
    const auto table = Decode<game::HeroConfigTable>(w.Finish());
    ASSERT_EQ(table.Data.size(), 1u);
    const game::HeroConfig& row = table.Data[0];
    EXPECT_EQ(row.id, 7);
    EXPECT_FALSE(row.__isset.name) << "name sent as an i32 must be skipped";
    EXPECT_EQ(row.model, "m");
    EXPECT_EQ(row.att_value, std::vector<std::int32_t>{3});
    EXPECT_EQ(row.skill_type, 6);
}

TEST(HeroConfigRow, ListElementTypeInTheHeaderIsIgnored) {
    BlobWriter w;
    w.Rows(1, 1).Row().I32(1, 1).String(3, "m");
    // The header names strings but the elements are written as integers. The decoder goes by the
    // declared element type, so 8 and 9 still come out.
    w.I32List(5, {8, 9}, apache::thrift::protocol::T_STRING).EndRow();
    EXPECT_EQ(Decode<game::HeroConfigTable>(w.Finish()).Data.at(0).att_value,
              (std::vector<std::int32_t>{8, 9}));
}

TEST(HeroConfigRow, ARepeatedFieldKeepsTheLaterValue) {
    BlobWriter w;
    w.Rows(1, 1).Row().I32(1, 1).String(3, "m").I32(10, 1).I32List(5, {1, 2, 3});
    // The second list replaces the first instead of adding to it, so the result is {7} and not {1,
    // 2, 3, 7}.
    w.I32(10, 2).I32List(5, {7}).EndRow();
    const auto row = Decode<game::HeroConfigTable>(w.Finish()).Data.at(0);
    EXPECT_EQ(row.skill_type, 2);
    EXPECT_EQ(row.att_value, std::vector<std::int32_t>{7});
}

TEST(SceneConfigRow, EveryFieldIsOptionalAndListsMayBeEmpty) {
    BlobWriter w;
    // The first row has no fields at all, which is valid here but an error for a HeroConfig row.
    w.Rows(1, 2).Row().EndRow();
    w.Row().I32(1, 301).I32List(2, {}).I32List(3, {}).I32(6, 40).EndRow();
    const auto table = Decode<game::SceneConfigTable>(w.Finish());
    ASSERT_EQ(table.Data.size(), 2u);
    EXPECT_FALSE(table.Data[0].__isset.id);
    EXPECT_EQ(table.Data[1].id, 301);
    // A list that was sent empty still counts as set, unlike one that was left out.
    EXPECT_TRUE(table.Data[1].__isset.monster_ids);
    EXPECT_TRUE(table.Data[1].monster_ids.empty());
    EXPECT_EQ(table.Data[1].monster_totle_pct, 40);
}

TEST(SceneConfigRow, EveryDeclaredFieldIsReadFromItsId) {
    BlobWriter w;
    // The lists hold different values, so a list read into a neighbouring member would be noticed.
    w.Rows(1, 1).Row().I32(1, 302).I32List(2, {600, 601}).I32List(3, {30, 70});
    w.I32List(4, {2, 3}).I32List(5, {5, 9}).I32(6, 45).I32List(7, {505}).I32List(8, {10});
    w.I32List(9, {3}).I32List(10, {7}).I32List(11, {0, 2}).EndRow();
    const auto row = Decode<game::SceneConfigTable>(w.Finish()).Data.at(0);
    EXPECT_EQ(row.id, 302);
    EXPECT_EQ(row.monster_ids, (std::vector<std::int32_t>{600, 601}));
    EXPECT_EQ(row.monster_pct, (std::vector<std::int32_t>{30, 70}));
    EXPECT_EQ(row.monsteratt_min, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(row.monsteratt_max, (std::vector<std::int32_t>{5, 9}));
    EXPECT_EQ(row.monster_totle_pct, 45);
    EXPECT_EQ(row.other_ids, std::vector<std::int32_t>{505});
    EXPECT_EQ(row.other_pct, std::vector<std::int32_t>{10});
    EXPECT_EQ(row.other_min, std::vector<std::int32_t>{3});
    EXPECT_EQ(row.other_max, std::vector<std::int32_t>{7});
    EXPECT_EQ(row.monster_num_max, (std::vector<std::int32_t>{0, 2}));
}

TEST(LanguageConfigRow, TextsKeepTheirPositionsAndIdIsRequired) {
    std::vector<std::string> texts;
    for (int n = 1; n <= 14; ++n) {
        texts.push_back("t" + std::to_string(n));
    }
    BlobWriter w;
    w.Rows(1, 1).Row().I32(1, 1000).StringList(2, texts).EndRow();
    // Comparing the whole vector checks the position of each text, \"t1\" first and \"t14\" last,
    // not just their presence.
    EXPECT_EQ(Decode<game::LanguageConfigTable>(w.Finish()).Data.at(0).lang, texts);

    BlobWriter noId;
    noId.Rows(1, 1).Row().StringList(2, texts).EndRow();
    const Bytes bytes = noId.Finish();
    EXPECT_EQ(ProtocolError([&] { Decode<game::LanguageConfigTable>(bytes); }),
              TProtocolException::INVALID_DATA);
}

using game::Common::Config::Table::SkillBaseConfigTable;

TEST(SkillBaseConfigMap, ARepeatedKeyReplacesTheWholeRow) {
    BlobWriter w;
    w.RowMap(1, 2);
    // This row sets fields 30, 80 and 180, which the second row with key 5 leaves out. Decoding
    // the second into the existing entry would leave those flags set, which the last three checks
    // rule out.
    w.Key(5).Row().I32(10, 5).I32(30, 2).Byte(80, 3).Bool(180, true).EndRow();
    w.Key(5).Row().I32(10, 5).String(60, "icon").EndRow();
    const auto table = Decode<SkillBaseConfigTable>(w.Finish());
    ASSERT_EQ(table.skillBaseConfigMap.size(), 1u);
    const auto& row = table.skillBaseConfigMap.at(5);
    EXPECT_EQ(row.skillIcon, "icon");
    EXPECT_FALSE(row.__isset.heroId);
    EXPECT_FALSE(row.__isset.priority);
    EXPECT_FALSE(row.__isset.moveCancel);
}

TEST(SkillBaseConfigMap, TheMapIsOptional) {
    // Field 2 is undeclared and skipped, so the map never arrives. That is no error here, while a
    // list table without its rows raises INVALID_DATA.
    const auto table = Decode<SkillBaseConfigTable>(BlobWriter().I32(2, 1).Finish());
    EXPECT_FALSE(table.__isset.skillBaseConfigMap);
    EXPECT_TRUE(table.skillBaseConfigMap.empty());
}

// Records the game does not load: their table wrappers decode, and a row without field 1
// fails exactly for the records whose id is required.
template <class Table>
struct UnloadedTable : ::testing::Test {};

// A typed test receives a single type per case, so the table and its expected id rule are packed
// into one.
template <class T, bool IdRequired>
struct Unloaded {
    using Table = T;
    static constexpr bool kIdRequired = IdRequired;
};

using UnloadedTables =
    ::testing::Types<Unloaded<game::BuffConfigTable, true>, Unloaded<game::ConstConfigTable, true>,
                     Unloaded<game::FuncConfigTable, true>, Unloaded<game::ItemConfigTable, false>,
                     Unloaded<game::LevelConfigTable, true>, Unloaded<game::LimitConfigTable, true>,
                     Unloaded<game::LootConfigTable, false>, Unloaded<game::MapConfigTable, true>,
                     Unloaded<game::NameConfigTable, false>, Unloaded<game::SkillConfigTable, true>,
                     Unloaded<game::WeaponSuitConfigTable, false>>;
TYPED_TEST_SUITE(UnloadedTable, UnloadedTables);

TYPED_TEST(UnloadedTable, IdRequirementMatchesTheRecord) {
    using Table = typename TypeParam::Table;
    BlobWriter withId;
    withId.Rows(1, 1).Row().I32(1, 42).EndRow();
    // A row with nothing but an id must decode for every listed table, so no other field may be
    // required in them.
    EXPECT_EQ(Decode<Table>(withId.Finish()).Data.at(0).id, 42);

    BlobWriter withoutId;
    withoutId.Rows(1, 1).Row().EndRow();
    const Bytes bytes = withoutId.Finish();
    if (TypeParam::kIdRequired) {
        EXPECT_EQ(ProtocolError([&] { Decode<Table>(bytes); }), TProtocolException::INVALID_DATA);
    } else {
        EXPECT_EQ(Decode<Table>(bytes).Data.size(), 1u);
    }
}

}  // namespace
